#pragma once
// WinAnsiText: a UTF-16 text converted to WinAnsiEncoding bytes through a
// document's reverse map (PdfWinAnsi.h), terminated. A text of up to 259
// units converts into the object's own buffer, a longer one into a heap
// buffer the object owns. Not copyable.
//
// A unit the encoding has no byte for becomes one "?", and so does a
// surrogate pair (one character beyond the BMP), so that the rest of the
// text is kept and measured. A null map or text gives "", and so does a
// long text whose buffer cannot be had.
#include <cstdint>

#include "winplat/types.h"

class WinAnsiText
{
public:
    static constexpr uint64_t kInlineSize = 260;
    // The byte that stands for a character the encoding lacks.
    static constexpr BYTE kReplacement = '?';

    WinAnsiText(const BYTE* map, const WCHAR* text);
    ~WinAnsiText();
    WinAnsiText(const WinAnsiText&) = delete;
    WinAnsiText& operator=(const WinAnsiText&) = delete;

    // The bytes, terminated.
    const char* GetBytes() const { return reinterpret_cast<const char*>(bytes); }
    // Converts text into out[limit]: at most limit - 1 bytes and the
    // terminator (nothing for a limit of 0). Returns the bytes written
    // before the terminator.
    uint64_t Convert(BYTE* out, const WCHAR* text, uint64_t limit) const;

private:
    const BYTE* map;
    BYTE inlineBuffer[kInlineSize] = {};
    BYTE* heapBuffer = nullptr;
    BYTE* bytes = inlineBuffer;
};
