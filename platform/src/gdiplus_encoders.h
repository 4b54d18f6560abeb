#pragma once
// The image encoders behind Save: one function per format, each writing the
// whole file sequentially into the stream through its own adapter.
//
// Contract of every encoder: the stream is written from its current
// position and never read, sought or kept; the caller holds a reference for
// the call. Ok; OutOfMemory; Win32Error when the stream refuses a write
// (what was written stays); GenericError when the codec library fails.
#include "gdiplus_bitmap_object.h"
#include "winplat/stream.h"

namespace winplat {
namespace gdiplus {

struct EncodeSettings {
    ULONG quality = 75;  // JPEG, 0 to 100
};

typedef Gdiplus::Status (*EncodeFunction)(const BitmapObject& bitmap, IStream* stream,
                                          const EncodeSettings& settings);

// Baseline JFIF, 4:2:0, the density in dots per inch; alpha is dropped.
Gdiplus::Status EncodeJpeg(const BitmapObject& bitmap, IStream* stream, const EncodeSettings& settings);
// One LZW-compressed RGB (RGBA for formats with alpha) image in strips,
// resolution in inches.
Gdiplus::Status EncodeTiff(const BitmapObject& bitmap, IStream* stream, const EncodeSettings& settings);
// 8-bit RGB (RGBA for formats with alpha), resolution in pHYs.
Gdiplus::Status EncodePng(const BitmapObject& bitmap, IStream* stream, const EncodeSettings& settings);

// What Save needs of an encoder of the list: its function (null for an
// encoder listed but not offered) and whether it takes EncoderQuality.
struct EncoderUse {
    EncodeFunction encode;
    bool takesQuality;
};
// The encoder a CLSID names; null when it names none.
const EncoderUse* FindEncoder(const CLSID& clsid);

// Writes every byte, in as many calls as the stream's ULONG counts need;
// false at the first write the stream refuses or cuts short.
bool WriteToStream(IStream* stream, const void* data, size_t size);

}  // namespace gdiplus
}  // namespace winplat
