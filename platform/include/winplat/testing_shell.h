#pragma once
// Test hooks of the shell and system stand-ins: what they recorded, and the
// answers a test sets.
#include <string>
#include <vector>

#include "winplat/types.h"

namespace winplat {
namespace test {

struct SystemParametersCall {
    UINT action;
    UINT ui_param;
    std::u16string text;  // SPI_SETDESKWALLPAPER's path
    UINT win_ini;
};
std::vector<SystemParametersCall> TakeSystemParametersCalls();
// OutputDebugStringA/W texts (wide ones as UTF-8).
std::vector<std::string> TakeDebugStrings();

// The DACL SetFileSecurityW last applied to path (as written, letters
// without regard to case); false when none was applied.
bool ReadRecordedFileDacl(const WCHAR* path, std::vector<BYTE>* acl);
// SetFileSecurityW fails with error (0: succeeds again).
void FailFileSecurity(DWORD error);

// GetVolumeInformationW of root ("C:\") reports name as its file system
// ("" as a drive without media); null name ends the override.
void SetVolumeFileSystemName(const WCHAR* root, const WCHAR* name);

// SHGetFolderPathW and SHGetKnownFolderPath fail for the folder of csidl
// (E_FAIL / HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)); -2 names the
// Downloads folder; ClearStandardFolderFailures ends them.
void FailStandardFolder(int csidl);
void ClearStandardFolderFailures();

// GetProcAddress of module ("shell32.dll") answers null for function while
// hidden, as on a Windows that lacks it.
void HideSystemExport(const char* module, const char* function, bool hidden);

}  // namespace test
}  // namespace winplat
