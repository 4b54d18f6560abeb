#pragma once
// LConversionText<C>: the text the runtime library makes of one printf
// conversion for the formatting engines (LFormatEngine.h): crt::snprintf
// for narrow conversions, crt::swprintf for wide ones, into a scratch buffer
// of 260 units, or into a heap block when the result is longer (a huge "%f"
// value, a width over 259), so that nothing is cut. Should that block not be
// had, the first 259 units stand. A conversion the runtime refuses gives "".
#include <cstdint>

#include "winplat/types.h"

// One conversion's argument, read from the argument list as the conversion
// names it.
struct LFormatArgument {
    enum Kind { kInt, kInt64, kDouble, kPointer };
    Kind kind;
    union {
        int i;
        long long ll;
        double d;
        const void* p;
    };
};

template <typename C>
class LConversionText
{
public:
    static constexpr int kScratchSize = 260;

    // spec: "%", the modifiers and the conversion character, NUL-terminated.
    LConversionText(const C* spec, const LFormatArgument& argument);
    ~LConversionText() { delete[] heap_; }
    LConversionText(const LConversionText&) = delete;
    LConversionText& operator=(const LConversionText&) = delete;

    const C* GetText() const { return text_; }
    uint64_t GetLength() const { return length_; }

private:
    C scratch_[kScratchSize];
    C* heap_ = nullptr;
    const C* text_ = scratch_;
    uint64_t length_ = 0;
};

extern template class LConversionText<char>;
extern template class LConversionText<WCHAR>;
