#pragma once
// Integers as "%d", "%lld" and "%.10lld" write them, without the formatting
// engine: every content piece costs an object header, a stream length, a
// place in its page's /Contents and a cross-reference line, and parsing a
// format for each costs more than writing the digits.
#include <cstddef>
#include <cstdint>

// Room for any int64_t's digits and sign.
constexpr size_t kPdfIntegerBytes = 20;

// The "%lld" text of value into out (at least kPdfIntegerBytes); its length.
size_t FormatPdfInteger(int64_t value, char* out);

// The "%.10lld" text of value, ten digits with leading zeros, into out (at
// least 10 bytes); 0, with out untouched, when value is negative or has
// more than ten digits (the caller formats those with the engine).
size_t FormatPdfOffset(int64_t value, char* out);
