#pragma once
// A COM stream over a global memory block (CreateStreamOnHGlobal), as GDI+
// callers use it to encode an image into memory: the stream's size starts
// at the block's size, writes past the end grow the block (it must be
// moveable), and the block is freed with the last reference to the stream
// (or to a clone) when deleteOnRelease is TRUE.
#include "winplat/global_memory.h"
#include "winplat/stream.h"

// A stream over block, or over a new moveable block of 0 bytes when block
// is null. E_INVALIDARG for a null stream pointer or a bad handle,
// E_OUTOFMEMORY when memory is short.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for
// any other stream.
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block);
