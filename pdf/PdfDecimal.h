#pragma once
// Coordinates as "%f" writes them, without the formatting engine: the
// content of a page is mostly points, and parsing a format and expanding
// each number to 17 digits costs more than the rest of writing them.
#include <cstddef>

// The "%f" text of value (six decimals, the runtime's digits: its 17
// significant digits cut, then rounded half away from zero) into out, which
// holds at least kPdfDecimalBytes; its length. 0, with out untouched, for a
// value this does not cover (not below 1e9 in magnitude, not a number, a
// negative value that rounds to zero, a subnormal one): the caller formats
// those with the engine.
constexpr size_t kPdfDecimalBytes = 20;
size_t FormatPdfDecimal(double value, char* out);
