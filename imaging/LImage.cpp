/*
 * Keeps an image's header and its store in step: SetFormat reuses or reallocates a heap store by
 * the header's byte size, SetFormatWithStorage adopts the caller's store, and Reset empties both.
 */
#include "imaging/LImage.h"

#include <new>

#include "imaging/LHeapImageStorage.h"

LImage::LImage(const LImageFormat& format) { SetFormat(format); }

LImage::LImage(const LImageFormat& format, LImageStorage* storage) { SetFormatWithStorage(format, storage); }

void LImage::SetFormat(const LImageFormat& format)
{
    header = format;
    if (!header.FitsUInt32()) {
        storage.Clear();
        return;
    }
    if (!header.IsValid()) {
        Reset();
        return;
    }
    uint64_t size = header.GetByteSize();
    // Example: a held 1000-byte heap store serves sizes from 500 to 1000, so a 400-byte layout
    // gets a new store.
    if (storage.IsSet() && storage.Get()->CanReuse(LImageStorage::kHeap, size))
        return;
    // The old store goes first, so that both blocks are never held at once.
    storage.Clear();
    storage.Reset(new (std::nothrow) LHeapImageStorage(size));
    if (storage.IsNull() || !storage.Get()->GetData())
        Reset();
}

void LImage::SetFormatWithStorage(const LImageFormat& format, LImageStorage* given)
{
    header = format;
    // The given store is owned from here on, so a failed check below deletes it through Reset.
    storage.Reset(given);
    if (!given || !given->GetData() || !header.IsValid())
        Reset();
}

void LImage::Reset()
{
    header.Clear();
    storage.Clear();
}

void LImage::SetResolution(int32_t resolutionX, int32_t resolutionY)
{
    header.resolutionX = resolutionX;
    header.resolutionY = resolutionY;
}

unsigned char* LImage::GetLastRowPointer()
{
    unsigned char* pixels = GetPixels();
    if (!pixels || header.height <= 0)
        return nullptr;
    return pixels + static_cast<int64_t>(header.height - 1) * header.stride;
}
