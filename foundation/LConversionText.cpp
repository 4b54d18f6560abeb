#include "foundation/LConversionText.h"

#include "foundation/LCheckedAlloc.h"
#include "winplat/crt.h"

namespace {

// Calls use with the argument as its kind names it.
template <typename Use>
int WithArgument(const LFormatArgument& a, Use use)
{
    switch (a.kind) {
    case LFormatArgument::kInt:
        return use(a.i);
    case LFormatArgument::kInt64:
        return use(a.ll);
    case LFormatArgument::kDouble:
        return use(a.d);
    case LFormatArgument::kPointer:
        return use(a.p);
    }
    return -1;
}

// The runtime's bounded formatting of one argument: the C99 form for narrow
// text (the whole length back), the ISO wide form (-1 when cut) for wide.
int FormatArgument(char* buffer, size_t size, const char* spec, const LFormatArgument& a)
{
    return WithArgument(a, [&](auto value) { return crt::snprintf(buffer, size, spec, value); });
}

int FormatArgument(WCHAR* buffer, size_t size, const WCHAR* spec, const LFormatArgument& a)
{
    return WithArgument(a, [&](auto value) { return crt::swprintf(buffer, size, spec, value); });
}

// The length of the whole result, -1 when the runtime refuses it.
int MeasureArgument(const char* spec, const LFormatArgument& a)
{
    return WithArgument(a, [&](auto value) { return crt::snprintf(nullptr, 0, spec, value); });
}

int MeasureArgument(const WCHAR* spec, const LFormatArgument& a)
{
    return WithArgument(a, [&](auto value) { return crt::_snwprintf(nullptr, 0, spec, value); });
}

template <typename C>
uint64_t LengthOf(const C* text)
{
    uint64_t length = 0;
    while (text[length])
        ++length;
    return length;
}

}  // namespace

template <typename C>
LConversionText<C>::LConversionText(const C* spec, const LFormatArgument& argument)
{
    scratch_[0] = 0;
    int length = FormatArgument(scratch_, kScratchSize, spec, argument);
    if (length >= 0 && length < kScratchSize) {
        length_ = static_cast<uint64_t>(length);
        return;
    }
    int whole = MeasureArgument(spec, argument);
    if (whole < 0) {
        // Refused: only what came before the refusal was written, if anything.
        scratch_[0] = 0;
        return;
    }
    heap_ = LNewArray<C>(static_cast<uint64_t>(whole) + 1);
    if (heap_ && FormatArgument(heap_, static_cast<size_t>(whole) + 1, spec, argument) == whole) {
        text_ = heap_;
        length_ = static_cast<uint64_t>(whole);
        return;
    }
    // Cut to the scratch buffer, which the runtime terminated.
    length_ = LengthOf(scratch_);
}

template class LConversionText<char>;
template class LConversionText<WCHAR>;
