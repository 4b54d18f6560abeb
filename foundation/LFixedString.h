#pragma once
// LFixedString: a wide text of at most 259 characters in a fixed buffer of
// 260, empty when made; status texts and generated file names.
#include <cstdint>

#include "winplat/types.h"

class LFixedString
{
public:
    static constexpr uint64_t kCapacity = 260;

    LFixedString() { text_[0] = 0; }

    const WCHAR* GetText() const { return text_; }
    // The buffer of kCapacity characters, for a caller that fills it itself.
    WCHAR* GetBuffer() { return text_; }

    // Replaces the text by the wide engine's result (LFormatEngine.h), cut to
    // 259 characters; returns the characters kept. A null format leaves ""
    // and returns 0.
    uint64_t Format(const WCHAR* format, ...);

private:
    WCHAR text_[kCapacity];
};
