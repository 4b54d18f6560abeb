#pragma once
// The DIB writer: a BITMAPINFOHEADER directly followed by the pixel rows,
// bottom row of the picture first, written at the stream's position. No
// colour table and no masks: 24- or 32-bit BI_RGB rows of blue, green, red
// (and alpha), each padded with zero bytes to a multiple of 4.
//
// biSizeImage is written as 0 and patched to the row bytes written at the
// end; biXPelsPerMeter and biYPelsPerMeter are the image's resolution.
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LDibSaveData.h"
#include "winplat/gdi_records.h"

// Sets biPlanes 1, biSize 40, biClrUsed 0 when biBitCount > 8 and
// biClrImportant = biClrUsed, then writes the eleven fields in order.
// kFailed when a write fails.
LResult WriteBitmapInfoHeader(const LDibSaveData& data, BITMAPINFOHEADER& header);
// Status text "Encoding DIB image"; progress from 0.2 to 1.0 as the rows go,
// the progress asked after each row. kFailed, with nothing written, for an
// output format other than Bgra32 and Bgr24 and for an image without pixels
// (or too large for the iterators); kFailed when a write fails part-way,
// kCancelled when the progress says so, leaving what was written.
void EncodeDibImage(LResult& result, LProgress& progress, LDibSaveData& data);
