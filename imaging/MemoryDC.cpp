// MemoryDC: an off-screen copy of a canvas, flushed onto it.
#include "imaging/MemoryDC.h"

#include "winplat/gdi.h"

int32_t MemoryDC::Create(LCanvas& parent)
{
    Release();
    this->parent = &parent;
    // The DC and the bitmap are made compatible with the parent's DC, so
    // the drawing has the parent's colour format.
    hdc = CreateCompatibleDC(parent.hdc);
    reserved = parent.reserved;
    bounds = parent.bounds;
    bitmap = CreateCompatibleBitmap(parent.hdc, bounds.right, bounds.bottom);
    if (hdc && bitmap)
        previousBitmap = SelectObject(hdc, bitmap);
    return hdc ? SetBkMode(hdc, TRANSPARENT) : 0;
}

void MemoryDC::Flush()
{
    if (hdc && bitmap && parent)
        BitBlt(parent->hdc, parent->bounds.left, parent->bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, hdc, parent->bounds.left, parent->bounds.top, SRCCOPY);
    Release();
}

void MemoryDC::Release()
{
    if (hdc) {
        if (previousBitmap)
            SelectObject(hdc, previousBitmap);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        DeleteDC(hdc);
        hdc = nullptr;
        previousBitmap = nullptr;
    }
    if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
}
