#pragma once
// Plays a job through the rendering plug-in as Windows prints it: the
// settings the UI plug-in would hand over are written first (PrintSettings),
// then the plug-in is loaded through the Unidrv stand-in (which records the
// DEVMODE's orientation through EnablePDEV), the document is started with
// the job's name, every page is played band by band, and the document is
// ended. The outcome names the file the plug-in wrote (ActualFileName).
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

#include "host/print/PrintJob.h"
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

PrintResult PlayPrintJob(const PrintJob& job, const PrintRunOptions& options);
