#pragma once
// The printf engine behind every crt:: formatting function, for narrow
// (char) and wide (char16_t) formats alike: walks the format, reads each
// argument with va_arg by the type its conversion names (Windows widths:
// "l" is 32-bit), and writes the result into a sink.
#include <cstdarg>

#include "crt_format_sink.h"

namespace winplat {

// Formats into sink. Returns false when the format is refused: "%n", an
// unknown conversion, or a format that ends inside a conversion. What was
// formatted before the refusal stays in the sink. args is not consumed.
template <typename CharT>
bool FormatToSink(FormatSink<CharT>* sink, const CharT* format, va_list args);

}  // namespace winplat
