#pragma once
// LWideText: the UTF-16 form of a UTF-8 text for as long as the holder
// lives. A source of n bytes is converted into the inline buffer of 260
// characters when n + 1 <= 260, otherwise into a heap block of n + 1
// characters, freed with the holder; either holds the whole text. Should the
// block not be had, the text is "". Not copyable.
#include <cstdint>

#include "foundation/LStringA.h"
#include "winplat/types.h"

class LWideText
{
public:
    // source: NUL-terminated, not null.
    explicit LWideText(const char* source);
    explicit LWideText(const LStringA& source);
    ~LWideText();
    LWideText(const LWideText&) = delete;
    LWideText& operator=(const LWideText&) = delete;

    // The converted text, never null.
    const WCHAR* GetText() const { return text_; }
    // Whether the text needed the heap block.
    bool IsOnHeap() const { return heap_ != nullptr; }

private:
    void Convert(const char* source, uint64_t length);

    static constexpr int kInlineSize = 260;
    const WCHAR* text_ = inline_;
    WCHAR inline_[kInlineSize];
    WCHAR* heap_ = nullptr;
};
