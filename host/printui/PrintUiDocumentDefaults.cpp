/*
 * Reads, checks and writes a printer's stored DEVMODE bytes in the user's registry, and reads the
 * orientation from them. Load and Save both pass the bytes through CheckPrintUiDevModeBytes. Load
 * pads what it returns to a full DEVMODEW so that GetPrintUiOrientation can read the public
 * fields.
 */
#include "host/printui/PrintUiDocumentDefaults.h"

#include <cstddef>
#include <cstring>

#include "winplat/registry.h"

namespace {

constexpr WCHAR kDefaultsKey[] = u"Printers\\DevModePerUser";
// dmSize and dmDriverExtra are WORDs.
constexpr DWORD kMaxDevModeBytes = 2 * 0xFFFF;
// The bytes up to and including dmDriverExtra, the least that lets both size fields be read.
constexpr size_t kPublicHeader = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

}  // namespace

bool CheckPrintUiDevModeBytes(const BYTE* bytes, size_t size)
{
    if (!bytes || size < kPublicHeader)
        return false;
    WORD dmSize = 0;
    WORD dmDriverExtra = 0;
    std::memcpy(&dmSize, bytes + offsetof(DEVMODEW, dmSize), sizeof dmSize);
    std::memcpy(&dmDriverExtra, bytes + offsetof(DEVMODEW, dmDriverExtra), sizeof dmDriverExtra);
    // dmSize 220 with dmDriverExtra 100 needs at least 320 bytes, and a dmSize below kPublicHeader
    // is refused.
    return dmSize >= kPublicHeader && static_cast<size_t>(dmSize) + dmDriverExtra <= size;
}

bool LoadPrintUiDocumentDefaults(const WCHAR* printer, std::vector<BYTE>* devMode)
{
    devMode->clear();
    HKEY key = nullptr;
    if (!printer || RegOpenKeyExW(HKEY_CURRENT_USER, kDefaultsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // This query passes no buffer and only learns the type and size; a value over 2 * 0xFFFF bytes
    // cannot be a DEVMODE.
    bool read = RegQueryValueExW(key, printer, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                type == REG_BINARY && size <= kMaxDevModeBytes;
    std::vector<BYTE> bytes(read ? size : 0);
    // A zero-length value skips the read and then fails the check.
    if (read && size)
        read = RegQueryValueExW(key, printer, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS &&
               size <= bytes.size();
    RegCloseKey(key);
    if (!read || !CheckPrintUiDevModeBytes(bytes.data(), size))
        return false;
    // The size from the second read, which may be smaller than the first answer, is what the check
    // used and what is kept.
    bytes.resize(size < sizeof(DEVMODEW) ? sizeof(DEVMODEW) : size, 0);
    *devMode = std::move(bytes);
    return true;
}

bool SavePrintUiDocumentDefaults(const WCHAR* printer, const std::vector<BYTE>& devMode)
{
    if (!printer || !CheckPrintUiDevModeBytes(devMode.data(), devMode.size()) || devMode.size() > kMaxDevModeBytes)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDefaultsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool saved = RegSetValueExW(key, printer, 0, REG_BINARY, devMode.data(), static_cast<DWORD>(devMode.size())) ==
                 ERROR_SUCCESS;
    RegCloseKey(key);
    return saved;
}

SHORT GetPrintUiOrientation(const std::vector<BYTE>& devMode, SHORT fallback)
{
    if (devMode.size() < sizeof(DEVMODEW))
        return fallback;
    const auto* dm = reinterpret_cast<const DEVMODEW*>(devMode.data());
    // dmSize must reach past dmOrientation and DM_ORIENTATION must be set; any value other than
    // the two orientations also gives fallback.
    if (dm->dmSize < offsetof(DEVMODEW, dmOrientation) + sizeof(SHORT) || !(dm->dmFields & DM_ORIENTATION))
        return fallback;
    return dm->dmOrientation == DMORIENT_LANDSCAPE || dm->dmOrientation == DMORIENT_PORTRAIT ? dm->dmOrientation
                                                                                            : fallback;
}
