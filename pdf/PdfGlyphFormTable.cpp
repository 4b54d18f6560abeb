// The glyph forms of a document by their content: open addressing, at most
// half of the slots used.
#include "pdf/PdfGlyphFormTable.h"

#include <cstring>
#include <new>

// Used slots own their copies of the content; free slots hold null, which delete[] accepts.
PdfGlyphFormTable::~PdfGlyphFormTable()
{
    for (size_t i = 0; i < slotCount_; ++i)
        delete[] slots_[i].bytes;
    delete[] slots_;
}

uint64_t PdfGlyphFormTable::Hash(const char* content, size_t length)
{
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(content[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

const PdfGlyphFormTable::Slot* PdfGlyphFormTable::Lookup(const Slot* slots, size_t count, uint64_t hash,
                                                         const char* content, size_t length) const
{
    // Linear probing from the hash's low bits, which works as a modulo because slot counts stay
    // powers of two. At most half the slots are used, so a free slot always ends the loop. The
    // result is either the matching slot or the free slot where the content would go.
    for (size_t i = hash & (count - 1);; i = (i + 1) & (count - 1)) {
        const Slot& slot = slots[i];
        if (!slot.bytes)
            return &slot;
        if (slot.hash == hash && slot.length == length && std::memcmp(slot.bytes, content, length) == 0)
            return &slot;
    }
}

int32_t PdfGlyphFormTable::Find(const char* content, size_t length) const
{
    if (!slots_)
        return 0;
    const Slot* slot = Lookup(slots_, slotCount_, Hash(content, length), content, length);
    return slot->bytes ? slot->form : 0;
}

bool PdfGlyphFormTable::Grow()
{
    const size_t count = slotCount_ ? slotCount_ * 2 : 64;
    Slot* slots = new (std::nothrow) Slot[count]();
    if (!slots)
        return false;
    // Entries move by their stored hash and keep their byte pointers, so only the old array is
    // freed.
    for (size_t i = 0; i < slotCount_; ++i) {
        const Slot& old = slots_[i];
        if (old.bytes)
            *const_cast<Slot*>(Lookup(slots, count, old.hash, old.bytes, old.length)) = old;
    }
    delete[] slots_;
    slots_ = slots;
    slotCount_ = count;
    return true;
}

void PdfGlyphFormTable::Add(const char* content, size_t length, int32_t form)
{
    // Form 0 is refused because it is Find's answer for none. With 64 slots the 32nd entry fits
    // (32 × 2 = 64); the 33rd doubles the slots first.
    if (form <= 0 || ((used_ + 1) * 2 > slotCount_ && !Grow()))
        return;
    const uint64_t hash = Hash(content, length);
    Slot* slot = const_cast<Slot*>(Lookup(slots_, slotCount_, hash, content, length));
    if (slot->bytes)
        return;
    // Empty content still gets one byte, since a non-null pointer is what marks a slot as used.
    char* bytes = new (std::nothrow) char[length ? length : 1];
    if (!bytes)
        return;
    std::memcpy(bytes, content, length);
    *slot = Slot{hash, length, bytes, form};
    ++used_;
}
