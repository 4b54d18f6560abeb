// Private heaps: each a table of the blocks it handed out, behind one lock.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>

#include "winplat/errors.h"
#include "winplat/heap.h"
#include "winplat/kernel.h"

namespace winplat {
namespace {

// Maps each block this heap handed out to the size the caller asked for. The HANDLE given out is
// the address of this Heap itself.
struct Heap {
    std::map<void*, size_t> blocks;
};

// A HANDLE is valid only while the set of live heaps holds it. Every entry point looks the handle
// up here, under the one lock, before touching it.
struct HeapTable {
    std::mutex lock;
    std::set<Heap*> heaps;
    size_t failAt = 0;  // the allocation number that fails; 0 none
    // Counts every HeapAlloc call that reached a valid heap, including the calls that then failed.
    size_t allocations = 0;
    bool failReAlloc = false;
};

HeapTable& Table()
{
    static HeapTable* table = new HeapTable;  // outlives static destructors
    return *table;
}

// Under the lock.
Heap* Find(HeapTable& table, HANDLE handle)
{
    // The handle is only cast here, never dereferenced, so a destroyed or foreign handle just
    // yields null.
    auto* heap = static_cast<Heap*>(handle);
    return table.heaps.count(heap) ? heap : nullptr;
}

}  // namespace

namespace test {

void FailHeapAllocation(size_t nth)
{
    HeapTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // The target is counted from the allocations made so far: after 5 allocations, nth 2 makes the
    // 7th fail. An nth of 0 cancels it.
    table.failAt = nth ? table.allocations + nth : 0;
}

void FailHeapReAlloc(bool fail)
{
    HeapTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.failReAlloc = fail;
}

size_t CountHeaps()
{
    HeapTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.heaps.size();
}

size_t CountHeapBlocks(HANDLE handle)
{
    HeapTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Heap* heap = Find(table, handle);
    return heap ? heap->blocks.size() : 0;
}

size_t CountHeapAllocations()
{
    HeapTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.allocations;
}

}  // namespace test
}  // namespace winplat

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T)
{
    // The creation flags and sizes are ignored; the heap is only a table and grows without limit.
    auto* heap = new (std::nothrow) winplat::Heap;
    if (!heap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.heaps.insert(heap);
    return heap;
}

BOOL HeapDestroy(HANDLE handle)
{
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Heap* heap = winplat::Find(table, handle);
    if (!heap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Blocks still outstanding are freed along with the heap, so any pointer into it is dead
    // afterwards.
    for (auto& block : heap->blocks)
        std::free(block.first);
    table.heaps.erase(heap);
    delete heap;
    return TRUE;
}

LPVOID HeapAlloc(HANDLE handle, DWORD flags, SIZE_T bytes)
{
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Heap* heap = winplat::Find(table, handle);
    if (!heap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The count advances before the injected-failure check, so the failed call counts too.
    size_t number = ++table.allocations;
    if (table.failAt && number == table.failAt) {
        // Cleared so that each FailHeapAllocation call fails only one allocation.
        table.failAt = 0;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A zero-byte block is still a block of its own.
    void* block = (flags & HEAP_ZERO_MEMORY) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The requested size is kept, not the rounded-up one, so HeapSize of a zero-byte block is 0.
    heap->blocks[block] = bytes;
    return block;
}

LPVOID HeapReAlloc(HANDLE handle, DWORD flags, LPVOID block, SIZE_T bytes)
{
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Heap* heap = winplat::Find(table, handle);
    auto it = heap ? heap->blocks.find(block) : std::map<void*, size_t>::iterator();
    if (!heap || it == heap->blocks.end()) {
        SetLastError(heap ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    size_t old = it->second;
    // failReAlloc stays on until cleared, unlike the one-shot allocation failure. Growth with
    // HEAP_REALLOC_IN_PLACE_ONLY is refused outright.
    if (table.failReAlloc || ((flags & HEAP_REALLOC_IN_PLACE_ONLY) && bytes > old)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // When realloc fails it leaves the old block alone, so that block stays recorded and usable.
    void* moved = std::realloc(block, bytes ? bytes : 1);
    if (!moved) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The entry is re-keyed only after realloc succeeds, since the block may now live at another
    // address.
    heap->blocks.erase(it);
    heap->blocks[moved] = bytes;
    // Only the grown tail is zeroed: growing 10 bytes to 16 clears bytes 10 to 15.
    if ((flags & HEAP_ZERO_MEMORY) && bytes > old)
        std::memset(static_cast<BYTE*>(moved) + old, 0, bytes - old);
    return moved;
}

BOOL HeapFree(HANDLE handle, DWORD, LPVOID block)
{
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Heap* heap = winplat::Find(table, handle);
    if (!heap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null block is a successful no-op, but only on a valid heap.
    if (!block)
        return TRUE;
    auto it = heap->blocks.find(block);
    if (it == heap->blocks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::free(block);
    heap->blocks.erase(it);
    return TRUE;
}

SIZE_T HeapSize(HANDLE handle, DWORD, LPCVOID block)
{
    winplat::HeapTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Heap* heap = winplat::Find(table, handle);
    if (!heap)
        return static_cast<SIZE_T>(-1);
    auto it = heap->blocks.find(const_cast<void*>(block));
    return it == heap->blocks.end() ? static_cast<SIZE_T>(-1) : it->second;
}
