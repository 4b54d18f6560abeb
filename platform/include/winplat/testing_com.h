#pragma once
// Test hooks of COM: apartment switches, the security record and the task
// memory still allocated. The system's own code never calls them.
#include <cstddef>
#include <vector>

#include "winplat/types.h"

namespace winplat {
namespace test {

// While on, CoInitialize and CoInitializeEx answer RPC_E_CHANGED_MODE and
// count nothing, as on a thread already in another apartment.
void SetComChangedMode(bool on);
// While on, CoCreateInstance answers CO_E_NOTINITIALIZED on a thread that
// has not initialised COM.
void RequireComInitialization(bool on);
// The calling thread's initialisations not yet undone.
int CountComInitializations();

struct ComSecurityCall {
    LONG authServices;
    DWORD authLevel;
    DWORD impersonationLevel;
    DWORD capabilities;
};
std::vector<ComSecurityCall> TakeComSecurityCalls();

// CoTaskMemAlloc blocks not yet freed.
size_t CountTaskMemoryBlocks();

}  // namespace test
}  // namespace winplat
