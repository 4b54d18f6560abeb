#pragma once
// The deflated bytes of the content pieces written lately in a page, kept
// by their plain bytes: a drawing handed once per band it touches makes the
// same piece in every band, and zlib makes the same bytes of the same piece
// every time, so a repeat takes the kept bytes instead of a second deflate.
//
// Memory is bounded: pieces longer than kMaxPieceBytes are not kept, and the
// oldest pieces are let go while the kept plain and deflated bytes would
// pass kByteBudget or the kSlots entries are taken. The tables are made on
// the first Add; when memory cannot be had nothing is kept and every piece
// is deflated as before. Clear lets every piece go (at each page's start).
#include <cstddef>
#include <cstdint>

class PdfRecentPieces
{
public:
    static constexpr size_t kByteBudget = 256 * 1024;
    static constexpr size_t kMaxPieceBytes = 32 * 1024;
    static constexpr size_t kSlots = 2048;

    PdfRecentPieces() = default;
    ~PdfRecentPieces();
    PdfRecentPieces(const PdfRecentPieces&) = delete;
    PdfRecentPieces& operator=(const PdfRecentPieces&) = delete;

    // The deflated bytes kept for the piece's bytes, with their length in
    // *packedLength; null when the piece is not kept. They stay valid until
    // the next Add or Clear.
    const unsigned char* Find(const char* piece, size_t length, size_t* packedLength) const;
    // Keeps a copy of the piece and its deflated bytes, letting the oldest
    // go as needed; a piece too long, or already kept, is not added.
    void Add(const char* piece, size_t length, const unsigned char* packed, size_t packedLength);
    // Find and Add with the piece's Hash given, for a caller that does both
    // with one piece.
    static uint64_t Hash(const char* piece, size_t length);
    const unsigned char* Find(uint64_t hash, const char* piece, size_t length, size_t* packedLength) const;
    void Add(uint64_t hash, const char* piece, size_t length, const unsigned char* packed, size_t packedLength);
    void Clear();

    size_t GetKeptCount() const { return count_; }
    size_t GetKeptBytes() const { return keptBytes_; }

private:
    static constexpr size_t kBuckets = kSlots * 2;
    static constexpr int32_t kNone = -1;

    struct Entry {
        uint64_t hash;
        size_t pieceLength;
        size_t packedLength;
        unsigned char* bytes;  // the piece, then its deflated bytes
        int32_t next;          // the next entry of the same bucket
    };

    int32_t Lookup(uint64_t hash, const char* piece, size_t length) const;
    bool MakeTables();
    // Lets the oldest entry go.
    void DropOldest();

    Entry* entries_ = nullptr;  // kSlots, a ring from oldest_ on
    int32_t* buckets_ = nullptr;  // kBuckets heads of entry chains
    size_t oldest_ = 0;
    size_t count_ = 0;
    size_t keptBytes_ = 0;
    bool tablesFailed_ = false;
};
