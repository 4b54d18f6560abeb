#pragma once
// The library's printf engines: FormatStringA for narrow (8-bit) formats and
// FormatStringW for wide (UTF-16) ones. Every printf-style entry point of
// the library (LStringA::AppendFormat, LFormatA, LFixedString::Format,
// LString::Format, ...) is one of them over a sink.
//
// The engine walks the format itself. Literal text and "%s" texts go to the
// sink unchanged; every other conversion is handed alone to the runtime
// library (LConversionText.h), so each number has the digits the Windows
// runtime gives and the PDF's numbers are formatted exactly as the texts
// the system formats without the engine.
//
// Syntax: '%', then modifiers ('.', the digits, 'L', 'l', 'I'; at most 257
// are kept, further ones are read and dropped), then the conversion:
// - 's': the next argument is a text (narrow or wide, as the format); its
//   characters are put unless it is null. Width and precision are ignored.
// - '%': one '%' (modifiers dropped).
// - d i u o x X c C: an int, or a 64-bit integer with the modifiers "ll",
//   "I64" or "I" ("I32" stays 32-bit); "l" is 32-bit, as on Windows.
// - f e E g G: a double ('L' changes nothing).
// - p, S: a pointer (S is a text of the other width, as the runtime reads
//   it).
// - anything else (flags, '*', 'h', 'n', ...): the conversion is put as
//   written and takes no argument. A format that ends inside a conversion
//   ends there; nothing past its NUL is read.
//
// A sink offers Put(unit), PutRun(units, count) and GetCount(); the engine
// returns GetCount() afterwards, or 0 at once for a null format.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "foundation/LConversionText.h"
#include "winplat/types.h"

namespace lformat {

constexpr size_t kSpecSize = 260;
constexpr size_t kMaxModifiers = 257;

// What a conversion's argument is read as; false for a conversion the
// engine does not hand on.
template <typename C>
bool GetArgumentKind(const C* modifiers, size_t count, C conversion, LFormatArgument::Kind& kind)
{
    switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        kind = LFormatArgument::kInt;
        for (size_t i = 0; i < count; ++i) {
            if ((modifiers[i] == 'l' && i + 1 < count && modifiers[i + 1] == 'l') ||
                (modifiers[i] == 'I' && !(i + 2 < count && modifiers[i + 1] == '3' && modifiers[i + 2] == '2')))
                kind = LFormatArgument::kInt64;
        }
        return true;
    case 'c':
    case 'C':
        kind = LFormatArgument::kInt;
        return true;
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        kind = LFormatArgument::kDouble;
        return true;
    case 'p':
    case 'S':
        kind = LFormatArgument::kPointer;
        return true;
    default:
        return false;
    }
}

template <typename C>
bool IsModifier(C c)
{
    return c == '.' || (c >= '0' && c <= '9') || c == 'L' || c == 'l' || c == 'I';
}

template <typename C>
uint64_t TextLength(const C* text)
{
    const C* end = text;
    while (*end)
        ++end;
    return static_cast<uint64_t>(end - text);
}

template <typename C, typename Sink>
uint64_t FormatString(Sink& sink, const C* format, va_list args)
{
    if (!format)
        return 0;
    const C* run = format;  // literal text not yet put
    const C* p = format;
    for (;;) {
        if (*p != '%') {
            if (*p == 0)
                break;
            ++p;
            continue;
        }
        if (p > run)
            sink.PutRun(run, static_cast<uint64_t>(p - run));
        ++p;
        C spec[kSpecSize];
        size_t kept = 1;
        spec[0] = '%';
        for (; IsModifier(*p); ++p) {
            if (kept <= kMaxModifiers)
                spec[kept++] = *p;
        }
        C conversion = *p;
        if (conversion == 0) {
            run = p;
            break;
        }
        run = ++p;
        if (conversion == 's') {
            const C* text = va_arg(args, const C*);
            if (text)
                sink.PutRun(text, TextLength(text));
            continue;
        }
        if (conversion == '%') {
            sink.Put('%');
            continue;
        }
        spec[kept++] = conversion;
        spec[kept] = 0;
        LFormatArgument argument;
        if (!GetArgumentKind(spec + 1, kept - 2, conversion, argument.kind)) {
            sink.PutRun(spec, kept);
            continue;
        }
        switch (argument.kind) {
        case LFormatArgument::kInt:
            argument.i = va_arg(args, int);
            break;
        case LFormatArgument::kInt64:
            argument.ll = va_arg(args, long long);
            break;
        case LFormatArgument::kDouble:
            argument.d = va_arg(args, double);
            break;
        case LFormatArgument::kPointer:
            argument.p = va_arg(args, const void*);
            break;
        }
        LConversionText<C> text(spec, argument);
        sink.PutRun(text.GetText(), text.GetLength());
    }
    if (p > run)
        sink.PutRun(run, static_cast<uint64_t>(p - run));
    return sink.GetCount();
}

}  // namespace lformat

// Formats a narrow format and its arguments into sink.
template <typename Sink>
uint64_t FormatStringA(Sink& sink, const char* format, va_list args)
{
    return lformat::FormatString<char>(sink, format, args);
}

// Formats a wide format and its arguments into sink.
template <typename Sink>
uint64_t FormatStringW(Sink& sink, const WCHAR* format, va_list args)
{
    return lformat::FormatString<WCHAR>(sink, format, args);
}
