#pragma once
// LImage: an image header (LImageFormat) with the pixel store it owns.
//
// After every public operation the image either owns a store whose data
// pointer is non-null, or holds no store and has the empty header, except
// after a layout too large to store (GetRawByteSize not below 0xFFFFFFFF),
// which keeps the header it was given without a store. A header that is not
// valid (a size or stride of 0 or below) never gets a store. Callers test
// IsValid after construction and treat an invalid image as a failure.
//
// Pixels are reached through the iterators (LPixelIterator.h); iterators and
// row pointers must not outlive the image or a re-format of it.
#include <cstdint>

#include "foundation/LOwner.h"
#include "foundation/LResult.h"
#include "imaging/LImageFormat.h"
#include "imaging/LImageStorage.h"
#include "imaging/LPixelColour.h"

class LProgress;

class LImage
{
public:
    // The empty header and no store.
    LImage() = default;
    // SetFormat(format); the pixels are not initialised.
    explicit LImage(const LImageFormat& format);
    // SetFormatWithStorage(format, storage).
    LImage(const LImageFormat& format, LImageStorage* storage);
    LImage(const LImage&) = delete;
    LImage& operator=(const LImage&) = delete;

    // Takes the header. A header that is not valid resets the image; one too
    // large to store drops the store and keeps the header. Otherwise a held
    // heap store that can serve the new byte size stays (its contents
    // untouched), else a new heap store replaces it; when that store gets no
    // memory the image is reset.
    void SetFormat(const LImageFormat& format);
    // Takes the header and the store (the caller guarantees that it holds
    // height x stride bytes); the current store is deleted. A missing store,
    // one without data, or a header that is not valid resets the image (the
    // given store is deleted).
    void SetFormatWithStorage(const LImageFormat& format, LImageStorage* storage);
    // The empty header; the store deleted.
    void Reset();
    // The resolution in pixels per metre (0 = not set); the layout stays.
    void SetResolution(int32_t resolutionX, int32_t resolutionY);

    // The header. It is read-only: a layout changes only through SetFormat,
    // so that the store always holds what the header describes.
    const LImageFormat& GetFormat() const { return header; }
    // The first pixel byte (memory row 0); null without a store.
    unsigned char* GetPixels() { return storage.IsSet() ? storage.Get()->GetData() : nullptr; }
    const unsigned char* GetPixels() const { return storage.IsSet() ? storage.Get()->GetData() : nullptr; }
    LImageStorage* GetStorage() { return storage.Get(); }
    const LImageStorage* GetStorage() const { return storage.Get(); }
    // The last memory row; null without a store.
    unsigned char* GetLastRowPointer();
    bool IsValid() const { return storage.IsSet() && header.IsValid(); }

    // Every pixel set to colour: the picture's top row through a write
    // iterator, then copied row by row in picture order, the progress asked
    // before each row. kDone (nothing to do) for an image that is not valid;
    // kCancelled when the progress says so; kFailed for an image too large
    // for the iterators (LImageFormat::FitsInt32), which is left untouched.
    void Fill(LResult& result, LProgress& progress, const LPixelColour& colour);
    // The same with a null progress, the result discarded.
    void Fill(const LPixelColour& colour);
    // Copies source's pixels here when both are valid, have the same format
    // and size and do not share a store; otherwise nothing happens. Rows are
    // matched in picture order, so the row orders may differ.
    void CopyPixels(const LImage& source);

private:
    LImageFormat header;
    LOwner<LImageStorage> storage;
};
