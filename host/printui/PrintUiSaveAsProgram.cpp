/*
 * Plays the save-as program that the options page starts. Registering reads the program's folder
 * from InstallerPath and binds the run handler to that path. The handler shows a save-file dialog
 * proposing PrintDefaultFileName, then stores the chosen path under the same current-user settings
 * key. Unregistering clears every scheduled program, not only this one.
 */
#include "host/printui/PrintUiSaveAsProgram.h"

#include "winplat/dialogs.h"
#include "winplat/registry.h"
#include "winplat/taskschd_host.h"

namespace {

constexpr const WCHAR* kSettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

std::u16string ReadText(HKEY root, const WCHAR* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"";
    WCHAR text[261] = {};
    // 520 bytes hold 260 characters, which leaves the 261st slot for a terminator. A longer value
    // fails and reads as "".
    DWORD size = 520;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return u"";
    // The stored value may lack a terminator. A size of 10 bytes gives 5 characters, so text[5] is
    // set to 0.
    text[size / 2 <= 260 ? size / 2 : 260] = 0;
    return text;
}

}  // namespace

void RunPrintUiSaveAsProgram(const std::u16string& arguments)
{
    // Any other arguments, including extra words after this one, do nothing.
    if (arguments != u"-saveasdialog")
        return;
    WCHAR file[260] = {};
    std::u16string proposal = ReadText(HKEY_CURRENT_USER, u"PrintDefaultFileName");
    // At most 259 characters are copied, so file keeps a terminator within its 260 slots.
    for (size_t i = 0; i < proposal.size() && i < 259; ++i)
        file[i] = proposal[i];
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = u"PDF Document (*.pdf)\0*.pdf\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    ofn.lpstrTitle = u"Save As";
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = u"pdf";
    // A cancelled or failed dialog stores nothing, so the earlier name stays.
    if (!GetSaveFileNameW(&ofn))
        return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    size_t length = 0;
    while (length < 259 && file[length])
        ++length;
    file[length] = 0;
    RegSetValueExW(key, u"PrintDefaultFileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(file),
                   static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

bool RegisterPrintUiSaveAsProgram(std::u16string* program, std::string* error)
{
    std::u16string folder = ReadText(HKEY_CURRENT_USER, u"InstallerPath");
    if (folder.empty())
        folder = ReadText(HKEY_LOCAL_MACHINE, u"InstallerPath");
    if (folder.empty()) {
        *error = "no InstallerPath names the folder of zizudedez.exe (scripts/register-zlib.sh records one)";
        return false;
    }
    if (folder.back() != u'\\' && folder.back() != u'/')
        folder += u'\\';
    *program = folder + u"zizudedez.exe";
    winplat::RegisterScheduledProgram(program->c_str(), RunPrintUiSaveAsProgram);
    return true;
}

void UnregisterPrintUiSaveAsProgram() { winplat::ClearScheduledPrograms(); }
