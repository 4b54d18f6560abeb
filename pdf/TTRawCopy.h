#pragma once
// Helpers for tables kept as their bytes: a copy of a table's length bytes
// into a zero-padded block, and its write.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LMemoryReadStream.h"
#include "foundation/LMemoryWriteStream.h"

// Reads length bytes from the stream's position into raw, which holds
// length rounded up to 4 bytes with zero pads. False, with raw empty, when
// fewer bytes are there or the block cannot be had (asked only for bytes
// that are present, so a length read from a file cannot claim memory).
bool TTReadRawCopy(LMemoryReadStream& stream, uint64_t length, LArray<unsigned char>& raw);
// Writes raw's rounded-up bytes; answers length, or 0 when they could not
// all be written.
uint64_t TTWriteRawCopy(LMemoryWriteStream& stream, const LArray<unsigned char>& raw, uint64_t length);
