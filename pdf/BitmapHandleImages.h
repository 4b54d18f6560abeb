#pragma once
// GDI bitmap handles for the PDF writer: a bitmap as JPEG bytes through
// GDI+, a bitmap as an LImage through its DIB, and the sizes of bitmaps.
// The bitmaps belong to the caller; nothing here deletes them.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LImage.h"
#include "winplat/gdiplus.h"
#include "winplat/types.h"

// The bitmap encoded as JPEG at quality (GDI+'s EncoderQuality) in a GDI+
// session of the call, through a memory stream: jpeg is sized to the bytes
// and count becomes the number read into it. Any failure (no bitmap, GDI+
// refuses it, the save fails) leaves count as it was.
void EncodeBitmapHandleAsJpeg(HBITMAP bitmap, int32_t quality, LArray<unsigned char>& jpeg, uint64_t& count);

// The bitmap's pixels into target through its DIB (GetDIBits at its own
// depth, a colour table for 8 bits and fewer) and the DIB decoder, which
// makes target top-down Bgr24, or Bgra32 for 32 bits. Progress 0, 0.3, then
// the decoder's within 0.3 to 0.7. kCancelled when the progress says so,
// kFailed when the bitmap cannot be described or read whole, else the
// decoder's result.
LResult DecodeBitmapHandle(LProgress& progress, HBITMAP bitmap, LImage& target);

// The bitmap's width and height (GetObjectW); 0 and 0 when they cannot be
// read.
void GetBitmapHandleSize(HBITMAP bitmap, int32_t* width, int32_t* height);

// The width and height of a GDI+ bitmap, through a temporary bitmap handle
// made over an opaque black background and deleted again. Both outputs stay
// untouched when GDI+ cannot make the handle.
void GetGdiplusBitmapSize(Gdiplus::Bitmap& bitmap, int32_t* width, int32_t* height);
