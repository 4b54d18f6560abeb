// LocalAlloc and LocalFree over the C heap.
#include <stdlib.h>

#include "winplat/errors.h"
#include "winplat/local_memory.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    // Only fixed memory is offered: the HLOCAL returned is the block's own address.
    if (flags & LMEM_MOVEABLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Asking for at least one byte means even a zero-byte request gets a distinct non-null block.
    if (bytes == 0)
        bytes = 1;
    void* block = (flags & LMEM_ZEROINIT) ? calloc(1, bytes) : malloc(bytes);
    if (!block)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL block)
{
    free(block);
    return nullptr;
}
