// STARTDOCPRE: where the document's output goes.
#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LPath.h"
#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemDocumentEvent.h"
#include "ui_plugin/OemRawOutput.h"
#include "winplat/crt.h"
#include "winplat/registry.h"
#include "winplat/windows.h"

namespace {

// The print-to-file message, formatted with the PDF's path.
constexpr WCHAR kPrintToFileText[] =
    u"Qorvel PDF detected that the \"Print to file\" option was checked during print setup.  This option is used "
    u"by physical printers to create raw printer files, which are not used by Qorvel PDF.  It is not necessary to "
    u"check this option to create PDFs.\r\n\r\nYour PDF will be saved at %s.";
constexpr WCHAR kPrintToFileCaption[] = u"Print to File";
constexpr int kMessageSize = 1040;

void WriteDword(HKEY key, const WCHAR* name, DWORD value)
{
    if (key)
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// A print-to-file document: its output's folder exists, or it ends ".prn"
// exactly.
bool IsPrintToFile(const WCHAR* output)
{
    if (!output)
        return false;
    WCHAR folder[260];
    WCHAR extension[260];
    LGetFolderPart(folder, output);
    LGetFileExtension(extension, output);
    return (folder[0] && LFile::Exists(folder)) || crt::wcscmp(extension, u".prn") == 0;
}

INT StartPrintToFile(HKEY key, const WCHAR* output)
{
    // A raw file that is already there belongs to the user: a cancelled job
    // must not delete it, while an accepted one overwrites it anyway.
    bool existed = LFile::Exists(output);
    WCHAR pdf[260];
    if (!OemMakePrintToFilePdfPath(output, pdf)) {
        // No PDF name fits beside the output: the document cannot be
        // printed as asked, which is no choice of the user's.
        if (key)
            RegCloseKey(key);
        return DOCUMENTEVENT_FAILURE;
    }
    WCHAR text[kMessageSize];
    LFormatStringW(text, kMessageSize, kPrintToFileText, pdf);
    int answer = MessageBoxW(nullptr, text, kPrintToFileCaption, MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer == IDCANCEL)
        WriteDword(key, kOemCancel, 1);
    else
        LUserSettings::WriteString(kOemSettingsSection, kOemFileName, pdf);
    // The copy is bounded: the output path came from the application.
    WCHAR deleteFile[260];
    if (LStrCpyMaxPath(deleteFile, output) && !(answer == IDCANCEL && existed))
        LUserSettings::WriteString(kOemSettingsSection, kOemDeleteFile, deleteFile);
    if (key)
        RegCloseKey(key);
    return DOCUMENTEVENT_SUCCESS;
}

// prompt 0 (a REG_DWORD of 4 bytes) with a FileName skips the dialog.
bool SkipsDialog(HKEY key)
{
    DWORD prompt = 1;
    DWORD type = 0;
    DWORD size = sizeof prompt;
    if (RegQueryValueExW(key, kOemPrompt, nullptr, &type, reinterpret_cast<BYTE*>(&prompt), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof prompt || prompt != 0)
        return false;
    WCHAR fileName[260];
    LUserSettings::GetStringOrEmpty(kOemSettingsSection, kOemFileName, fileName);
    return fileName[0] != 0;
}

}  // namespace

INT OemStartDocPre(const DOCINFOW* document)
{
    LUserSettings::WriteBool(kOemSettingsSection, kOemLayoutLock, true);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        key = nullptr;
    // Every document starts uncancelled: a Cancel left by an earlier
    // document must not delete this one's job.
    WriteDword(key, kOemCancel, 0);
    LUserSettings::WriteString(kOemSettingsSection, kOemDeleteFile, u"");
    OemForgetRawOutput();

    const WCHAR* output = document ? document->lpszOutput : nullptr;
    if (IsPrintToFile(output))
        return StartPrintToFile(key, output);
    if (!key)
        return DOCUMENTEVENT_FAILURE;
    if (SkipsDialog(key)) {
        RegCloseKey(key);
        return DOCUMENTEVENT_SUCCESS;
    }

    WCHAR path[260];
    OemMakeProposal(document ? document->lpszDocName : nullptr, path);
    int chosen = OemShowSaveDialog(path);
    if (chosen < 0) {
        // A proposal the dialog refuses gets one more try with the default
        // name; only the user's Cancel cancels the job.
        OemMakeDefaultProposal(path);
        chosen = OemShowSaveDialog(path);
    }
    INT result = DOCUMENTEVENT_SUCCESS;
    if (chosen > 0) {
        path[259] = 0;
        DWORD bytes = static_cast<DWORD>((crt::wcslen(path) + 1) * sizeof(WCHAR));
        RegSetValueExW(key, kOemFileName, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), bytes);
        WriteDword(key, kOemCancel, 0);
        LUserSettings::WriteInt(kOemSettingsSection, kOemTcf, 0);
    } else if (chosen == 0) {
        WriteDword(key, kOemCancel, 1);
    } else {
        result = DOCUMENTEVENT_FAILURE;
    }
    RegCloseKey(key);
    return result;
}
