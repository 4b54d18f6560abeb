// Global memory blocks. Every live block has a record in one table, found
// by its handle (a fixed block's address, or the record of a moveable one)
// and by its address, so that a stale or foreign handle is refused.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "winplat/errors.h"
#include "winplat/global_memory.h"

namespace {

struct Block {
    bool moveable = false;
    void* address = nullptr;  // null for a moveable block of 0 bytes
    SIZE_T size = 0;
    UINT locks = 0;
};

struct Table {
    std::mutex lock;
    std::map<HGLOBAL, Block*> byHandle;
    std::map<const void*, HGLOBAL> byAddress;
};

Table& Blocks()
{
    static Table* table = new Table;  // lives to the end of the process
    return *table;
}

Block* Find(Table& t, HGLOBAL handle)
{
    auto it = t.byHandle.find(handle);
    return it == t.byHandle.end() ? nullptr : it->second;
}

void* Allocate(SIZE_T bytes, UINT flags)
{
    // One byte at least, so that every block has an address of its own.
    const SIZE_T n = bytes ? bytes : 1;
    return (flags & GMEM_ZEROINIT) ? std::calloc(1, n) : std::malloc(n);
}

// Runs use(table, block) on the live block of a handle under the table's
// lock; a handle that is no live block sets ERROR_INVALID_HANDLE and
// answers refused.
template <typename Result, typename Use>
Result WithBlock(HGLOBAL handle, Result refused, Use use)
{
    Table& t = Blocks();
    std::lock_guard<std::mutex> guard(t.lock);
    Block* block = Find(t, handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return refused;
    }
    return use(t, *block);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    Table& t = Blocks();
    Block* block = new (std::nothrow) Block;
    void* address = (flags & GMEM_MOVEABLE) && bytes == 0 ? nullptr : Allocate(bytes, flags);
    if (!block || (!address && !((flags & GMEM_MOVEABLE) && bytes == 0))) {
        delete block;
        std::free(address);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->moveable = (flags & GMEM_MOVEABLE) != 0;
    block->address = address;
    block->size = bytes;
    HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block) : static_cast<HGLOBAL>(address);
    std::lock_guard<std::mutex> guard(t.lock);
    t.byHandle[handle] = block;
    if (address)
        t.byAddress[address] = handle;
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    return WithBlock(handle, static_cast<LPVOID>(nullptr), [](Table&, Block& block) -> LPVOID {
        if (!block.address) {
            SetLastError(ERROR_DISCARDED);
            return nullptr;
        }
        if (block.moveable && block.locks < GMEM_LOCKCOUNT)
            ++block.locks;
        return block.address;
    });
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    return WithBlock(handle, BOOL(FALSE), [](Table&, Block& block) -> BOOL {
        if (!block.moveable)
            return TRUE;
        if (block.locks == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        if (--block.locks > 0)
            return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
    });
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    return WithBlock(handle, SIZE_T(0), [](Table&, Block& block) { return block.size; });
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (!handle)
        return nullptr;
    return WithBlock(handle, handle, [handle](Table& t, Block& block) -> HGLOBAL {
        t.byHandle.erase(handle);
        if (block.address)
            t.byAddress.erase(block.address);
        std::free(block.address);
        delete &block;
        return nullptr;
    });
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags)
{
    return WithBlock(handle, HGLOBAL(nullptr), [handle, bytes, flags](Table& t, Block& block) -> HGLOBAL {
        if (flags & GMEM_MODIFY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (!block.moveable && !(flags & GMEM_MOVEABLE)) {
            // A fixed block may only move when the caller allows it.
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (block.moveable && block.locks > 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        void* address = Allocate(bytes, flags);
        if (!address) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (block.address)
            std::memcpy(address, block.address, block.size < bytes ? block.size : bytes);
        if ((flags & GMEM_ZEROINIT) && bytes > block.size)
            std::memset(static_cast<BYTE*>(address) + block.size, 0, bytes - block.size);
        if (block.address)
            t.byAddress.erase(block.address);
        std::free(block.address);
        block.address = address;
        block.size = bytes;
        HGLOBAL result = handle;
        if (!block.moveable) {
            // A fixed block's handle is its address, which has moved.
            t.byHandle.erase(handle);
            result = static_cast<HGLOBAL>(address);
            t.byHandle[result] = &block;
        }
        t.byAddress[address] = result;
        return result;
    });
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    Table& t = Blocks();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byAddress.find(address);
    if (it == t.byAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

UINT GlobalFlags(HGLOBAL handle)
{
    return WithBlock(handle, UINT(GMEM_INVALID_HANDLE), [](Table&, Block& block) { return block.locks; });
}
