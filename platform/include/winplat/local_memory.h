#pragma once
// Local memory: the blocks some calls hand out for the caller to free with
// LocalFree (CommandLineToArgvW, ...). Only fixed blocks exist.
#include "winplat/types.h"

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// A fixed block of at least one byte, zeroed with LMEM_ZEROINIT. Null with
// ERROR_NOT_ENOUGH_MEMORY when memory is short; LMEM_MOVEABLE is refused
// with ERROR_INVALID_PARAMETER.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);

// Frees a block from LocalAlloc (null is allowed); answers null.
HLOCAL LocalFree(HLOCAL block);
