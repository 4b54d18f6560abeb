#pragma once
// vellumui's resources: the string table, the device page's dialog
// template, the version information and the manifest, as the platform's
// resource table (winplat/resources.h). Strings are loaded by number with
// OemLoadString into 260-character buffers.
#include "winplat/resources.h"
#include "winplat/types.h"

enum OemUIStringId : UINT {
    kOemStrOptionsName = 1,        // "PDF Format"
    kOemStrCalibrated = 2,         // "Printer has been calibrated."
    kOemStrProductName = 3,        // "Qorvel PDF"
    kOemStrNoItems = 4,
    kOemStrAlwaysPrompt = 5,
    kOemStrPaperSize = 6,          // "Paper size"
    kOemStrAdvancedItem = 10,
    kOemStrAdvanced = 11,
    kOemStrFilename = 12,          // "Filename"
    kOemStrBrowse = 13,            // "Browse..."
    kOemStrSaveAs = 97,            // "Save As"
    kOemStrTextFormat = 98,        // "Text format"
    kOemStrImageFormat = 99,       // "Image format"
};

// The device page's dialog template and its button.
constexpr UINT kOemDevicePageTemplate = 106;
constexpr UINT kOemCalibrateButton = 1001;

const winplat::ModuleResources* OemUIGetResources();

// LoadStringW of the module's instance into buffer[260].
int OemLoadString(UINT id, WCHAR* buffer);
