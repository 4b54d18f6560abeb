// vellum-print JOB.json [options]: prints a job file through the rendering
// plug-in, as an application prints on Windows, and writes the path of the
// file it produced on the standard output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"

namespace {

// Exit statuses.
constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;  // the job ran and its output was not written
constexpr int kExitUsage = 2;   // a wrong command line or job file

const char kUsage[] =
    "usage: vellum-print JOB.json [options]\n"
    "Prints the job through the rendering plug-in vellumdrv and writes the path of\n"
    "the file it produced (ActualFileName) on the standard output.\n"
    "\n"
    "options (each sets what the UI plug-in would hand over):\n"
    "  --output PATH        the output file (FileName); its extension chooses the\n"
    "                       kind; default: Untitled.pdf in the Documents folder\n"
    "  --paper NAME|ID      the PDF's paper (PaperSize), e.g. a4, usletter, 18;\n"
    "                       default: as set before, else A4\n"
    "  --landscape          print in landscape orientation\n"
    "  --raster             store PDF pages as images of the rendered page\n"
    "  --registry-root DIR  the platform's folder (default $WINPLAT_ROOT)\n"
    "  --help               this text\n"
    "\n"
    "exit status: 0 written (or a job without pages), 1 the output could not be\n"
    "written, 2 a wrong command line or job file\n";

int Usage(const std::string& error)
{
    std::fprintf(stderr, "vellum-print: %s\n%s", error.c_str(), kUsage);
    return kExitUsage;
}

void ShowProgress(size_t page, size_t count)
{
    std::fprintf(stderr, "\rpage %zu of %zu", page, count);
    if (page == count)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

// A paper id as given (any decimal DWORD) or a paper's name.
bool ParsePaper(const std::string& text, DWORD* paperSize)
{
    if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos) {
        *paperSize = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
        return true;
    }
    int32_t id = FindPrintPaper(text);
    *paperSize = static_cast<DWORD>(id);
    return id != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string jobPath;
    PrintRunOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kExitWritten;
        } else if (arg == "--output" || arg == "--paper" || arg == "--registry-root") {
            if (!hasValue)
                return Usage(arg + " needs a value");
            std::string value = argv[++i];
            if (arg == "--output") {
                options.setOutput = true;
                options.output = value;
            } else if (arg == "--paper") {
                options.setPaper = true;
                if (!ParsePaper(value, &options.paperSize))
                    return Usage("unknown paper \"" + value + "\" (an id or one of " + ListPrintPapers() + ")");
            } else if (setenv("WINPLAT_ROOT", value.c_str(), 1) != 0) {
                return Usage("cannot use the registry root " + value);
            }
        } else if (arg == "--landscape") {
            options.landscape = true;
        } else if (arg == "--raster") {
            options.raster = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (jobPath.empty()) {
            jobPath = arg;
        } else {
            return Usage("one job file at a time");
        }
    }
    if (jobPath.empty())
        return Usage("no job file");
    // Windows paths hold 259 characters: the plug-in takes its default name
    // for a longer one, which the user should hear of.
    if (options.setOutput && PrintWindowsPath(options.output).size() > 259)
        std::fprintf(stderr, "vellum-print: the output name is longer than 259 characters; the rendering plug-in "
                             "prints to its default name instead\n");

    // The whole file is checked first, so that a job that is not one
    // prints nothing; then it is read again a page at a time, each page
    // printed before the next is read.
    PrintJobHeader header;
    std::string error;
    if (!ScanPrintJobFile(jobPath, &header, &error)) {
        std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
        return kExitUsage;
    }
    if (isatty(STDERR_FILENO) && header.pageCount > 1)
        options.progress = ShowProgress;

    PrintJobSession session(options);
    if (session.Start(header)) {
        if (!ReadPrintJobPages(jobPath, [&session](size_t, PrintJobPage& page) { return session.PrintPage(page); },
                               &error) &&
            !error.empty()) {
            session.Finish();
            std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    PrintResult result = session.Finish();
    switch (result.outcome) {
    case PrintOutcome::kWritten:
        std::printf("%s\n", PrintUtf8(result.path).c_str());
        return kExitWritten;
    case PrintOutcome::kNothingWritten:
        std::fprintf(stderr, "vellum-print: the job has no pages; no file was written\n");
        return kExitWritten;
    case PrintOutcome::kFailed:
        break;
    }
    std::fprintf(stderr, "vellum-print: %s\n", result.error.c_str());
    return kExitFailed;
}
