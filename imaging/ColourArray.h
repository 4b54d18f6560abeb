#pragma once
// ColourArray: an owning holder of an array of GDI+ colours made with new[],
// without a count (the caller keeps it), for the gradients' colour lists.
// Not copyable.
#include <cstdint>

#include "foundation/LCheckedAlloc.h"
#include "winplat/gdiplus.h"

class ColourArray
{
public:
    ColourArray() = default;
    ~ColourArray() { Free(); }
    ColourArray(const ColourArray&) = delete;
    ColourArray& operator=(const ColourArray&) = delete;

    // Frees the held array and holds a new one of count opaque black
    // colours; when it cannot be had the holder holds null (never the freed
    // array). Returns whether an array is held.
    bool Allocate(uint64_t count)
    {
        Free();
        colours = LNewArray<Gdiplus::Color>(count);
        return colours != nullptr;
    }
    Gdiplus::Color* Get() const { return colours; }
    // Address of element index; no bounds test.
    Gdiplus::Color* At(uint64_t index) const { return colours + index; }
    // Frees the held array and holds colours (made with new[]).
    void Store(Gdiplus::Color* array)
    {
        if (array == colours)
            return;
        Free();
        colours = array;
    }
    void Free()
    {
        delete[] colours;
        colours = nullptr;
    }

private:
    Gdiplus::Color* colours = nullptr;
};
