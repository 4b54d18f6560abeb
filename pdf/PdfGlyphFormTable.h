#pragma once
// The glyph forms of a document by the bytes of their content: a glyph's
// outline, handed again by another band or page, finds the form written for
// it the first time. The content itself is the key, so two realisations of a
// font that give the same outline share a form and no two outlines ever do.
//
// Memory grows with the distinct outlines of the document, not with its
// pages. Without memory a form is not kept: the writer then writes the next
// one of those bytes again, which costs bytes, not correctness.
#include <cstddef>
#include <cstdint>

class PdfGlyphFormTable
{
public:
    PdfGlyphFormTable() = default;
    ~PdfGlyphFormTable();
    PdfGlyphFormTable(const PdfGlyphFormTable&) = delete;
    PdfGlyphFormTable& operator=(const PdfGlyphFormTable&) = delete;

    // The form number kept for exactly these bytes, 0 when there is none.
    int32_t Find(const char* content, size_t length) const;
    // Keeps a copy of the bytes under the form number (above 0); nothing when
    // memory runs out or the bytes are kept already.
    void Add(const char* content, size_t length, int32_t form);
    size_t GetCount() const { return used_; }

private:
    struct Slot {
        uint64_t hash;
        size_t length;
        char* bytes;  // null: a free slot
        int32_t form;
    };

    static uint64_t Hash(const char* content, size_t length);
    const Slot* Lookup(const Slot* slots, size_t count, uint64_t hash, const char* content, size_t length) const;
    // Doubles the slots (the first 64); false when memory runs out.
    bool Grow();

    Slot* slots_ = nullptr;
    size_t slotCount_ = 0;
    size_t used_ = 0;
};
