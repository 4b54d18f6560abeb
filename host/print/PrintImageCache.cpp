/*
 * Keeps one decoded copy per file for a job, keyed by device and inode and checked against size
 * and change time, and counts the pixels it holds against a limit. Read stats the file and answers
 * the cached image when the entry still matches; otherwise it drops the stale entry and decodes
 * through ReadPrintImageFile. ReadPremultiplied builds on Read and stores a premultiplied copy in
 * the same entry. MakeRoom evicts entries that only the cache references before new pixels are
 * added, and Forget keeps held_ equal to the pixels stored in entries_.
 */
#include "host/print/PrintImageCache.h"

#include <sys/stat.h>

#include <memory>

#include "host/print/PrintImageReader.h"

PrintImageCache::PrintImageCache(uint64_t largestPixels) : largest_(largestPixels) {}

uint64_t PrintImageCache::PixelsOf(const UnidrvImageRef& image)
{
    // A null reference counts as zero pixels, so Forget can subtract both slots of an entry
    // whichever are filled; the 64-bit product cannot overflow.
    return image ? uint64_t(image->width) * uint64_t(image->height) : 0;
}

void PrintImageCache::Forget(Entry& entry)
{
    held_ -= PixelsOf(entry.image) + PixelsOf(entry.premultiplied);
    entry.image.reset();
    entry.premultiplied.reset();
}

bool PrintImageCache::MakeRoom(uint64_t pixels)
{
    // A single image above the whole limit can never fit, so nothing is evicted for it.
    if (pixels > largest_)
        return false;
    // Walks the entries in key order and stops once the new pixels fit; e.g. with a limit of 100,
    // 80 held and 30 wanted, unused entries are dropped until at most 70 remain held.
    for (auto it = entries_.begin(); held_ + pixels > largest_ && it != entries_.end();) {
        // Held only here: no page of the job draws it any longer.
        const bool unused = (!it->second.image || it->second.image.use_count() == 1) &&
                            (!it->second.premultiplied || it->second.premultiplied.use_count() == 1);
        if (unused) {
            Forget(it->second);
            // erase returns the next iterator, which keeps the walk valid after a removal.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return held_ + pixels <= largest_;
}

std::string PrintImageCache::TooMany(const std::string& path) const
{
    return "the image " + path + " would bring the job's decoded images past " + std::to_string(largest_) +
           " pixels";
}

bool PrintImageCache::Read(const std::string& path, UnidrvImageRef* image, std::string* error)
{
    struct stat st;
    // A file that cannot be stat'ed or is not regular still goes to the reader, which reports why,
    // but it is never looked up or cached.
    const bool known = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const FileId id(known ? uint64_t(st.st_dev) : 0, known ? uint64_t(st.st_ino) : 0);
    const int64_t changed = known ? int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec : 0;
    if (known) {
        auto found = entries_.find(id);
        if (found != entries_.end()) {
            // A hit needs the same size, the same change time in nanoseconds and a stored plain
            // image.
            if (found->second.size == int64_t(st.st_size) && found->second.changed == changed && found->second.image) {
                *image = found->second.image;
                return true;
            }
            // A stale entry is dropped before decoding, so its pixels do not count against the
            // room for the new copy.
            Forget(found->second);
            entries_.erase(found);
        }
    }
    // The reader says why a file that is missing or not a file cannot be
    // read.
    auto decoded = std::make_shared<UnidrvImage>();
    // Counts every attempt, including ones that then fail to read or to fit.
    ++decodes_;
    if (!ReadPrintImageFile(path, decoded.get(), error))
        return false;
    const uint64_t pixels = uint64_t(decoded->width) * uint64_t(decoded->height);
    // Room is checked for uncached files too, though their pixels are then not added to held_.
    if (!MakeRoom(pixels)) {
        *error = TooMany(path);
        return false;
    }
    *image = decoded;
    if (known) {
        held_ += pixels;
        Entry& entry = entries_[id];
        entry.size = int64_t(st.st_size);
        entry.changed = changed;
        entry.image = *image;
    }
    return true;
}

bool PrintImageCache::ReadPremultiplied(const std::string& path, UnidrvImageRef* image, std::string* error)
{
    UnidrvImageRef plain;
    if (!Read(path, &plain, error))
        return false;
    struct stat st;
    Entry* entry = nullptr;
    // The entry is used only if it holds the very image Read just returned; an uncached file gets
    // a copy that is not stored.
    if (stat(path.c_str(), &st) == 0) {
        auto found = entries_.find(FileId(uint64_t(st.st_dev), uint64_t(st.st_ino)));
        if (found != entries_.end() && found->second.image == plain)
            entry = &found->second;
    }
    if (entry && entry->premultiplied) {
        *image = entry->premultiplied;
        return true;
    }
    const uint64_t pixels = PixelsOf(plain);
    // plain still references the entry's image, so MakeRoom cannot erase this entry and entry
    // stays valid.
    if (!MakeRoom(pixels)) {
        *error = TooMany(path);
        return false;
    }
    auto copy = std::make_shared<UnidrvImage>(*plain);
    for (LONG y = 0; y < copy->height; ++y) {
        BYTE* row = copy->bits.data() + size_t(y) * size_t(copy->stride);
        for (LONG x = 0; x < copy->width; ++x) {
            BYTE* p = row + 4 * size_t(x);
            for (int c = 0; c < 3; ++c)
                p[c] = BYTE((p[c] * p[3] + 127) / 255);
        }
    }
    *image = copy;
    if (entry) {
        held_ += pixels;
        entry->premultiplied = copy;
    }
    return true;
}
