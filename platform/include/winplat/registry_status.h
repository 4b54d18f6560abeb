#pragma once
// What the registry's store says about its last failure: not a Windows
// function, but the platform's own word for programs that tell a user what
// is wrong with the registry database (the print host, winreg).
#include <string>
#include <vector>

#include "winplat/registry.h"

namespace winplat {

// Why this process's last registry call failed in the store, naming the
// database: held by another writer, damaged, not writable, a database of
// another layout. "" when the last call did not fail there (a missing key
// is a Windows answer, not a failure of the store).
std::string DescribeRegistryFailure();

// The type and bytes this process last wrote to the value `name` of the
// open key with RegSetValueExW, whatever another process wrote there since:
// a program that loads code which hands a value over in the registry (the
// print host and its plug-ins) reads back what that code wrote for it, not
// what a program beside it wrote to the same value. ERROR_FILE_NOT_FOUND
// when this process wrote none there (or deleted it since); the handle's
// errors as RegQueryValueExW answers them.
LSTATUS QueryValueThisProcessWrote(HKEY key, LPCWSTR name, DWORD* type, std::vector<BYTE>* data);

}  // namespace winplat
