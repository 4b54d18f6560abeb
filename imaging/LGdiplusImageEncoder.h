#pragma once
// Encoding an LImage through GDI+: a GDI+ Bitmap laid over the image's own
// pixels (no copy) and saved with an encoder of an LGdiplusSession. GDI+
// must be running (an LGdiplusSession in the caller's frame).
//
// Results: kDone; kCancelled when the progress says so after the Bitmap was
// made; kFailed for an image that is not valid, a pixel format GDI+ is not
// given (Rgb555, Rgba32, Packed4, Channel8), a stride beyond 32 bits, a
// reserved value other than 0, and any GDI+ failure (an all-zero encoder
// identifier, GDI+ not running, a stream that refuses a write). A failed
// encode leaves what was written in the stream.
#include <cstdint>

#include "foundation/LOwner.h"
#include "foundation/LProgress.h"
#include "foundation/LResult.h"
#include "imaging/LGdiplusSaveData.h"
#include "imaging/LImage.h"
#include "imaging/LJpegSaveData.h"
#include "winplat/gdiplus.h"

class LGdiplusSession;

// A new Bitmap over the image's pixels, top row first (a bottom-up image is
// handed over from its last memory row with a negative stride), at the
// image's resolution when both are set (pixels per metre x 0.0254 dpi). The
// image must stay intact and alive until the Bitmap is deleted. On any
// result but kDone the Bitmap is deleted and bitmap set to null.
void CreateGdiplusBitmap(LResult& result, LProgress& progress, const LImage& image, Gdiplus::Bitmap*& bitmap,
                         int32_t reserved);
// CreateGdiplusBitmap, the Bitmap handed to the owner on kDone (the owner
// deletes one it held before).
void MakeGdiplusBitmap(LResult& result, LProgress& progress, const LImage& image,
                       LOwner<Gdiplus::Bitmap>& bitmap, int32_t reserved);
// Saves the request's image into its stream with its encoder and
// parameters, holding a reference to the stream for the call; progress 1.0
// when done. Sets no status text.
void EncodeImageWithGdiplus(LResult& result, LProgress& progress, const LGdiplusSaveData& data);
// JPEG at the request's quality (not clamped: GDI+ refuses one outside
// 0..100) with the session's JPEG encoder, after the status text "Encoding
// JPEG image".
void EncodeJpegImageInSession(LResult& result, LProgress& progress, const LJpegSaveData& data,
                              const LGdiplusSession& session);
// The same in a GDI+ session of its own.
void EncodeJpegImage(LResult& result, LProgress& progress, const LJpegSaveData& data);

// block as one EncoderQuality parameter: one Long value at quality, which
// the caller keeps alive while the block is used.
void FillJpegQualityParameters(Gdiplus::EncoderParameters& block, void* quality);
// A block of one EncoderQuality parameter (one Long value at quality, which
// the caller keeps alive while the block is used); null when it cannot be
// had. Owned through an LOwner.
Gdiplus::EncoderParameters* MakeJpegQualityParameters(int32_t* quality);
