#pragma once
// Plays a job through the rendering plug-in as Windows prints it: the
// settings the UI plug-in would hand over are written first (PrintSettings),
// then the plug-in is loaded through the Unidrv stand-in (which records the
// DEVMODE's orientation through EnablePDEV), the document is started with
// the job's name, every page is played band by band, and the document is
// ended. The outcome names the file the plug-in wrote (ActualFileName).
//
// A job counts as written only when every page and the document's end
// succeeded and the named file exists: a plug-in that could not create or
// finish its output answers FALSE from a page or the end of the document.
#include <functional>
#include <string>

#include "host/print/PrintJob.h"
#include "host/print/PrintJobReader.h"
#include "winplat/types.h"

struct PrintRunOptions {
    // FileName, when set: a host or Windows path (PrintWindowsPath).
    bool setOutput = false;
    std::string output;
    // PaperSize, when set, as given (the plug-in takes values outside 1..22
    // for A4). It is the PDF's paper; a page's own paper is the one the
    // application lays the page out on.
    bool setPaper = false;
    DWORD paperSize = 0;
    // The DEVMODE's orientation: landscape or portrait.
    bool landscape = false;
    // flags bit 0: the PDF pages are images of the rendered page.
    bool raster = false;
    // The plug-in's module name and the band height (0: a tenth of the page).
    const WCHAR* moduleName = u"vellumdrv";
    LONG bandHeight = 0;
    // Called before every page with its number (from 1) and the page count.
    std::function<void(size_t, size_t)> progress;
};

enum class PrintOutcome {
    kWritten,         // the output file was written: path
    kNothingWritten,  // the job has no page, so no file (no error)
    kFailed,          // error says what failed and where
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::kFailed;
    // ActualFileName as the plug-in left it.
    std::u16string path;
    std::string error;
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
