// WinAnsiText: UTF-16 to WinAnsiEncoding bytes.
#include "pdf/WinAnsiText.h"

#include <new>

#include "foundation/LStrFunctions.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

WinAnsiText::WinAnsiText(const BYTE* map, const WCHAR* text) : map(map)
{
    if (!map || !text)
        return;
    // size counts the terminator, so a text of 259 units (size 260) still converts into the inline
    // buffer.
    uint64_t size = LStrLenW(text) + 1;
    if (size > kInlineSize) {
        heapBuffer = new (std::nothrow) BYTE[size];
        // On failure bytes still names the zeroed inline buffer, so GetBytes answers an empty
        // text.
        if (!heapBuffer)
            return;
        bytes = heapBuffer;
        Convert(heapBuffer, text, size);
    } else {
        Convert(inlineBuffer, text, kInlineSize);
    }
}

WinAnsiText::~WinAnsiText() { delete[] heapBuffer; }

uint64_t WinAnsiText::Convert(BYTE* out, const WCHAR* text, uint64_t limit) const
{
    if (limit == 0)
        return 0;
    uint64_t i = 0;
    // i + 1 < limit keeps one place for the terminator written after the loop.
    for (; *text && i + 1 < limit; ++text) {
        // The map is indexed by the raw UTF-16 unit; a byte of 0 marks a unit without one.
        BYTE b = map[*text];
        if (b == 0) {
            b = kReplacement;
            // A pair of surrogates is one character: one replacement.
            if (IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]))
                ++text;
        }
        out[i++] = b;
    }
    out[i] = 0;
    return i;
}
