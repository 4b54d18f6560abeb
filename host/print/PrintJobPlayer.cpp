#include "host/print/PrintJobPlayer.h"

#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "winplat/file.h"
#include "winplat/registry_status.h"

namespace {

// The job identifier the spooler gives the one job the host prints.
constexpr DWORD kJobId = 1;

// False, with *error saying what is wrong with the registry, when a value
// could not be written: the plug-in would print with settings nobody asked
// for.
bool HandOverSettings(const PrintRunOptions& options, std::string* error)
{
    bool written = (!options.setOutput || PutPrintFileName(PrintWindowsPath(options.output))) &&
                   (!options.setPaper || PutPrintPaperSize(options.paperSize)) &&
                   PutPrintRasterPages(options.raster);
    if (!written)
        *error = "cannot hand the settings over: " + PrintRegistryProblem(GetPrintRegistryStatus());
    return written;
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Why the output file could not be written, as far as the host can tell.
std::string DescribeOutputFailure(const std::u16string& path)
{
    std::string shown = PrintHostPath(path);
    if (path.empty())
        return "no output file name fits in 259 characters";
    size_t separator = path.find_last_of(u"\\/");
    std::u16string folder = separator == std::u16string::npos ? std::u16string() : path.substr(0, separator);
    if (!folder.empty() && folder.size() > 2 && !Exists(folder))
        return "cannot write the output file " + shown + ": the folder " + PrintHostPath(folder) +
               " does not exist";
    return "cannot write the output file " + shown + ": it could not be created or written whole";
}

}  // namespace

struct PrintJobSession::State {
    PrintRunOptions options;
    UnidrvHost host;
    PrintResult result;
    bool started = false;
    bool loadFailed = false;
    size_t pageCount = 0;
    size_t pagesPlayed = 0;
    std::string pageError;
};

PrintJobSession::PrintJobSession(const PrintRunOptions& options) : state_(new State)
{
    state_->options = options;
}

PrintJobSession::~PrintJobSession()
{
    delete state_;
}

bool PrintJobSession::Start(const PrintJobHeader& header)
{
    State& s = *state_;
    if (!HandOverSettings(s.options, &s.result.error))
        return false;
    s.pageCount = header.pageCount;

    UnidrvHostOptions hostOptions;
    hostOptions.moduleName = s.options.moduleName;
    hostOptions.paper = GetPrintPaper(header.pageCount == 0 ? kPrintDefaultPaper : header.firstPaperId);
    hostOptions.orientation = s.options.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    hostOptions.bandHeight = s.options.bandHeight;
    // Nobody looks at the bands after the plug-in has had them.
    hostOptions.keepBandCopies = false;
    hostOptions.keepCallLog = false;

    if (FAILED(s.host.Load(hostOptions))) {
        s.result.error = "cannot load the rendering plug-in " + PrintUtf8(s.options.moduleName) + ": " +
                         s.host.GetErrorText();
        s.loadFailed = true;
        return false;
    }
    if (!s.host.StartDoc(header.hasDocumentName ? header.documentName.c_str() : nullptr, kJobId)) {
        s.result.error = "the rendering plug-in refused to start the document";
        s.loadFailed = true;
        s.host.Unload();
        return false;
    }
    s.started = true;
    return true;
}

bool PrintJobSession::PrintPage(const PrintJobPage& page)
{
    State& s = *state_;
    if (!s.started || !s.pageError.empty())
        return false;
    size_t number = ++s.pagesPlayed;
    if (s.options.progress)
        s.options.progress(number, s.pageCount);
    HRESULT hr = s.host.SetPaper(GetPrintPaper(page.paperId));
    if (SUCCEEDED(hr))
        hr = s.host.PrintPage(page.program);
    if (FAILED(hr))
        s.pageError = "page " + std::to_string(number) + ": " + s.host.GetErrorText();
    return s.pageError.empty();
}

PrintResult PrintJobSession::Finish()
{
    State& s = *state_;
    PrintResult result = s.result;
    if (!s.started)
        return result;
    s.started = false;
    const std::string& pageError = s.pageError;
    bool ended = s.host.EndDoc() != FALSE;
    s.host.Unload();

    result.path = GetPrintActualFileName();
    if (s.pagesPlayed == 0 && pageError.empty() && ended) {
        result.outcome = PrintOutcome::kNothingWritten;
        return result;
    }
    // A registry that fails leaves no name to look for.
    std::string registryProblem = result.path.empty() ? winplat::DescribeRegistryFailure() : std::string();
    if (!registryProblem.empty()) {
        result.error = "cannot read the output file's name: " + registryProblem;
        return result;
    }
    // A page the plug-in refused to start or send means its output is not
    // whole; the output's own failure is the clearer message.
    if (pageError.empty() && ended && !Exists(result.path)) {
        result.error = "the rendering plug-in wrote no file at " + PrintHostPath(result.path);
        return result;
    }
    if (!pageError.empty() || !ended) {
        result.error = DescribeOutputFailure(result.path);
        // The page names what was lost.
        if (!pageError.empty())
            result.error += " (" + pageError + ")";
        return result;
    }
    result.outcome = PrintOutcome::kWritten;
    return result;
}

PrintResult PlayPrintJob(const PrintJob& job, const PrintRunOptions& options)
{
    PrintJobHeader header;
    header.documentName = job.documentName;
    header.hasDocumentName = job.hasDocumentName;
    header.pageCount = job.pages.size();
    header.firstPaperId = job.pages.empty() ? kPrintDefaultPaper : job.pages[0].paperId;
    PrintJobSession session(options);
    if (session.Start(header)) {
        for (const PrintJobPage& page : job.pages) {
            if (!session.PrintPage(page))
                break;
        }
    }
    return session.Finish();
}
