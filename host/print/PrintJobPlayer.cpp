#include "host/print/PrintJobPlayer.h"

#include "host/print/PrintDialogs.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/spooler/SpoolerSession.h"
#include "host/unidrv/UnidrvHost.h"
#include "winplat/file.h"
#include "winplat/gdi_font.h"

namespace {

// The job identifier of a job printed without the spooler's events.
constexpr DWORD kJobId = 1;
// The printer the spooler prints to.
constexpr const WCHAR* kPrinterName = u"Vellum";

void HandOverSettings(const PrintRunOptions& options)
{
    if (options.setOutput && !options.uiModuleName)
        PutPrintFileName(PrintWindowsPath(options.output));
    if (options.setPaper)
        PutPrintPaperSize(options.paperSize);
    PutPrintRasterPages(options.raster);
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

// The job's private fonts, loaded for the length of the job.
class PrivateFonts
{
public:
    ~PrivateFonts()
    {
        for (const std::u16string& path : loaded_)
            RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
    }

    // False, with *error naming the file, when one is not a font.
    bool Load(const std::vector<std::string>& fonts, std::string* error)
    {
        for (const std::string& font : fonts) {
            std::u16string path = PrintWindowsPath(font);
            if (AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) == 0) {
                *error = "cannot load the font file " + font + ": it cannot be read or holds no font";
                return false;
            }
            loaded_.push_back(path);
        }
        return true;
    }

private:
    std::vector<std::u16string> loaded_;
};

}  // namespace

PrintResult PlayPrintJob(const PrintJob& job, const PrintRunOptions& options)
{
    PrintResult result;
    PrivateFonts fonts;
    if (!fonts.Load(job.fonts, &result.error))
        return result;
    HandOverSettings(options);

    SpoolerSession spooler;
    bool ui = options.uiModuleName != nullptr;
    if (ui) {
        if (FAILED(spooler.Load(options.uiModuleName, kPrinterName))) {
            result.error = "cannot load the UI plug-in " + PrintUtf8(options.uiModuleName) + ": " +
                           spooler.GetErrorText();
            return result;
        }
        std::vector<PrintDialogAnswer> answers = options.answers;
        if (options.setOutput)
            answers.push_back(PrintDialogAnswer{PrintDialogKind::kSaveAs, true, options.output});
        ScriptPrintDialogs(answers, options.cancel);
        spooler.CreateDc();
    }

    UnidrvHostOptions hostOptions;
    hostOptions.moduleName = options.moduleName;
    hostOptions.paper = GetPrintPaper(job.pages.empty() ? kPrintDefaultPaper : job.pages[0].paperId);
    hostOptions.orientation = options.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    hostOptions.bandHeight = options.bandHeight;
    // Nobody looks at the bands after the plug-in has had them.
    hostOptions.keepBandCopies = false;

    UnidrvHost host;
    if (FAILED(host.Load(hostOptions))) {
        if (ui)
            TakePrintDialogs(&result.dialogs, &result.warnings);
        result.error = "cannot load the rendering plug-in " + PrintUtf8(options.moduleName) + ": " +
                       host.GetErrorText();
        return result;
    }
    const WCHAR* documentName = job.hasDocumentName ? job.documentName.c_str() : nullptr;
    SpoolerStart start;
    start.outcome = SpoolerStartOutcome::kStarted;
    start.jobId = kJobId;
    if (ui) {
        spooler.DcCreated();
        std::u16string output;
        if (options.setPrintToFile || job.hasPrintToFile)
            output = PrintWindowsPath(options.setPrintToFile ? options.printToFile : job.printToFile);
        DOCINFOW document{};
        document.cbSize = sizeof document;
        document.lpszDocName = documentName;
        document.lpszOutput = output.empty() ? nullptr : output.c_str();
        start = spooler.StartDoc(&document);
        TakePrintDialogs(&result.dialogs, &result.warnings);
        result.jobId = start.jobId;
        if (start.outcome != SpoolerStartOutcome::kStarted) {
            spooler.EndDoc(start);
            host.Unload();
            spooler.DeleteDc();
            result.outcome =
                start.outcome == SpoolerStartOutcome::kDeleted ? PrintOutcome::kCancelled : PrintOutcome::kRefused;
            if (result.outcome == PrintOutcome::kRefused)
                result.error = "the UI plug-in refused to start the document";
            return result;
        }
    }
    if (!host.StartDoc(documentName, start.jobId)) {
        result.error = "the rendering plug-in refused to start the document";
        return result;
    }
    std::string pageError;
    for (size_t i = 0; i < job.pages.size() && pageError.empty(); ++i) {
        if (options.progress)
            options.progress(i + 1, job.pages.size());
        const PrintJobPage& page = job.pages[i];
        HRESULT hr = host.SetPaper(GetPrintPaper(page.paperId));
        spooler.StartPage();
        if (SUCCEEDED(hr))
            hr = host.PrintPage(page.program);
        spooler.EndPage();
        if (FAILED(hr))
            pageError = "page " + std::to_string(i + 1) + ": " + host.GetErrorText();
    }
    bool ended = host.EndDoc() != FALSE;
    if (ui)
        spooler.EndDoc(start);
    host.Unload();
    if (ui)
        spooler.DeleteDc();

    result.path = GetPrintActualFileName();
    if (job.pages.empty() && pageError.empty() && ended) {
        result.outcome = PrintOutcome::kNothingWritten;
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
        if (!pageError.empty() && Exists(result.path))
            result.error += " (" + pageError + ")";
        return result;
    }
    result.outcome = PrintOutcome::kWritten;
    return result;
}
