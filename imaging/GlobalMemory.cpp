#include "imaging/GlobalMemory.h"

void GlobalMemory::AllocMoveable(int32_t bytes)
{
    handle = bytes >= 0 ? GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes)) : nullptr;
}

void* GlobalMemory::Lock() { return handle ? GlobalLock(handle) : nullptr; }

bool GlobalMemory::Unlock() { return handle && GlobalUnlock(handle); }

void GlobalMemory::Free()
{
    if (handle)
        GlobalFree(handle);
    // A freed handle may be handed out again: the holder forgets it.
    handle = nullptr;
}
