#pragma once
// Small text helpers: a CSV field reader, the text between two markers, a
// query parameter removed in place, and random names.
#include <cstdint>

#include "winplat/types.h"

// Reads the field at position of a wide line into out (capacity characters,
// terminator included) and moves position past it and its comma. Quotes
// group and are dropped; blanks before a field and after it (outside quotes)
// are dropped; a line break or the end ends the field, also inside quotes.
// Characters beyond the capacity are consumed and dropped. True when the
// field is not empty.
bool LReadCsvField(const WCHAR* line, uint64_t& position, WCHAR* out, uint64_t capacity);

// The text after the first start marker up to the first end marker after it
// (or the end), at most capacity - 1 characters. False, with out emptied,
// when the start marker does not occur.
bool LFindBetweenA(const char* text, const char* start, const char* end, char* out, uint64_t capacity);
bool LFindBetweenW(const WCHAR* text, const WCHAR* start, const WCHAR* end, WCHAR* out, uint64_t capacity);

// Removes "key=" and its value (up to the next '&') from query in place,
// with the '&' before it. Only a whole name matches, at the start or after
// '&' ("xkey=" is left alone). A key too long for the pattern's buffer
// removes nothing.
void LRemoveQueryParameter(const WCHAR* key, WCHAR* query);

// n letters 'a'..'z' from the runtime generator (seeded at the first call)
// and a
// terminator; buffer holds n + 1 characters.
void LMakeRandomName(WCHAR* buffer, int n);
