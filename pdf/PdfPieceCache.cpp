/*
 * Keeps up to kEntries short pieces beside their deflated bytes in a fixed array that Find scans
 * linearly. Add stores a piece only once, and only while it and its deflated bytes fit.
 */
#include "pdf/PdfPieceCache.h"

#include <cstring>

const PdfPieceCache::Entry* PdfPieceCache::Find(const char* piece, size_t length) const
{
    if (length > kMaxPieceBytes)
        return nullptr;
    for (size_t i = 0; i < count_; ++i) {
        if (entries_[i].pieceLength == length && memcmp(entries_[i].piece, piece, length) == 0)
            return &entries_[i];
    }
    return nullptr;
}

void PdfPieceCache::Add(const char* piece, size_t length, const unsigned char* packed, uint64_t packedLength)
{
    if (count_ == kEntries || length > kMaxPieceBytes || packedLength > kMaxPackedBytes || Find(piece, length))
        return;
    Entry& entry = entries_[count_++];
    entry.pieceLength = length;
    memcpy(entry.piece, piece, length);
    // The check on entry bounds packedLength by kMaxPackedBytes, so narrowing it to size_t cannot
    // cut the value.
    entry.packedLength = static_cast<size_t>(packedLength);
    memcpy(entry.packed, packed, entry.packedLength);
}
