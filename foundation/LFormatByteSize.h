#pragma once
// A byte count as people read it: "1023 Bytes", "1 KB", "5 GB", "2 TB"; the
// unit's shift truncates (1,600 bytes read 1 KB).
#include <cstdint>

#include "winplat/types.h"

// Into a buffer of kLNameSize characters.
void LFormatByteSize(uint64_t bytes, WCHAR* buffer);
