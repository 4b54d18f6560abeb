#pragma once
// Plays a job through both plug-ins as Windows prints it: the UI plug-in
// is loaded and answers the spooler's document events (SpoolerSession),
// its dialogs answered from the options (PrintDialogs); the rendering
// plug-in is loaded through the Unidrv stand-in (which records the
// DEVMODE's orientation through EnablePDEV) between CREATEDCPRE and
// CREATEDCPOST; the document starts with the job's name and the spooler's
// job id unless the UI plug-in refused it or deleted the job; every page
// is played band by band, and the document is ended. The outcome names the
// file the rendering plug-in wrote (ActualFileName). Without a UI plug-in
// the output name is written as FileName directly.
//
// The job's own font files are loaded first, as the application loads them
// (AddFontResourceExW with FR_PRIVATE), and taken away again at the end; a
// file that is not a font stops the job before the document starts.
//
// A job counts as written only when every page and the document's end
// succeeded and the named file exists: a plug-in that could not create or
// finish its output answers FALSE from a page or the end of the document.
#include <functional>
#include <string>

#include <vector>

#include "host/print/PrintDialogs.h"
#include "host/print/PrintJob.h"
#include "host/print/PrintJobReader.h"
#include "winplat/types.h"

struct PrintRunOptions {
    // The output file, when set: a host or Windows path (PrintWindowsPath):
    // the save-as dialog's OK answer, or FileName without a UI plug-in.
    bool setOutput = false;
    std::string output;
    // The UI plug-in's module name; null prints without one.
    const WCHAR* uiModuleName = u"vellumui";
    // The job's dialogs: cancel answers them Cancel; answers are taken in
    // order by kind (before the output's answer).
    bool cancel = false;
    std::vector<PrintDialogAnswer> answers;
    // The document's lpszOutput ("Print to file"), when set: a host or
    // Windows path; it overrides the job's own.
    bool setPrintToFile = false;
    std::string printToFile;
    // PaperSize, when set, as given (the plug-in takes values outside 1..22
    // for A4). It is the PDF's paper; a page's own paper is the one the
    // application lays the page out on.
    bool setPaper = false;
    DWORD paperSize = 0;
    // The DEVMODE's orientation: landscape, else the printer's document
    // defaults' (portrait without them).
    bool landscape = false;
    // flags bit 0: the PDF pages are images of the rendered page; written
    // only with setRaster (the options page sets it otherwise).
    bool setRaster = true;
    bool raster = false;
    // The plug-in's module name and the band height (0: a tenth of the page).
    const WCHAR* moduleName = u"vellumdrv";
    LONG bandHeight = 0;
    // Called before every page with its number (from 1) and the page count.
    std::function<void(size_t, size_t)> progress;
    // Called with each dialog's line (as in PrintResult::dialogs) once the
    // dialog was shown, before the first page.
    std::function<void(const std::string&)> dialogShown;
};

enum class PrintOutcome {
    kWritten,         // the output file was written: path
    kNothingWritten,  // the job has no page, so no file (no error)
    kFailed,          // error says what failed and where
    kCancelled,       // the user cancelled: the job was deleted, nothing written
    kRefused,         // the UI plug-in refused to start the document
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::kFailed;
    // ActualFileName as the plug-in left it.
    std::u16string path;
    std::string error;
    // The spooler's job id (0 when no job was made).
    DWORD jobId = 0;
    // The dialogs shown, one line each, and the answers no dialog took.
    std::vector<std::string> dialogs;
    std::vector<std::string> warnings;
};

// Plays the whole job.
PrintResult PlayPrintJob(const PrintJob& job, const PrintRunOptions& options);

// Plays a job a page at a time, for jobs read page by page:
//
//   PrintJobSession session(options);
//   if (session.Start(header))            // the plug-in loaded, the document started
//       while (... next page ...)
//           if (!session.PrintPage(page)) break;
//   PrintResult result = session.Finish();
//
// Start and PrintPage answer false after the first failure; Finish ends the
// document, unloads the plug-in and answers as PlayPrintJob.
class PrintJobSession
{
public:
    explicit PrintJobSession(const PrintRunOptions& options);
    ~PrintJobSession();
    PrintJobSession(const PrintJobSession&) = delete;
    PrintJobSession& operator=(const PrintJobSession&) = delete;

    bool Start(const PrintJobHeader& header);
    bool PrintPage(const PrintJobPage& page);
    PrintResult Finish();

private:
    struct State;
    State* state_;
};
