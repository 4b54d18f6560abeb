/*
 * Converts a wide text to UTF-8 once, at construction. It goes into the inline array or a heap
 * array of 6 bytes per unit plus one, and text_ points at whichever holds it.
 */
#include "foundation/LUtf8Text.h"

#include <climits>

#include "foundation/LCheckedAlloc.h"
#include "foundation/LTextConvert.h"
#include "winplat/crt.h"

LUtf8Text::LUtf8Text(const WCHAR* source)
{
    Convert(source, crt::wcslen(source));
}

LUtf8Text::LUtf8Text(const LString& source)
{
    Convert(source.GetText(), source.GetLength());
}

LUtf8Text::~LUtf8Text()
{
    delete[] heap_;
}

void LUtf8Text::Convert(const WCHAR* source, uint64_t length)
{
    inline_[0] = 0;
    // A UTF-16 unit takes at most 3 bytes: 6 per unit is room to spare.
    if (length < kInlineSize && 6 * length < kInlineSize) {
        WideToUtf8(inline_, source, kInlineSize);
        return;
    }
    // Beyond this the int size would overflow, and the text stays empty.
    if (length > (INT_MAX - 1) / 6)
        return;
    int size = static_cast<int>(6 * length + 1);
    heap_ = LNewArray<char>(static_cast<uint64_t>(size));
    if (!heap_)
        return;
    WideToUtf8(heap_, source, size);
    text_ = heap_;
}
