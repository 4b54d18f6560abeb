// The pseudo-handles of the calling process and thread.
#include "winplat/process.h"

// The values Windows uses, so that code comparing against them still works.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }
