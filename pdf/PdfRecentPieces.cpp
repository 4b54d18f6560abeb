/*
 * Keeps recent pieces in a ring of kSlots entries, running from oldest_ for count_ entries, each
 * owning one heap block that holds the piece followed by its deflated bytes. A chained hash table
 * of kBuckets heads links the entries of one bucket through next, so Lookup compares hash, length
 * and bytes along a single chain. Add drops entries from the ring's oldest end until both the slot
 * count and the byte budget allow the new block, then links the new entry at its bucket's head.
 * The tables are allocated on the first Add; a failed allocation is remembered, so later Adds give
 * up at once.
 */
#include "pdf/PdfRecentPieces.h"

#include <cstring>
#include <new>

PdfRecentPieces::~PdfRecentPieces()
{
    // Clear frees each entry's block; deleting the two arrays alone would leave those blocks
    // allocated.
    Clear();
    delete[] entries_;
    delete[] buckets_;
}

// The length is folded into the seed, and the last step mixes the high half into the low bits,
// which hash % kBuckets uses.
uint64_t PdfRecentPieces::Hash(const char* piece, size_t length)
{
    // FNV-1a over 8-byte words, then the tail; a collision only costs a
    // compare, as every hit is checked byte for byte.
    uint64_t hash = 14695981039346656037ull ^ length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        memcpy(&word, piece + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    for (; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(piece[i])) * 1099511628211ull;
    return hash ^ (hash >> 32);
}

int32_t PdfRecentPieces::Lookup(uint64_t hash, const char* piece, size_t length) const
{
    for (int32_t i = buckets_[hash % kBuckets]; i != kNone; i = entries_[i].next) {
        const Entry& entry = entries_[i];
        if (entry.hash == hash && entry.pieceLength == length && memcmp(entry.bytes, piece, length) == 0)
            return i;
    }
    return kNone;
}

const unsigned char* PdfRecentPieces::Find(const char* piece, size_t length, size_t* packedLength) const
{
    // The length test spares hashing a piece that could never have been kept.
    if (count_ == 0 || length > kMaxPieceBytes)
        return nullptr;
    return Find(Hash(piece, length), piece, length, packedLength);
}

const unsigned char* PdfRecentPieces::Find(uint64_t hash, const char* piece, size_t length,
                                           size_t* packedLength) const
{
    if (count_ == 0 || length > kMaxPieceBytes)
        return nullptr;
    int32_t i = Lookup(hash, piece, length);
    if (i == kNone)
        return nullptr;
    *packedLength = entries_[i].packedLength;
    // The deflated bytes start right after the piece in the same block, which DropOldest frees.
    return entries_[i].bytes + entries_[i].pieceLength;
}

bool PdfRecentPieces::MakeTables()
{
    if (entries_)
        return true;
    if (tablesFailed_)
        return false;
    entries_ = new (std::nothrow) Entry[kSlots];
    buckets_ = new (std::nothrow) int32_t[kBuckets];
    if (!entries_ || !buckets_) {
        delete[] entries_;
        delete[] buckets_;
        entries_ = nullptr;
        buckets_ = nullptr;
        tablesFailed_ = true;
        return false;
    }
    for (size_t i = 0; i < kBuckets; ++i)
        buckets_[i] = kNone;
    return true;
}

void PdfRecentPieces::DropOldest()
{
    Entry& entry = entries_[oldest_];
    // Unlink it from its bucket's chain.
    int32_t* link = &buckets_[entry.hash % kBuckets];
    // An entry stays on its bucket's chain from Add until DropOldest, so this walk always ends on
    // the link that points at oldest_.
    while (*link != static_cast<int32_t>(oldest_))
        link = &entries_[*link].next;
    *link = entry.next;
    keptBytes_ -= entry.pieceLength + entry.packedLength;
    delete[] entry.bytes;
    entry.bytes = nullptr;
    oldest_ = (oldest_ + 1) % kSlots;
    --count_;
}

void PdfRecentPieces::Add(const char* piece, size_t length, const unsigned char* packed, size_t packedLength)
{
    if (length == 0 || length > kMaxPieceBytes)
        return;
    Add(Hash(piece, length), piece, length, packed, packedLength);
}

void PdfRecentPieces::Add(uint64_t hash, const char* piece, size_t length, const unsigned char* packed,
                          size_t packedLength)
{
    // packedLength is tested against kByteBudget - length rather than summed with it; length is at
    // most kMaxPieceBytes, below the budget, so the subtraction cannot wrap.
    if (length == 0 || length > kMaxPieceBytes || packedLength > kByteBudget - length || !MakeTables())
        return;
    if (Lookup(hash, piece, length) != kNone)
        return;
    const size_t size = length + packedLength;
    // Example: with 250 KiB kept and a 10 KiB block, the oldest entries go until at most 246 KiB
    // remain. Since size fits the budget, an empty ring always has room.
    while (count_ > 0 && (count_ == kSlots || keptBytes_ + size > kByteBudget))
        DropOldest();
    // If this allocation fails, the entries dropped above stay dropped and nothing is added.
    unsigned char* bytes = new (std::nothrow) unsigned char[size];
    if (!bytes)
        return;
    memcpy(bytes, piece, length);
    memcpy(bytes + length, packed, packedLength);
    // The new entry goes just past the newest one; the loop above left count_ below kSlots, so
    // this slot is free.
    const size_t slot = (oldest_ + count_) % kSlots;
    int32_t& head = buckets_[hash % kBuckets];
    entries_[slot] = Entry{hash, length, packedLength, bytes, head};
    head = static_cast<int32_t>(slot);
    ++count_;
    keptBytes_ += size;
}

void PdfRecentPieces::Clear()
{
    while (count_ > 0)
        DropOldest();
    // oldest_ can be reset only once the ring is empty; the next Add then starts again at slot 0.
    oldest_ = 0;
}
