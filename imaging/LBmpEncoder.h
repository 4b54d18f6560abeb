#pragma once
// The BMP writer: a complete BMP file written field by field into a newly
// created file stream (the file starts at position 0):
//
//   0   "BM"
//   2   file size (the position after the last row, patched at the end)
//   6   0 (the two reserved words)
//   10  offset of the rows, 54 (patched at the end)
//   14  BITMAPINFOHEADER and the rows, as the DIB writer writes them
//
// 24-bit output blends each pixel that is not opaque over the settings'
// background, c = (c x a + background x (255 - a)) >> 8; 32-bit output
// writes every pixel opaque. An image already in the output format is
// written as it is (a Bgra32 image keeps its alpha, and its resolution);
// a converted image carries no resolution.
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LBmpSaveData.h"

// "BM" and three zero uint32 at the stream's position; kFailed when a write
// fails.
LResult WriteBmpFileHeader(const LBmpSaveData& data);
// Status text "Encoding BMP image". kFailed, with nothing written, for an
// image without pixels; kFailed after the file header for a settings pixel
// format other than 0 and 1 and when the converted image cannot be had;
// otherwise the DIB writer's result, then kFailed when the patch fails.
void EncodeBmpImage(LResult& result, LProgress& progress, const LBmpSaveData& data);
