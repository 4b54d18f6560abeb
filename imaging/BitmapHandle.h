#pragma once
// BitmapHandle: one GDI bitmap (owned; deleted by the destructor and when
// another is loaded), loadable from the module's bitmap resources
// (LGetModuleInstance) with its alpha made ready for AlphaBlend, drawn with
// AlphaBlend, and saved as a BMP or JPEG file.
//
// Failures are results only: a bitmap that does not load leaves the holder
// empty; a file that cannot be written answers false (what was written of
// it stays).
#include <cstdint>

#include "winplat/gdi.h"
#include "winplat/types.h"

class BitmapHandle
{
public:
    BitmapHandle() = default;
    virtual ~BitmapHandle();
    BitmapHandle(const BitmapHandle&) = delete;
    BitmapHandle& operator=(const BitmapHandle&) = delete;

    bool IsValid() const { return handle != nullptr; }
    HBITMAP GetHandle() const { return handle; }
    // The bitmap's width and height (GetObjectW's BITMAP); zeros and false
    // without a bitmap or when GDI refuses it.
    bool GetSize(int32_t* width, int32_t* height) const;

    // Deletes a held bitmap, loads the resource as a DIB section and
    // prepares its alpha; false when it does not load.
    bool LoadFromResource(const WCHAR* name);
    bool LoadFromResource(int32_t id);  // the id's low 16 bits
    // 32 bits: each pixel premultiplied by its alpha. 8 bits: colours with
    // alpha 255, palette grey (192, 192, 192) fully transparent black; the
    // result is 32 bits. Other depths stay as they are, and so does a
    // bitmap whose pixels find no memory to be read into.
    void PrepareAlpha();

    // AlphaBlend (source over, per-pixel alpha) at the bitmap's own size or
    // stretched; nothing without a bitmap.
    void DrawAlpha(HDC target, int32_t x, int32_t y) const;
    void DrawAlphaStretched(HDC target, int32_t x, int32_t y, int32_t width, int32_t height) const;

    // A BMP file of the bitmap's pixels: 16, 24 and 32 bits as they are,
    // 8 bits and fewer as 24 bits (a BMP without a colour table can hold no
    // indexes). False without a bitmap or memory for its pixels (nothing
    // written), when the file cannot be created or a write comes up short.
    bool SaveAsBmp(const WCHAR* path) const;
    // A JPEG file at the quality (0 to 100) through GDI+; false without a
    // bitmap (nothing written) or when the save fails.
    bool SaveAsJpeg(const WCHAR* path, int32_t quality) const;

protected:
    // Deletes the held bitmap and holds this one instead.
    void Replace(HBITMAP bitmap);

    HBITMAP handle = nullptr;
};
