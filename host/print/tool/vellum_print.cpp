// vellum-print JOB.json [options]: prints a job file through the UI and the
// rendering plug-ins, as an application prints on Windows, and writes the
// path of the file it produced on the standard output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/print/PrintDialogs.h"
#include "host/print/PrintImageCache.h"
#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/printui/PrintUiDevMode.h"
#include "host/printui/PrintUiDocumentDefaults.h"
#include "host/printui/PrintUiPageOptions.h"
#include "host/printui/PrintUiPlugin.h"
#include "host/unidrv/UnidrvPlugin.h"
#include "winplat/dialogs.h"

namespace {

// Exit statuses.
constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;  // the job ran and its output was not written
constexpr int kExitUsage = 2;   // a wrong command line or job file
constexpr int kExitCancelled = 3;  // the job's dialog was cancelled: nothing written

const char kUsage[] =
    "usage: vellum-print [JOB.json|-] [options]\n"
    "Prints the job through the UI plug-in vellumui (the spooler's document events,\n"
    "its save-as dialog) and the rendering plug-in vellumdrv, and writes the full\n"
    "name of the file it produced (ActualFileName) on the standard output. Each\n"
    "dialog the job shows is a line on the standard error. A job file - is read\n"
    "from the standard input.\n"
    "\n"
    "options:\n"
    "  --output PATH        answer the save-as dialog OK with PATH (its extension\n"
    "                       chooses the kind); without it the dialog gets what\n"
    "                       Enter gives: the proposal, <document name>.pdf in the\n"
    "                       folder of PrintDefaultFileName or in Documents; at\n"
    "                       most 258 characters as a whole Windows path. Taken\n"
    "                       as Windows opens it (. and .. resolved, ending dots\n"
    "                       and blanks dropped); a device's name (con, nul.pdf)\n"
    "                       is numbered, as a folder's it is refused\n"
    "  --cancel             answer the job's dialog Cancel: the job is deleted\n"
    "                       (not with --output, which answers it too)\n"
    "  --answers FILE       a JSON list of dialog answers taken in order by kind:\n"
    "                       {\"dialog\": \"save-as\", \"path\": P} or\n"
    "                       {\"dialog\": \"save-as\", \"cancel\": true},\n"
    "                       {\"dialog\": \"message\", \"button\": \"ok\"|\"cancel\"}\n"
    "  --print-to-file PATH print as with \"Print to file\" to PATH (lpszOutput);\n"
    "                       the PDF goes beside it and the raw file is removed;\n"
    "                       PATH must be a new name: an existing file, a link\n"
    "                       or a path through a linked folder is refused\n"
    "  --landscape          print in landscape orientation (without it, in the\n"
    "                       orientation of the printer's document defaults)\n"
    "\n"
    "page options: set on the UI plug-in's options page, which is opened before\n"
    "the job and closed with OK (without a job file they are set and the tool\n"
    "exits); without them the page stays closed and its last settings hold:\n"
    "  --paper NAME|ID      the PDF's paper (PaperSize), one of the page's sizes\n"
    "                       A0-A7, Statement, Letter, Legal, Ledger, Tabloid, e.g.\n"
    "                       a4, usletter, 18; default: as set before, else A4\n"
    "  --raster, --text     store PDF pages as images of the rendered page, or as\n"
    "                       text and vectors\n"
    "  --default-name PATH  the page's file name (PrintDefaultFileName, FileName)\n"
    "  --browse PATH        press Browse; the save-as program it starts is answered\n"
    "                       with PATH\n"
    "  --orientation portrait|landscape (in any letter case)\n"
    "                       the orientation of the printer's document defaults\n"
    "                       (Unidrv's own item beside the page); later jobs\n"
    "                       print in it unless --landscape\n"
    "  --registry-root DIR  the platform's folder (default $WINPLAT_ROOT)\n"
    "  --help               this text\n"
    "\n"
    "exit status: 0 written (or a job without pages), 1 the output could not be\n"
    "written or the UI plug-in refused the document, 2 a wrong command line or job\n"
    "file, 3 the job was cancelled (nothing written)\n";

// Every wrong command line is told this way: its reason on one line, and
// where the options are explained.
int Usage(const std::string& error)
{
    std::fprintf(stderr, "vellum-print: %s (see vellum-print --help)\n", error.c_str());
    return kExitUsage;
}

// Names the tool takes (orientations) are matched without regard to
// letter case, as paper names are.
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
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

// The sizes --paper takes: those the options page offers (the paper table
// holds more, which the page refuses), by display name.
std::string OfferedPapers()
{
    PrintUiPlugin plugin;
    std::string error;
    std::string sizes;
    if (SUCCEEDED(plugin.Load(u"vellumui", &error)))
        sizes = ListPrintUiPageSizes(plugin.GetObject());
    return sizes.empty() ? ListPrintPapers() : sizes;
}

// The printer the jobs print to.
constexpr WCHAR kPrinterName[] = u"Vellum";
constexpr SHORT kDevModePaperA4 = 9;

// Opens the document properties on the printer's document defaults (a
// DEVMODE with both plug-ins' parts), sets the options on the options page
// and the orientation, presses OK and keeps the DEVMODE as the new
// defaults. A paper the page does not offer is a wrong command line.
int ApplyPageOptions(const PrintUiPageOptions& page)
{
    UnidrvCallLog log;
    log.SetKeeping(false);
    PrintUiPlugin plugin;
    UnidrvPlugin render;
    std::string error;
    if (FAILED(plugin.Load(u"vellumui", &error))) {
        std::fprintf(stderr, "vellum-print: cannot load the UI plug-in vellumui: %s\n", error.c_str());
        return kExitFailed;
    }
    if (FAILED(render.Load(u"vellumdrv", &log, &error))) {
        std::fprintf(stderr, "vellum-print: cannot load the rendering plug-in vellumdrv: %s\n", error.c_str());
        return kExitFailed;
    }
    std::vector<BYTE> defaults;
    const DEVMODEW* previous = LoadPrintUiDocumentDefaults(kPrinterName, &defaults)
                                   ? reinterpret_cast<const DEVMODEW*>(defaults.data())
                                   : nullptr;
    IPrintOemUni2* r = render.GetObject();
    IPrintOemUI2* u = plugin.GetObject();
    PrintUiDevMode devMode;
    if (FAILED(devMode.Build({{"vellumdrv", [r](DWORD mode, POEMDMPARAM p) { return r->DevMode(mode, p); }},
                              {"vellumui", [u](DWORD mode, POEMDMPARAM p) { return u->DevMode(mode, p); }}},
                             kPrinterName, previous ? previous->dmPaperSize : kDevModePaperA4,
                             GetPrintUiOrientation(defaults, DMORIENT_PORTRAIT), previous, &error))) {
        std::fprintf(stderr, "vellum-print: cannot build the document's DEVMODE: %s\n", error.c_str());
        return kExitFailed;
    }
    bool applied = ApplyPrintUiPageOptions(plugin.GetObject(), page, &error, devMode.GetPublic(), devMode.GetPart(1));
    if (applied && !SavePrintUiDocumentDefaults(kPrinterName, devMode.GetBytes())) {
        std::fprintf(stderr, "vellum-print: cannot keep the printer's document defaults in the registry\n");
        return kExitFailed;
    }
    for (const winplat::DialogRecord& shown : winplat::TakeDialogRecord())
        if (shown.kind == winplat::DialogKind::SaveFile)
            std::fprintf(stderr, "vellum-print: Browse: save-as dialog %s: %s\n", shown.ok ? "OK" : "cancelled",
                         PrintUtf8(shown.ok ? shown.chosen : shown.text).c_str());
    if (applied)
        return kExitWritten;
    if (error.find("does not offer") != std::string::npos)
        return Usage(error);
    std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string jobPath;
    PrintRunOptions options;
    // The options page decides the format; the job leaves flags alone.
    options.setRaster = false;
    PrintUiPageOptions page;
    // A paper name no size has, told once the platform's folder is known.
    std::string unknownPaper;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kExitWritten;
        } else if (arg == "--default-name" || arg == "--browse") {
            if (!hasValue)
                return Usage(arg + " needs a value");
            std::u16string path = PrintWindowsPath(argv[++i]);
            if (arg == "--browse") {
                page.browse = true;
                page.browsePath = path;
            } else {
                page.setDefaultName = true;
                page.defaultName = path;
            }
        } else if (arg == "--answers" || arg == "--print-to-file") {
            if (!hasValue)
                return Usage(arg + " needs a value");
            std::string value = argv[++i];
            std::string error;
            if (arg == "--print-to-file") {
                options.setPrintToFile = true;
                options.printToFile = value;
            } else if (!ReadPrintAnswersFile(value, &options.answers, &error)) {
                // A file's fault, told as a job file's are.
                std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
                return kExitUsage;
            }
        } else if (arg == "--cancel") {
            options.cancel = true;
        } else if (arg == "--output" || arg == "--paper" || arg == "--registry-root") {
            if (!hasValue)
                return Usage(arg + " needs a value");
            std::string value = argv[++i];
            if (arg == "--output") {
                options.setOutput = true;
                options.output = value;
            } else if (arg == "--paper") {
                page.setPaper = true;
                page.paperName = value;
                if (!ParsePaper(value, &page.paperId))
                    unknownPaper = value;
            } else if (setenv("WINPLAT_ROOT", value.c_str(), 1) != 0) {
                return Usage("cannot use the registry root " + value);
            }
        } else if (arg == "--orientation") {
            if (!hasValue)
                return Usage(arg + " needs a value");
            std::string value = argv[++i];
            const std::string name = Lowered(value);
            if (name != "portrait" && name != "landscape")
                return Usage("the orientation is portrait or landscape, not \"" + value + "\"");
            page.setOrientation = true;
            page.orientation = name == "landscape" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        } else if (arg == "--landscape") {
            options.landscape = true;
        } else if (arg == "--raster" || arg == "--text") {
            page.setRaster = true;
            page.raster = arg == "--raster";
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (jobPath.empty()) {
            jobPath = arg;
        } else {
            return Usage("one job file at a time");
        }
    }
    if (!unknownPaper.empty())
        return Usage("unknown paper \"" + unknownPaper + "\" (the options page offers " + OfferedPapers() +
                     ", by name in any letter case or by id, e.g. a4, usletter, 18)");
    if (page.Any()) {
        int status = ApplyPageOptions(page);
        if (status != kExitWritten || jobPath.empty())
            return status;
    }
    if (jobPath.empty())
        return Usage("no job file");
    // Both answer the save-as dialog: one of them would be dropped.
    if (options.cancel && options.setOutput)
        return Usage("--cancel and --output answer the same dialog: give one of them");
    // The names as the plug-ins get them, in Windows form: the dialog
    // would refuse a longer output name, and a job would print elsewhere.
    if (options.setOutput && PrintWindowsPathLength(options.output) > kPrintLongestDialogPath)
        return Usage("--output must be a path of at most 258 characters (in its Windows form)");
    if (options.setPrintToFile &&
        (options.printToFile.empty() || PrintWindowsPathLength(options.printToFile) > kPrintLongestPath))
        return Usage("--print-to-file must be a path of 1 to 259 characters (in its Windows form)");

    // The whole file is checked first, so that a job that is not one
    // prints nothing; then it is read again a page at a time, each page
    // printed before the next is read. It is opened once: a job from a
    // pipe is read from memory the second time.
    // The images the job names are decoded once, for the check and the
    // printing both.
    PrintImageCache images;
    PrintJobHeader header;
    PrintJobSource source;
    std::string error;
    if (!source.Open(jobPath, &error) || !ScanPrintJob(source, &header, &error, &images)) {
        std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
        return kExitUsage;
    }
    if (isatty(STDERR_FILENO) && header.pageCount > 1)
        options.progress = ShowProgress;
    // Each dialog's line as it is shown, before the pages' progress.
    options.dialogShown = [](const std::string& line) {
        std::fprintf(stderr, "vellum-print: %s\n", line.c_str());
        std::fflush(stderr);
    };

    PrintJobSession session(options);
    if (session.Start(header)) {
        if (!ReadPrintJobPages(source, [&session](size_t, PrintJobPage& page) { return session.PrintPage(page); },
                               &error, &images) &&
            !error.empty()) {
            session.Finish();
            std::fprintf(stderr, "vellum-print: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    PrintResult result = session.Finish();
    for (const std::string& line : result.warnings)
        std::fprintf(stderr, "vellum-print: warning: %s\n", line.c_str());
    switch (result.outcome) {
    case PrintOutcome::kWritten:
        // The file made, not the name as asked ("x.pdf." makes x.pdf).
        std::printf("%s\n", PrintUtf8(PrintFullPath(result.path)).c_str());
        return kExitWritten;
    case PrintOutcome::kNothingWritten:
        std::fprintf(stderr, "vellum-print: the job has no pages; no file was written\n");
        return kExitWritten;
    case PrintOutcome::kCancelled:
        std::fprintf(stderr, "vellum-print: the job was cancelled; no file was written\n");
        return kExitCancelled;
    case PrintOutcome::kRefused:
    case PrintOutcome::kFailed:
        break;
    }
    std::fprintf(stderr, "vellum-print: %s\n", result.error.c_str());
    return kExitFailed;
}
