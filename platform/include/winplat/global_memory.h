#pragma once
// Global memory: blocks that clipboard, OLE and GDI+ code hand each other
// by handle. A fixed block's handle is its address; a moveable block is
// reached through GlobalLock, which counts its locks (GlobalUnlock takes
// one away) and answers the same address every time: blocks here never
// move, but GlobalReAlloc refuses to resize a locked moveable block, as
// Windows may refuse to move one.
#include "winplat/types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags: the lock count of a moveable block is in the low byte.
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

// A block of bytes bytes (zeroed with GMEM_ZEROINIT; a moveable block may
// be of 0 bytes). Null with ERROR_NOT_ENOUGH_MEMORY when memory is short.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address; a moveable block's lock count goes up by one. Null
// with ERROR_INVALID_HANDLE for a handle that is not a live block, and
// for a moveable block of 0 bytes (ERROR_DISCARDED).
LPVOID GlobalLock(HGLOBAL block);
// Takes one lock away: TRUE while locks remain, FALSE when none remain
// (last error NO_ERROR) or there were none (ERROR_NOT_LOCKED). A fixed
// block answers TRUE.
BOOL GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 with ERROR_INVALID_HANDLE for a bad handle.
SIZE_T GlobalSize(HGLOBAL block);
// Frees the block (null is allowed): null on success, the handle with
// ERROR_INVALID_HANDLE for a bad one.
HGLOBAL GlobalFree(HGLOBAL block);
// Resizes the block, keeping its bytes (new ones zeroed with
// GMEM_ZEROINIT): the same handle for an unlocked moveable block; a fixed
// block moves only with GMEM_MOVEABLE in flags, and its new address is its
// new handle. Null on failure, the block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// The handle of a block's address (from GlobalLock); null for another one.
HGLOBAL GlobalHandle(LPCVOID address);
// GMEM_LOCKCOUNT bits: the lock count; GMEM_INVALID_HANDLE for a bad one.
UINT GlobalFlags(HGLOBAL block);
