#pragma once
// PdfResourceList: a page's or form's resource entries of one kind
// (/XObject, /Font, ...), in the order the resource dictionary lists them:
// the latest first. The list owns its items. Beside the items it keeps an
// index of their texts, so that asking whether a text is there costs the
// same on a page with twenty thousand images as on one with two.
//
// Without memory for the index the list searches its items one by one
// until it is emptied: slower, the same entries.
#include <cstdint>

#include "foundation/LList.h"
#include "pdf/PdfResourceEntry.h"

class PdfResourceList
{
public:
    PdfResourceList() = default;
    ~PdfResourceList();
    PdfResourceList(const PdfResourceList&) = delete;
    PdfResourceList& operator=(const PdfResourceList&) = delete;

    // Pushes a copy of text (cut to an entry's size) at the front unless an
    // item holds exactly text already. Nothing when memory runs out.
    void AddOnce(const char* text);
    // Pushes item (made with new; the list owns it) at the front, whatever
    // the list holds. A null item is ignored.
    void PushFront(PdfResourceEntry* item);
    // Whether an item holds exactly text.
    bool Contains(const char* text) const;
    // Deletes every item; the list is empty.
    void DeleteAll();

    const LList<PdfResourceEntry>& GetItems() const { return items; }

private:
    LList<PdfResourceEntry> items;
    // Open addressing by the text's hash: a power of two of slots, at most
    // half of them used; slots without an item are free. Each text has one
    // slot, the item pushed first with it, beside its hash (compared before
    // the text, and kept for growing).
    struct Slot {
        uint64_t hash;
        PdfResourceEntry* item;
    };
    Slot* slots = nullptr;
    uint64_t slotCount = 0;
    uint64_t usedSlots = 0;
    // Set when the index could not grow; cleared by DeleteAll.
    bool indexLost = false;

    // The slot of text's entry, or the free slot where it would go.
    Slot* FindSlot(const char* text, uint64_t hash) const;
    // Indexes item unless its text is indexed; false when the index is lost.
    bool Index(PdfResourceEntry* item);
    // Doubles the slots (the first sixteen); false when memory runs out.
    bool Grow();
    // Frees the slots.
    void DropIndex();
};
