#pragma once
// The print host's page options: the UI plug-in's options page opened in
// the document properties (PrintUiDocumentSheet), its items set as a user
// would, and OK pressed, so that the settings the rendering plug-in reads
// are the ones the page stores.
//
// Browse presses the page's button, lets the task it registered run a
// second later (the main program's dialog answered with browsePath, as
// zizudedez.exe would be, PrintUiSaveAsProgram), then OK takes the name the
// program stored.
#include <string>
#include <vector>

#include "winplat/devmode.h"
#include "winplat/printoem_ui.h"

struct PrintUiPageOptions {
    bool setPaper = false;
    DWORD paperId = 0;  // one of the page's sizes
    // The paper as the user gave it ("b5", "14"), which a refusal names;
    // "" names it by its id.
    std::string paperName;
    bool setRaster = false;
    bool raster = false;
    bool setDefaultName = false;
    std::u16string defaultName;
    bool browse = false;
    std::u16string browsePath;
    // The orientation, as Unidrv's own orientation item of the document
    // properties sets it in the DEVMODE.
    bool setOrientation = false;
    SHORT orientation = DMORIENT_PORTRAIT;

    bool Any() const { return setPaper || setRaster || setDefaultName || browse || setOrientation; }
};

// True when the page took every option and OK succeeded; false with *error
// saying what was refused (a paper the page does not offer names the ones
// it does, an orientation needs a DEVMODE). The page is opened on the
// DEVMODE given (its public part and the UI plug-in's private part; null
// for none), which the orientation is set in.
bool ApplyPrintUiPageOptions(IPrintOemUI2* plugin, const PrintUiPageOptions& options, std::string* error,
                             PDEVMODEW publicDevMode = nullptr, PVOID oemDevMode = nullptr);
// The display names of the sizes the page offers, comma-separated.
std::string ListPrintUiPageSizes(IPrintOemUI2* plugin);
