#pragma once
// PdfJoinedText: a short text (an image's dictionary, its placement piece,
// its name, a resource entry) joined from texts and integers in a buffer of
// its own, each integer as "%d" or "%.Nd" writes it, without the
// formatting engine: a page may place thousands of images, and parsing a
// format for each costs more than joining its parts.
//
// A text that would not fit is not cut: the join is marked incomplete and
// the caller formats the text with the engine instead.
#include <cstddef>
#include <cstdint>

class PdfJoinedText
{
public:
    static constexpr size_t kCapacity = 512;

    PdfJoinedText() { text_[0] = 0; }

    // Appends text (NUL-terminated).
    PdfJoinedText& Add(const char* text);
    // Appends value's decimal digits, a '-' before them when negative, with
    // leading zeros up to `digits` digits ("%.6d" for 6; 1 for "%d").
    PdfJoinedText& AddInteger(int64_t value, int digits = 1);

    // Whether every part fitted (the text then holds all of them).
    bool IsComplete() const { return complete_; }
    const char* GetText() const { return text_; }
    size_t GetLength() const { return length_; }

private:
    char text_[kCapacity];
    size_t length_ = 0;
    bool complete_ = true;
};
