#pragma once
// The DIB decoder: a Windows device-independent bitmap (header, colour
// table, pixel rows, as GetDIBits or a BMP file after its 14-byte file
// header hold them) into a top-down LImage, Bgra32 for 32-bit sources and
// Bgr24 for all others.
//
// Sources: 1, 4 and 8 bits with a colour table; BI_RLE8 and BI_RLE4
// bottom-up without delta escapes; 16 bits (5-5-5, or masks with
// BI_BITFIELDS); 24 bits; 32 bits (BI_RGB, or masks with BI_BITFIELDS).
// A 32-bit image whose alpha bytes are all 0 becomes opaque; one with any
// alpha keeps every alpha value as read.
//
// Every field, count, mask and row is checked against the bytes the stream
// holds before anything is allocated or read: a header, table or pixel data
// that ends early, a width below 1, a height of 0 or INT32_MIN, and an image
// past the iterators' reach (LImageFormat::FitsInt32) fail. On failure the
// target may already be re-formatted and partly written.
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LDibHeader.h"
#include "imaging/LDibLoadData.h"

// Status text "Decoding DIB image"; result kDone, kCancelled (asked at each
// progress point) or kFailed. On success data.bitCount is the source's bits
// per pixel and the target carries the header's resolution.
void DecodeDibImage(LResult& result, LProgress& progress, LDibLoadData& data);

// Reads the header at the stream's position into header and leaves the
// stream after it (and after the three masks that follow a 40-byte
// BI_BITFIELDS header). clrUsed 0 with 8 bits or fewer becomes 2^bitCount.
// kFailed for a stream that ends inside a field it reads, and for a header
// size other than 12 that is below 40.
LResult ReadDibHeader(LDibLoadData& data, LResult& result, LDibHeader& header);
