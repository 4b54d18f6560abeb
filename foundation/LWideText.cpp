/*
 * Converts UTF-8 text to UTF-16 once, at construction. It goes into the inline array of 260 units
 * or a heap array of byte count plus one units, and text_ points at whichever holds it.
 */
#include "foundation/LWideText.h"

#include <climits>
#include <cstring>

#include "foundation/LCheckedAlloc.h"
#include "foundation/LTextConvert.h"

LWideText::LWideText(const char* source)
{
    Convert(source, strlen(source));
}

LWideText::LWideText(const LStringA& source)
{
    Convert(source.GetText(), source.GetLength());
}

LWideText::~LWideText()
{
    delete[] heap_;
}

void LWideText::Convert(const char* source, uint64_t length)
{
    inline_[0] = 0;
    // A byte gives at most one UTF-16 unit.
    if (length + 1 <= kInlineSize) {
        LUtf8ToWide(inline_, source, kInlineSize);
        return;
    }
    // The size must fit an int; otherwise the text stays empty.
    if (length >= INT_MAX)
        return;
    int size = static_cast<int>(length + 1);
    heap_ = LNewArray<WCHAR>(static_cast<uint64_t>(size));
    if (!heap_)
        return;
    LUtf8ToWide(heap_, source, size);
    text_ = heap_;
}
