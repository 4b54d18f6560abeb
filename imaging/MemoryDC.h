#pragma once
// MemoryDC: an off-screen canvas of its parent's size, copied onto the
// parent by Flush. Owns its DC and bitmap; the parent must outlive it.
#include <cstdint>

#include "imaging/LCanvas.h"

class MemoryDC : public LCanvas
{
public:
    MemoryDC() = default;
    ~MemoryDC() override { Release(); }

    // A DC compatible with the parent's, with the parent's canvas state and
    // a bitmap of the parent's size; what was made before is released first.
    // Returns SetBkMode's result (0 when there is no DC).
    int32_t Create(LCanvas& parent);
    // Copies the drawing onto the parent at its bounds' origin, then
    // Release. Nothing without Create.
    void Flush();
    // Frees the DC and the bitmap.
    void Release();

private:
    LCanvas* parent = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};
