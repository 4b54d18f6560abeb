#pragma once
// One parsed conversion ("%-08.3I64d" and the like) and the converters that
// lay out one argument by it. Shared by the narrow and the wide engine.
#include <cstddef>
#include <cstdint>

#include "crt_format_sink.h"

namespace winplat {

// The argument size a prefix names, with Windows widths.
enum class FormatSize : unsigned char {
    kDefault,  // no prefix
    kChar,     // hh
    kShort,    // h (also: a narrow text or character)
    kLong32,   // l, I32 (also l: a wide text or character)
    kLong64,   // ll, I64, I, z, t, j, L
    kWide,     // w: a wide text or character
};

struct FormatSpec {
    bool left = false;   // '-'
    bool plus = false;   // '+'
    bool space = false;  // ' '
    bool alt = false;    // '#'
    bool zero = false;   // '0'
    int width = 0;
    int precision = -1;  // -1: none given
    FormatSize size = FormatSize::kDefault;
    int conversion = 0;  // the conversion character
};

// How a body of a given length is padded to the width: spaces before it,
// zeros between its sign or prefix and its digits, or spaces after it.
struct Padding {
    size_t spaces_before = 0;
    size_t zeros = 0;
    size_t spaces_after = 0;
};

inline Padding PadToWidth(const FormatSpec& spec, size_t length, bool zeros_allowed)
{
    Padding padding;
    size_t width = static_cast<size_t>(spec.width);
    if (length >= width)
        return padding;
    size_t fill = width - length;
    if (spec.left)
        padding.spaces_after = fill;
    else if (spec.zero && zeros_allowed)
        padding.zeros = fill;
    else
        padding.spaces_before = fill;
    return padding;
}

// d, i, u, o, x, X and p: the magnitude and sign of the argument as read.
template <typename CharT>
void FormatInteger(FormatSink<CharT>* sink, const FormatSpec& spec, uint64_t magnitude, bool negative);

// f, e, E, g and G.
template <typename CharT>
void FormatFloat(FormatSink<CharT>* sink, const FormatSpec& spec, double value);

}  // namespace winplat
