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
    if (!indexLost && !Index(item)) {
        DropIndex();
        indexLost = true;
    }
}

bool PdfResourceList::Contains(const char* text) const
{
    if (!indexLost) {
        PdfResourceEntry** slot = FindSlot(text);
        return slot && *slot;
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

PdfResourceEntry** PdfResourceList::FindSlot(const char* text) const
{
    if (!slots)
        return nullptr;
    const uint64_t mask = slotCount - 1;
    for (uint64_t i = HashText(text) & mask;; i = (i + 1) & mask) {
        if (!slots[i] || LStrEqualA(slots[i]->text, text))
            return &slots[i];
    }
}

bool PdfResourceList::Index(PdfResourceEntry* item)
{
    if ((usedSlots + 1) * 2 > slotCount && !Grow())
        return false;
    PdfResourceEntry** slot = FindSlot(item->text);
    if (!*slot) {
        *slot = item;
        ++usedSlots;
    }
    return true;
}

bool PdfResourceList::Grow()
{
    const uint64_t larger = slotCount ? slotCount * 2 : kFirstSlotCount;
    PdfResourceEntry** grown = new (std::nothrow) PdfResourceEntry*[larger]();
    if (!grown)
        return false;
    PdfResourceEntry** old = slots;
    const uint64_t oldCount = slotCount;
    slots = grown;
    slotCount = larger;
    for (uint64_t i = 0; i < oldCount; ++i) {
        if (old[i])
            *FindSlot(old[i]->text) = old[i];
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
