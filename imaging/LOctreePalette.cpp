/*
 * Each Replace clears the old entries and the count first, so a request for zero entries, or one
 * that fails, leaves an empty palette.
 */
#include "imaging/LOctreePalette.h"

#include <new>

#include "foundation/LCheckedAlloc.h"

bool LOctreePalette::Replace(uint64_t count)
{
    delete[] entries_;
    entries_ = nullptr;
    count_ = 0;
    if (count == 0)
        return true;
    entries_ = LNewArray<LOctreePaletteEntry>(count);
    if (!entries_)
        return false;
    for (uint64_t i = 0; i < count; ++i)
        entries_[i] = LOctreePaletteEntry{0, 0, 0};
    count_ = count;
    return true;
}
