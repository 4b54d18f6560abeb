#pragma once
// LUtf8Text: the UTF-8 form of a wide text for as long as the holder lives,
// for handing a name or path to a call that takes UTF-8. A source of n
// UTF-16 units is converted into the inline buffer when 6n < 260, otherwise
// into a heap block of 6n + 1 bytes, freed with the holder; either holds the
// whole text. Should the block not be had, the text is "". Not copyable.
#include <cstdint>

#include "foundation/LString.h"
#include "winplat/types.h"

class LUtf8Text
{
public:
    // source: NUL-terminated, not null.
    explicit LUtf8Text(const WCHAR* source);
    explicit LUtf8Text(const LString& source);
    ~LUtf8Text();
    LUtf8Text(const LUtf8Text&) = delete;
    LUtf8Text& operator=(const LUtf8Text&) = delete;

    // The converted text, never null.
    const char* GetText() const { return text_; }
    // Whether the text needed the heap block.
    bool IsOnHeap() const { return heap_ != nullptr; }

private:
    void Convert(const WCHAR* source, uint64_t length);

    static constexpr int kInlineSize = 260;
    const char* text_ = inline_;
    char inline_[kInlineSize];
    char* heap_ = nullptr;
};
