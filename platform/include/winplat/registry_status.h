#pragma once
// What the registry's store says about its last failure: not a Windows
// function, but the platform's own word for programs that tell a user what
// is wrong with the registry database (the print host, winreg).
#include <string>

namespace winplat {

// Why this process's last registry call failed in the store, naming the
// database: held by another writer, damaged, not writable, a database of
// another layout. "" when the last call did not fail there (a missing key
// is a Windows answer, not a failure of the store).
std::string DescribeRegistryFailure();

}  // namespace winplat
