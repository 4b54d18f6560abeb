#pragma once
// LNamedList<T>: a list of values by name (LNamedListItem<T>), searched from
// the head by exact, case-sensitive name. Every search is a linear walk.
//
// A name is stored cut to 259 bytes but searched whole, so a name of 260
// bytes or more is never found: each InsertOrReplace with it adds an item.
//
// InsertOrReplace takes its value as LNamedListValue<T>::Source: a T for a
// plain value, the object pointer for an LOwner<U>, whose ownership passes to
// the list.
#include <new>

#include "foundation/LList.h"
#include "foundation/LListIterator.h"
#include "foundation/LNamedListItem.h"
#include "foundation/LOwner.h"
#include "foundation/LStrFunctions.h"

// How a value enters an item: a plain value is copied.
template <typename T>
struct LNamedListValue {
    typedef const T& Source;
    static void Store(T& slot, const T& value) { slot = value; }
    static void Discard(const T&) {}
};

// An owning holder takes the object over and deletes the one it held before
// (unless it is the same object).
template <typename U>
struct LNamedListValue<LOwner<U>> {
    typedef U* Source;
    static void Store(LOwner<U>& slot, U* object) { slot.Reset(object); }
    static void Discard(U* object) { delete object; }
};

template <typename T>
class LNamedList : public LList<LNamedListItem<T>>
{
public:
    typedef LNamedListItem<T> Item;
    typedef typename LNamedListValue<T>::Source Source;

    // The value of the first item named name; fallback when there is none.
    T& Find(const char* name, T& fallback) const
    {
        Item* item = FindItem(name);
        return item ? item->value : fallback;
    }

    bool Contains(const char* name) const { return FindItem(name) != nullptr; }

    // Replaces the value of the first item named name, or pushes a new item
    // with that name (cut to 259 bytes) and value in front of the head. When
    // the new item cannot be allocated the list is unchanged and an owned
    // value is deleted, so that ownership never stays with the caller.
    void InsertOrReplace(const char* name, Source value)
    {
        Item* item = FindItem(name);
        if (item) {
            LNamedListValue<T>::Store(item->value, value);
            return;
        }
        item = new (std::nothrow) Item;
        if (!item) {
            LNamedListValue<T>::Discard(value);
            return;
        }
        LCopyItemName(item->name, name);
        LNamedListValue<T>::Store(item->value, value);
        this->PushFront(item);
    }

private:
    Item* FindItem(const char* name) const
    {
        LListIterator<Item> cursor;
        for (cursor.Assign(*this); cursor.IsValid(); cursor.Next()) {
            if (LStrEqualA(cursor.Get()->name, name))
                return cursor.Get();
        }
        return nullptr;
    }
};
