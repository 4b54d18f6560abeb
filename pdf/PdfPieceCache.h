#pragma once
// The deflated bytes of a document's short content pieces ("q", "Q" and
// the like, half of a page's pieces), kept from their first deflate for
// every later one: zlib makes the same bytes of the same piece every time.
// The first kEntries short pieces of the document are kept; later ones are
// deflated as any other piece.
#include <cstddef>
#include <cstdint>

class PdfPieceCache
{
public:
    static constexpr size_t kMaxPieceBytes = 15;
    static constexpr size_t kEntries = 8;
    // Room for the deflated form: a piece this short never takes more.
    static constexpr size_t kMaxPackedBytes = 48;

    struct Entry {
        size_t pieceLength = 0;
        char piece[kMaxPieceBytes];
        size_t packedLength = 0;
        unsigned char packed[kMaxPackedBytes];
    };

    // The entry of the piece's bytes; null when they are not kept.
    const Entry* Find(const char* piece, size_t length) const;
    // Keeps a piece and its deflated bytes while there is room and both fit.
    void Add(const char* piece, size_t length, const unsigned char* packed, uint64_t packedLength);

private:
    Entry entries_[kEntries];
    size_t count_ = 0;
};
