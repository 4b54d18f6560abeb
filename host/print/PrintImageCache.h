#pragma once
// The decoded image files of one job. Every operation that names a file
// (an image, a pattern brush) shares one decoded copy of it, made the first
// time the job names it and kept for the rest of the job, across its pages
// and across the check of the whole file and the reading of it page by
// page. The same file is the same device and inode, with the same size and
// change time: a file changed in between is decoded again.
//
// The pixels held decoded are bounded: an image that would bring them past
// the limit first lets go of the images no page holds any longer; when the
// images still held leave no room for it, it is refused with an error that
// names it.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/unidrv/UnidrvImage.h"

// The decoded pixels a job may hold at once (256 Mi): four images of the
// largest size, far more than the pages of any real job show together.
constexpr uint64_t kPrintJobLargestImagePixels = uint64_t(1) << 28;

class PrintImageCache
{
public:
    explicit PrintImageCache(uint64_t largestPixels = kPrintJobLargestImagePixels);
    PrintImageCache(const PrintImageCache&) = delete;
    PrintImageCache& operator=(const PrintImageCache&) = delete;

    // The image of the file at path (a host path). False with *error naming
    // the file when it cannot be read, is not an image, or finds no room.
    bool Read(const std::string& path, UnidrvImageRef* image, std::string* error);
    // The image of the file at path with its colour channels multiplied by
    // its alpha (a 32-bit image with alpha), as AlphaBlend takes per-pixel
    // alpha; made once per file, held and bounded as the images are.
    bool ReadPremultiplied(const std::string& path, UnidrvImageRef* image, std::string* error);

    // How many files were decoded; the pixels held now.
    uint64_t GetDecodeCount() const { return decodes_; }
    uint64_t GetHeldPixels() const { return held_; }

private:
    struct Entry {
        int64_t size = 0;
        int64_t changed = 0;  // nanoseconds
        UnidrvImageRef image;
        UnidrvImageRef premultiplied;
    };
    typedef std::pair<uint64_t, uint64_t> FileId;  // device, inode

    static uint64_t PixelsOf(const UnidrvImageRef& image);
    // Room for pixels more: the entries no one else holds are let go of
    // until there is; false when there is none.
    bool MakeRoom(uint64_t pixels);
    void Forget(Entry& entry);
    std::string TooMany(const std::string& path) const;

    uint64_t largest_;
    uint64_t held_ = 0;
    uint64_t decodes_ = 0;
    std::map<FileId, Entry> entries_;
};
