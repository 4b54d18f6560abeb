#pragma once
// The DIB decoder's working state, shared by its uncompressed and
// run-length parts (LDibDecoder.cpp, LDibDecoder_rle.cpp).
#include <cstdint>
#include <cstring>

#include "foundation/LMemoryReadStream.h"
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LColourChannelMask.h"
#include "imaging/LDibHeader.h"
#include "imaging/LImage.h"
#include "imaging/LPixelColour.h"

// Bytes of one source row: bitCount x width bits in whole bytes, rounded up
// to a multiple of 4.
uint64_t LDibRowBytes(uint32_t bitCount, int32_t width);

struct LDibDecoderState {
    int32_t width = 0;
    int32_t height = 0;  // absolute
    bool topDown = false;
    LImage* target = nullptr;  // top-down, Bgr24 or Bgra32, width x height
    LColourChannelMask red, green, blue, alpha;
    LPixelColour table[LDibHeader::kMaxColours] = {};
    double reported = 0;  // the last fraction reported

    // Stores colour at pixel x of the stream's row-th row (0 <= x < width,
    // 0 <= row < height).
    void WritePixel(int32_t x, int32_t row, const LPixelColour& colour)
    {
        const LImageFormat& f = target->GetFormat();
        const int32_t targetRow = topDown ? row : height - 1 - row;
        const int32_t size = f.GetPixelFormat() == LPixelFormat::Bgra32 ? 4 : 3;
        unsigned char* p = target->GetPixels() + targetRow * f.GetStride() + int64_t(x) * size;
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
        if (size == 4)
            p[3] = colour.alpha;
    }

    // After `done` of the rows: asks for cancellation and reports done /
    // height once it grew by 1% since the last report.
    LResult ReportRow(LProgress& progress, int32_t done)
    {
        const double fraction = double(done) / double(height);
        if (fraction - reported < 0.01)
            return LResult::kDone;
        if (progress.IsCancelled())
            return LResult::kCancelled;
        progress.SetProgress(fraction);
        reported = fraction;
        return LResult::kDone;
    }
};

// BI_RLE8 and BI_RLE4 pixel codes into the (bottom-up) target.
LResult DecodeDibRunLengths(LProgress& progress, LMemoryReadStream& stream, const LDibHeader& header,
                            LDibDecoderState& state);
