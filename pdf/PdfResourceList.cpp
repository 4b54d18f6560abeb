/*
 * Keeps resource entries in an owned LList with the latest at the front. Beside the list, an
 * open-addressing hash index maps each distinct text to the first item pushed with it. AddOnce
 * asks Contains, which probes the index, before pushing, and PushFront indexes every item it
 * pushes. Once the index cannot grow it is dropped until DeleteAll, and Contains walks the list
 * instead.
 */
#include "pdf/PdfResourceList.h"

#include <new>

#include "foundation/LListIterator.h"
#include "foundation/LStrFunctions.h"

namespace {

constexpr uint64_t kFirstSlotCount = 16;

// FNV-1a over the text's bytes.
uint64_t HashText(const char* text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hash ^= *p;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

PdfResourceList::~PdfResourceList()
{
    DeleteAll();
}

void PdfResourceList::AddOnce(const char* text)
{
    if (Contains(text))
        return;
    PdfResourceEntry* item = new (std::nothrow) PdfResourceEntry;
    if (!item)
        return;
    LCopyName(item->text, text);
    PushFront(item);
}

void PdfResourceList::PushFront(PdfResourceEntry* item)
{
    if (!item)
        return;
    items.PushFront(item);
    // An item whose text is already indexed leaves the index as it is, so a duplicate pushed here
    // keeps the first item's slot.
    if (!indexLost && !Index(item)) {
        DropIndex();
        indexLost = true;
    }
}

bool PdfResourceList::Contains(const char* text) const
{
    if (!indexLost) {
        const Slot* slot = FindSlot(text, HashText(text));
        return slot && slot->item;
    }
    LListIterator<PdfResourceEntry> cursor;
    for (cursor.Assign(items); cursor.IsValid(); cursor.Next()) {
        if (LStrEqualA(cursor.Get()->text, text))
            return true;
    }
    return false;
}

void PdfResourceList::DeleteAll()
{
    items.DeleteAll();
    DropIndex();
    indexLost = false;
}

PdfResourceList::Slot* PdfResourceList::FindSlot(const char* text, uint64_t hash) const
{
    if (!slots)
        return nullptr;
    const uint64_t mask = slotCount - 1;
    // The probe always ends: at most half the slots are used, so a free one is met. slotCount is a
    // power of two, so the mask wraps the index.
    for (uint64_t i = hash & mask;; i = (i + 1) & mask) {
        if (!slots[i].item || (slots[i].hash == hash && LStrEqualA(slots[i].item->text, text)))
            return &slots[i];
    }
}

bool PdfResourceList::Index(PdfResourceEntry* item)
{
    // Example: with 16 slots and 7 used, an eighth gives (7+1)*2 = 16, not over 16, so no growth;
    // a ninth gives 18 and doubles the slots to 32.
    if ((usedSlots + 1) * 2 > slotCount && !Grow())
        return false;
    const uint64_t hash = HashText(item->text);
    Slot* slot = FindSlot(item->text, hash);
    if (!slot->item) {
        slot->hash = hash;
        slot->item = item;
        ++usedSlots;
    }
    return true;
}

bool PdfResourceList::Grow()
{
    const uint64_t larger = slotCount ? slotCount * 2 : kFirstSlotCount;
    Slot* grown = new (std::nothrow) Slot[larger]();
    if (!grown)
        return false;
    Slot* old = slots;
    const uint64_t oldCount = slotCount;
    slots = grown;
    slotCount = larger;
    // Every text is distinct: each goes to the first free slot from its hash.
    const uint64_t mask = larger - 1;
    for (uint64_t i = 0; i < oldCount; ++i) {
        if (!old[i].item)
            continue;
        uint64_t at = old[i].hash & mask;
        // No two old slots share a text, so only free slots are sought here, without comparing
        // texts.
        while (slots[at].item)
            at = (at + 1) & mask;
        slots[at] = old[i];
    }
    delete[] old;
    return true;
}

void PdfResourceList::DropIndex()
{
    delete[] slots;
    slots = nullptr;
    slotCount = 0;
    usedSlots = 0;
}
