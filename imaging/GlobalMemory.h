#pragma once
// GlobalMemory: one global memory block by handle (null when empty), freed
// explicitly with Free, never by the destructor: a block handed to a
// stream or the clipboard lives on.
#include <cstdint>

#include "winplat/global_memory.h"

class GlobalMemory
{
public:
    GlobalMemory() = default;
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    // GlobalAlloc(GMEM_MOVEABLE, bytes) into the holder; a held block is
    // not freed first. Null (empty) when memory is short or bytes < 0.
    void AllocMoveable(int32_t bytes);
    // GlobalLock / GlobalUnlock of the handle: the address (null when
    // empty) and whether locks remain.
    void* Lock();
    bool Unlock();
    HGLOBAL Get() const { return handle; }
    // GlobalFree when a block is held; the holder is empty afterwards, so a
    // second Free frees nothing.
    void Free();

private:
    HGLOBAL handle = nullptr;
};
