#pragma once
// What the Unidrv stand-in is asked to load and how it lays out its pages.
#include <vector>

#include "host/printui/PrintUiDevMode.h"
#include "host/unidrv/UnidrvBandRenderer.h"
#include "winplat/devmode.h"

// The paper of a job: its size in device units (288 dpi) held upright, and
// its DEVMODE paper code.
struct UnidrvPaper {
    LONG width;
    LONG height;
    SHORT paperSize;
};

// 8.5 x 11 in and 210 x 297 mm at 288 dpi.
constexpr UnidrvPaper kUnidrvPaperLetter = {2448, 3168, 1};
constexpr UnidrvPaper kUnidrvPaperA4 = {2381, 3368, 9};

struct UnidrvHostOptions {
    // The plug-in's module name, found by LoadLibraryW in the plug-in folder.
    const WCHAR* moduleName = u"vellumdrv";
    // The printer's name: EnablePDEV's printer name and the DEVMODE's device name.
    const WCHAR* printerName = u"Vellum";
    UnidrvPaper paper = kUnidrvPaperLetter;
    // DMORIENT_PORTRAIT, or DMORIENT_LANDSCAPE for a page as wide as the
    // paper is high.
    SHORT orientation = DMORIENT_PORTRAIT;
    // Rows a band; 0 splits the page into ten bands (rounded up), the last
    // one maybe shorter.
    LONG bandHeight = 0;
    // An earlier DEVMODE of the printer, its private bytes after it; null
    // for a new one.
    const DEVMODEW* devMode = nullptr;
    // The UI half's plug-ins (their DevMode methods): the job's DEVMODE
    // then holds their private parts after the plug-in's, and an earlier
    // DEVMODE's parts are each found by their headers (UnidrvDevMode).
    std::vector<PrintUiDevModePlugin> uiDevModes;
    // The renderer behind Unidrv's drawing functions; null for the cairo
    // renderer (UnidrvCairoRenderer). The caller keeps it alive while the
    // host is loaded.
    UnidrvBandRenderer* renderer = nullptr;
    // Whether the host keeps a copy of every band of the current page.
    bool keepBandCopies = true;
    // Whether the host keeps its call log (GetCallLog); a job that nobody
    // inspects afterwards keeps none.
    bool keepCallLog = true;
};
