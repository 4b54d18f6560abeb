#include "host/print/PrintJobPlayer.h"

#include "host/print/PrintDialogs.h"
#include "host/print/PrintOutputReasons.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/print/PrintZlibCheck.h"
#include "host/printui/PrintUiDocumentDefaults.h"
#include "host/spooler/SpoolerSession.h"
#include "host/unidrv/UnidrvHost.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/gdi_font.h"
#include "winplat/registry_status.h"
#include "winplat/winspool.h"

namespace {

// The job identifier of a job printed without the spooler's events.
constexpr DWORD kJobId = 1;
// The printer the spooler prints to.
constexpr const WCHAR* kPrinterName = u"Vellum";

// False, with *error saying what is wrong with the registry, when a value
// could not be written: the plug-in would print with settings nobody asked
// for. With a UI plug-in the output name is its save-as answer instead.
bool HandOverSettings(const PrintRunOptions& options, std::string* error)
{
    bool writeName = options.setOutput && !options.uiModuleName;
    bool written = (!writeName || PutPrintFileName(PrintWindowsPath(options.output))) &&
                   (!options.setPaper || PutPrintPaperSize(options.paperSize)) &&
                   (!options.setRaster || PutPrintRasterPages(options.raster));
    if (!written)
        *error = "cannot hand the settings over: " + PrintRegistryProblem(GetPrintRegistryStatus());
    return written;
}

// Whether the rendering plug-in writes a PDF for this name: any extension
// but those of page images.
bool IsPdfOutput(const std::u16string& path)
{
    size_t dot = path.find_last_of(u'.');
    size_t separator = path.find_last_of(u"\\/");
    if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator))
        return true;
    std::string extension;
    for (char16_t c : path.substr(dot))
        extension.push_back(c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + 'a') : static_cast<char>(c & 0x7F));
    return extension != ".jpg" && extension != ".jpeg" && extension != ".bmp" && extension != ".tif" &&
           extension != ".tiff";
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "cannot write the output file ...: REASON" when the name alone, or its
// missing folder, tells why no file came (a character Windows refuses, a
// device's name for a folder), else "".
std::string DescribeMissingFolder(const std::u16string& path)
{
    std::string reason = DescribeOutputName(path);
    if (!reason.empty())
        return "cannot write the output file " + ShowOutputPath(path) + ": " + reason;
    size_t separator = path.find_last_of(u"\\/");
    std::u16string folder = separator == std::u16string::npos ? std::u16string() : path.substr(0, separator);
    if (!folder.empty() && folder.size() > 2 && !Exists(folder))
        return "cannot write the output file " + ShowOutputPath(path) + ": the folder " + ShowOutputPath(folder) +
               " does not exist";
    return "";
}

// Why the output file could not be written, as far as the host can tell:
// the name, its folder, or the error the rendering plug-in left (error, 0
// for none).
std::string DescribeOutputFailure(const std::u16string& path, DWORD error)
{
    if (path.empty())
        return "no output file name fits in 259 characters";
    std::string missing = DescribeMissingFolder(path);
    if (!missing.empty())
        return missing;
    std::string reason = DescribeOutputError(error);
    if (!reason.empty())
        return "cannot write the output file " + ShowOutputPath(path) + ": " + reason;
    return "cannot write the output file " + ShowOutputPath(path) + ": it could not be created or written whole";
}

// Why the document did not start when STARTDOCPRE or the spooler refused it.
std::string DescribeRefusal(const std::u16string& output)
{
    // No job id: the spooler's own counter file is at fault.
    std::string spooler = winplat::DescribeSpoolerFailure();
    if (!spooler.empty())
        return "the spooler cannot make the job: " + spooler;
    std::string problem = winplat::DescribeRegistryFailure();
    // A print-to-file document fails only when no PDF name fits beside
    // its output: "<name>.pdf", or "<name> (1).pdf" for an output that is
    // a .pdf itself.
    if (!output.empty() && problem.empty()) {
        size_t separator = output.find_last_of(u"\\/");
        size_t dot = output.find_last_of(u'.');
        bool hasExtension = dot != std::u16string::npos && (separator == std::u16string::npos || dot > separator + 1);
        std::u16string stem = hasExtension ? output.substr(0, dot) : output;
        std::u16string extension = hasExtension ? output.substr(dot) : std::u16string();
        bool isPdf = extension.size() == 4 && (extension[1] | 0x20) == u'p' && (extension[2] | 0x20) == u'd' &&
                     (extension[3] | 0x20) == u'f';
        if (stem.size() + (isPdf ? 8 : 4) > kPrintLongestPath)
            return "no output file name fits in 259 characters beside the print-to-file output " +
                   PrintHostPath(output);
    }
    std::string error = "the UI plug-in refused to start the document";
    if (!problem.empty())
        error += ": " + problem;
    return error;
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

    // False, with *error naming the job, the font's place in its list and
    // the file, as the job's other faults are named, when one is not a font.
    bool Load(const std::string& job, const std::vector<std::string>& fonts, std::string* error)
    {
        for (size_t i = 0; i < fonts.size(); ++i) {
            const std::string& font = fonts[i];
            std::u16string path = PrintWindowsPath(font);
            if (AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) == 0) {
                *error = (job.empty() ? "" : job + ": ") + "font " + std::to_string(i + 1) +
                         ": cannot load the font file " + font + ": it cannot be read or holds no font";
                return false;
            }
            loaded_.push_back(path);
        }
        return true;
    }

private:
    std::vector<std::u16string> loaded_;
};

// Takes the dialogs shown so far into result, telling each to the caller.
void TakeDialogs(const PrintRunOptions& options, PrintResult* result)
{
    const size_t before = result->dialogs.size();
    TakePrintDialogs(&result->dialogs, &result->warnings);
    if (options.dialogShown)
        for (size_t i = before; i < result->dialogs.size(); ++i)
            options.dialogShown(result->dialogs[i]);
}

}  // namespace

struct PrintJobSession::State {
    PrintRunOptions options;
    // Destroyed last: the fonts stay loaded until the plug-ins are gone.
    PrivateFonts fonts;
    SpoolerSession spooler;
    // The printer's document defaults, which the job's DEVMODE starts from.
    std::vector<BYTE> defaults;
    UnidrvHost host;
    PrintResult result;
    bool ui = false;
    SpoolerStart start;
    bool started = false;
    size_t pageCount = 0;
    size_t pagesPlayed = 0;
    std::string pageError;
    // The thread's last error when the rendering plug-in failed a page or
    // the document's end, as an application reads it after StartPage or
    // EndDoc: why its file could not be made.
    DWORD outputError = 0;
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
    const PrintRunOptions& options = s.options;
    PrintResult& result = s.result;
    if (!s.fonts.Load(header.name, header.fonts, &result.error))
        return false;
    if (!HandOverSettings(options, &result.error))
        return false;
    s.pageCount = header.pageCount;

    s.ui = options.uiModuleName != nullptr;
    if (s.ui) {
        if (FAILED(s.spooler.Load(options.uiModuleName, kPrinterName))) {
            result.error = "cannot load the UI plug-in " + PrintUtf8(options.uiModuleName) + ": " +
                           s.spooler.GetErrorText();
            return false;
        }
        std::vector<PrintDialogAnswer> answers = options.answers;
        if (options.setOutput)
            answers.push_back(PrintDialogAnswer{PrintDialogKind::kSaveAs, true, options.output});
        ScriptPrintDialogs(answers, options.cancel);
        s.spooler.CreateDc();
    }

    UnidrvHostOptions hostOptions;
    hostOptions.moduleName = options.moduleName;
    hostOptions.paper = GetPrintPaper(header.pageCount == 0 ? kPrintDefaultPaper : header.firstPaperId);
    hostOptions.orientation = options.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (s.ui) {
        // The job's DEVMODE holds both plug-ins' parts, from the printer's
        // document defaults; the job's own orientation wins over theirs.
        IPrintOemUI2* ui = s.spooler.GetPlugin();
        hostOptions.uiDevModes.push_back(
            {"vellumui", [ui](DWORD mode, POEMDMPARAM param) { return ui->DevMode(mode, param); }});
        if (LoadPrintUiDocumentDefaults(kPrinterName, &s.defaults)) {
            hostOptions.devMode = reinterpret_cast<const DEVMODEW*>(s.defaults.data());
            if (!options.landscape)
                hostOptions.orientation = GetPrintUiOrientation(s.defaults, DMORIENT_PORTRAIT);
        }
    }
    hostOptions.bandHeight = options.bandHeight;
    // Nobody looks at the bands after the plug-in has had them.
    hostOptions.keepBandCopies = false;
    hostOptions.keepCallLog = false;

    if (FAILED(s.host.Load(hostOptions))) {
        if (s.ui)
            TakeDialogs(options, &result);
        result.error = "cannot load the rendering plug-in " + PrintUtf8(options.moduleName) + ": " +
                       s.host.GetErrorText();
        return false;
    }
    const WCHAR* documentName = header.hasDocumentName ? header.documentName.c_str() : nullptr;
    s.start.outcome = SpoolerStartOutcome::kStarted;
    s.start.jobId = kJobId;
    if (s.ui) {
        s.spooler.DcCreated();
        std::u16string output;
        if (options.setPrintToFile || header.hasPrintToFile)
            output = PrintWindowsPath(options.setPrintToFile ? options.printToFile : header.printToFile);
        DOCINFOW document{};
        document.cbSize = sizeof document;
        document.lpszDocName = documentName;
        document.lpszOutput = output.empty() ? nullptr : output.c_str();
        s.start = s.spooler.StartDoc(&document);
        TakeDialogs(options, &result);
        // Cancel is every dialog's answer: with none shown (prompt 0 and a
        // FileName) the job prints, which the user did not ask for.
        if (options.cancel && result.dialogs.empty())
            result.warnings.push_back("--cancel not used: no dialog was shown, so the job was not cancelled");
        result.jobId = s.start.jobId;
        if (s.start.outcome != SpoolerStartOutcome::kStarted) {
            s.spooler.EndDoc(s.start);
            s.host.Unload();
            s.spooler.DeleteDc();
            result.outcome =
                s.start.outcome == SpoolerStartOutcome::kDeleted ? PrintOutcome::kCancelled : PrintOutcome::kRefused;
            if (s.start.outcome == SpoolerStartOutcome::kOutputRefused) {
                result.outcome = PrintOutcome::kFailed;
                std::string refusal = s.start.refusal;
                if (!s.start.linkedFolder.empty())
                    refusal.replace(0, refusal.find(" on its way"),
                                    "the folder " + PrintHostPath(s.start.linkedFolder));
                result.error = "cannot print to file " + PrintHostPath(output) + ": " + refusal;
            } else if (result.outcome == PrintOutcome::kRefused) {
                result.error = DescribeRefusal(output);
            }
            return false;
        }
    }
    if (!s.host.StartDoc(documentName, s.start.jobId)) {
        result.error = "the rendering plug-in refused to start the document";
        if (s.ui)
            s.spooler.EndDoc(s.start);
        s.host.Unload();
        if (s.ui)
            s.spooler.DeleteDc();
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
    s.spooler.StartPage();
    if (SUCCEEDED(hr)) {
        hr = s.host.PrintPage(page.program);
        if (FAILED(hr))
            s.outputError = GetLastError();
    }
    s.spooler.EndPage();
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
    SetLastError(ERROR_SUCCESS);
    bool ended = s.host.EndDoc() != FALSE;
    // A page whose image file could not be made is skipped, and the end of
    // the document tells why.
    DWORD endError = GetLastError();
    if (s.outputError == 0)
        s.outputError = endError;
    if (s.ui)
        s.spooler.EndDoc(s.start);
    s.host.Unload();
    if (s.ui)
        s.spooler.DeleteDc();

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
        // Page images are written as each page ends, and a page that could
        // not write its file still ends: a missing folder is the likely why.
        result.error = DescribeMissingFolder(result.path);
        std::string reason = DescribeOutputError(s.outputError);
        if (result.error.empty())
            result.error = "the rendering plug-in wrote no file at " + ShowOutputPath(result.path) +
                           (reason.empty() ? "" : ": " + reason);
        return result;
    }
    if (!pageError.empty() || !ended) {
        result.error = DescribeOutputFailure(result.path, s.outputError);
        // The page names what was lost.
        if (!pageError.empty())
            result.error += " (" + pageError + ")";
        return result;
    }
    result.outcome = PrintOutcome::kWritten;
    // Page images need no zlib; a PDF without it is whole but uncompressed.
    if (IsPdfOutput(result.path)) {
        std::string zlib = DescribeMissingZlib();
        if (!zlib.empty())
            result.warnings.push_back("the PDF was written without compression: " + zlib);
    }
    return result;
}

PrintResult PlayPrintJob(const PrintJob& job, const PrintRunOptions& options)
{
    PrintJobHeader header;
    header.documentName = job.documentName;
    header.hasDocumentName = job.hasDocumentName;
    header.fonts = job.fonts;
    header.name = job.name;
    header.printToFile = job.printToFile;
    header.hasPrintToFile = job.hasPrintToFile;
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
