#pragma once
// Test hooks of the platform: they let a test see what the stand-ins were
// asked and make them fail or answer as it chooses. The system's own code
// never calls them.
#include <string>
#include <vector>

#include "winplat/kernel.h"
#include "winplat/registry.h"
#include "winplat/security.h"
#include "winplat/types.h"

namespace winplat {
namespace test {

// The fake clock: while it is on, Sleep records its argument and moves the
// clock on by that much instead of waiting, and GetTickCount reads the clock.
void UseFakeClock(bool on);
void AdvanceClock(DWORD milliseconds);
// The sleeps recorded since the last call, oldest first; clears the record.
std::vector<DWORD> TakeRecordedSleeps();

// Memory status: values to report instead of the host's (null returns to the
// host's figures), or a failing GlobalMemoryStatusEx.
void ForceMemoryStatus(const MEMORYSTATUSEX* values);
void FailMemoryStatus(bool fail);

// Kernel handles open now (files, events, ...), for leak checks.
size_t CountOpenKernelHandles();

// Registry key handles open now (predefined keys do not count).
size_t CountOpenRegistryKeys();
// The machine hive as a standard user sees it: true makes creating, writing
// and deleting under HKEY_LOCAL_MACHINE fail with ERROR_ACCESS_DENIED while
// reading still works. Without a call the environment decides
// (WINPLAT_HKLM_READONLY=1). Handles opened before keep their rights.
void SetMachineHiveReadOnly(bool read_only);
// The DACL last applied to root\subkey with RegSetKeySecurity, as the raw
// ACL bytes; false when none was applied (or the key does not exist).
bool ReadRecordedKeyDacl(HKEY root, const WCHAR* subkey, std::vector<BYTE>* acl);

// One privilege change asked of AdjustTokenPrivileges.
struct PrivilegeChange {
    std::u16string name;  // "SeShutdownPrivilege"; "*" when all were disabled
    DWORD attributes;     // SE_PRIVILEGE_ENABLED or 0
};
// The changes recorded since the last call, oldest first; clears the record.
std::vector<PrivilegeChange> TakeRecordedPrivilegeChanges();

// The answer of IsUserAnAdmin (shell32 ordinal 680).
void SetUserIsAdmin(bool is_admin);

// CryptoAPI providers: `available` false makes CryptAcquireContextW fail as
// on a system without them (NTE_KEYSET_NOT_DEF); `default_keyset` false
// removes the default key container until CRYPT_NEWKEYSET creates it.
void SetCryptoProviders(bool available, bool default_keyset);
// Provider, hash and key handles open now.
size_t CountOpenCryptoHandles();

// Modules loaded now through LoadLibraryW (the system modules do not count).
size_t CountLoadedModules();

}  // namespace test
}  // namespace winplat
