#pragma once
// The formatting entry points that are not members of a string class. Each
// runs the library's engine (LFormatEngine.h) over a sink:
// - into an LStringA (LStringAWriter): LFormatAppendA keeps the text and
//   returns the new total length, LFormatA replaces it and returns the new
//   length (as LStringA::AppendFormat and LStringA::Format);
// - into a caller's wide buffer (LFixedStringWriter), cut to capacity - 1
//   characters and terminated: LFormatMaxPathW (260 characters; returns the
//   buffer), LFormatBufferW and LVFormatBufferW (return the characters
//   kept; a capacity of 0 writes nothing);
// - into a caller's LFixedStringWriter, which is finished (terminated)
//   afterwards and may be written on: LWriteFormatW, and LWriteFormatA for
//   a narrow format, whose bytes are widened as Latin-1 (0x80..0xFF to
//   U+0080..U+00FF). They return the writer's length.
// A null format formats nothing (the string forms return 0). Narrow formats
// are checked by the compiler: write the standard forms ("%lld", not
// "%I64d").
#include <cstdarg>
#include <cstdint>

#include "foundation/LFixedStringWriter.h"
#include "foundation/LString.h"
#include "foundation/LStringA.h"
#include "foundation/LStringBufferWriter.h"
#include "winplat/types.h"

// The argument-list forms behind the string classes' AppendFormat and
// Format: the engine into the string, in the given mode; they return the
// string's length afterwards (0 for a null format).
uint64_t LVFormatA(LStringA& string, LWriteMode mode, const char* format, va_list args);
uint64_t LVFormatW(LString& string, LWriteMode mode, const WCHAR* format, va_list args);

uint64_t LFormatAppendA(LStringA& string, const char* format, ...) __attribute__((format(printf, 2, 3)));
uint64_t LFormatA(LStringA& string, const char* format, ...) __attribute__((format(printf, 2, 3)));

WCHAR* LFormatMaxPathW(WCHAR* buffer, const WCHAR* format, ...);
uint64_t LFormatBufferW(WCHAR* buffer, uint64_t capacity, const WCHAR* format, ...);
uint64_t LVFormatBufferW(WCHAR* buffer, uint64_t capacity, const WCHAR* format, va_list args);

uint64_t LWriteFormatW(LFixedStringWriter& writer, const WCHAR* format, ...);
uint64_t LWriteFormatA(LFixedStringWriter& writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
