/*
 * Builds the static resource table that the platform reads through WinplatModuleResources: the
 * string table, two dialog templates with their controls, the version block and the manifest text.
 * The control ids come from the headers that the command handlers also use.
 */
#include "ui_plugin/OemUIResources.h"

#include "ui_plugin/OemSaveAsPrompt.h"
#include "ui_plugin/OemUIModule.h"

namespace {

// Each entry pairs an OemUIStringId with its text, and OemLoadString finds the text by that id.
const winplat::StringResource kStrings[] = {
    {kOemStrOptionsName, u"PDF Format"},
    {kOemStrCalibrated, u"Printer has been calibrated."},
    {kOemStrProductName, u"Qorvel PDF"},
    {kOemStrNoItems, u"There are no items to select"},
    {kOemStrAlwaysPrompt, u"Always prompt me for a filename before saving"},
    {kOemStrPaperSize, u"Paper size"},
    {kOemStrAdvancedItem, u"Advanced OEM UI Added Item"},
    {kOemStrAdvanced, u"Advanced"},
    {kOemStrFilename, u"Filename"},
    {kOemStrBrowse, u"Browse..."},
    {kOemStrSaveAs, u"Save As"},
    {kOemStrTextFormat, u"Text format"},
    {kOemStrImageFormat, u"Image format"},
};

const winplat::DialogControlResource kDevicePageControls[] = {
    {kOemCalibrateButton, u"Button", u"Calibrate"},
};

// The settings dialog, offered for other callers (SettingsDialogProc).
const winplat::DialogControlResource kSettingsDialogControls[] = {
    {kOemFileNameEdit, u"Edit", u""},
    {kOemTextFormatButton, u"Button", u"Text format"},
    {kOemImageFormatButton, u"Button", u"Image format"},
    {kOemBrowseButton, u"Button", u"Browse..."},
    {kOemPromptCheckBox, u"Button", u"Always prompt me for a filename before saving"},
};

// Each dialog's control count is derived from its own array, giving 1 for the device page and 5
// for the settings dialog, so adding a control to an array needs no other change here.
const winplat::DialogResource kDialogs[] = {
    {kOemDevicePageTemplate, u"Qorvel PDF Page", kDevicePageControls,
     sizeof kDevicePageControls / sizeof kDevicePageControls[0]},
    {kOemSettingsDialogTemplate, u"Qorvel PDF", kSettingsDialogControls,
     sizeof kSettingsDialogControls / sizeof kSettingsDialogControls[0]},
};

const winplat::VersionResource kVersion = {u"Qorvel PDF user interface plug-in", u"1.0.0.1", u"Qorvel PDF"};

// Declares a dependency on version 6 of the common controls for the module's dialogs.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <dependency><dependentAssembly><assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
    "version=\"6.0.0.0\" processorArchitecture=\"amd64\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
    "</dependentAssembly></dependency>\n"
    "</assembly>\n";

const winplat::ModuleResources kResources = {
    kStrings, sizeof kStrings / sizeof kStrings[0], kDialogs, sizeof kDialogs / sizeof kDialogs[0], &kVersion, kManifest,
};

}  // namespace

const winplat::ModuleResources* OemUIGetResources() { return &kResources; }

// At most 259 characters plus the terminator fit; LoadStringW returns the number of characters
// copied, or 0 when the id has no string.
int OemLoadString(UINT id, WCHAR* buffer) { return LoadStringW(OemUIModule::GetInstance(), id, buffer, 260); }
