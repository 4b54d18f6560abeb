// LDrawText: DrawTextW with an aligned copy of the text where the system
// needs one.
#include "imaging/LDrawText.h"

#include <cstdint>
#include <new>

#include "foundation/LWindowsVersion.h"
#include "winplat/gdi.h"
#include "winplat/gdi_text.h"

namespace {

// Characters of the stack copy, the terminator included.
constexpr uint64_t kStackCopy = 260;

// -1: not yet asked. Concurrent first calls compute the same value.
int olderThanVista = -1;

uint64_t Length(const WCHAR* text)
{
    uint64_t length = 0;
    while (text[length])
        ++length;
    return length;
}

}  // namespace

int32_t LDrawText(HDC hdc, const WCHAR* text, int32_t count, RECT* rect, UINT format)
{
    if (olderThanVista < 0)
        olderThanVista = LIsWindowsVistaOrLater() ? 0 : 1;
    if (olderThanVista == 0 || !text || (reinterpret_cast<uintptr_t>(text) & 1) == 0)
        return DrawTextW(hdc, text, count, rect, format);

    // The copy holds the whole text up to its terminator; count still says
    // how much of it is drawn.
    uint64_t length = Length(text);
    if (length < kStackCopy) {
        WCHAR copy[kStackCopy];
        for (uint64_t i = 0; i <= length; ++i)
            copy[i] = text[i];
        return DrawTextW(hdc, copy, count, rect, format);
    }
    WCHAR* block = new (std::nothrow) WCHAR[length + 4];
    if (!block)
        return 0;
    WCHAR* aligned = reinterpret_cast<WCHAR*>((reinterpret_cast<uintptr_t>(block) + 3) & ~static_cast<uintptr_t>(3));
    for (uint64_t i = 0; i <= length; ++i)
        aligned[i] = text[i];
    int32_t result = DrawTextW(hdc, aligned, count, rect, format);
    delete[] block;
    return result;
}
