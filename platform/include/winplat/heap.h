#pragma once
// Private heaps (HeapCreate ... HeapDestroy), as the printer driver's UI
// half hands one to its plug-ins. Every block belongs to its heap: HeapFree
// and HeapReAlloc of a block the heap does not hold fail, and HeapDestroy
// frees every block still held. Tests can make the Nth allocation fail, or
// every reallocation (winplat::test below).
#include <cstddef>

#include "winplat/types.h"

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

// Null with ERROR_NOT_ENOUGH_MEMORY when memory is short. maximum is not
// enforced.
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
// FALSE with ERROR_INVALID_HANDLE for a handle that is not a heap.
BOOL HeapDestroy(HANDLE heap);
// Null when the heap is not one (ERROR_INVALID_HANDLE) or memory is short.
// HEAP_ZERO_MEMORY zero-fills the block.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// The block moved or grown; with HEAP_ZERO_MEMORY the bytes past the old
// size are zero. Null, the block untouched, on failure.
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
// A null block succeeds; a block the heap does not hold fails.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// (SIZE_T)-1 for a block the heap does not hold.
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);

namespace winplat {
namespace test {

// The nth allocation from now (1 the next) fails with null; 0 turns the
// failure off. Counts HeapAlloc only.
void FailHeapAllocation(size_t nth);
// While on, every HeapReAlloc fails.
void FailHeapReAlloc(bool fail);
// Heaps alive now, and the blocks one of them holds (0 for a handle that is
// not a heap).
size_t CountHeaps();
size_t CountHeapBlocks(HANDLE heap);
// HeapAlloc calls made since the process started.
size_t CountHeapAllocations();

}  // namespace test
}  // namespace winplat
