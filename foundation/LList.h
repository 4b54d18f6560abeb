#pragma once
// LList<T>: a singly linked list of items of type T, a record derived from
// LListItem. The list owns its items: they are made with new by the code
// that inserts them and deleted by the list (as T). There is no tail pointer
// and no count: Append and GetCount walk the list, PushFront is constant
// time. Not copyable.
//
// Walk a list with LListIterator<T> (LListIterator.h).
#include <cstdint>
#include <type_traits>

#include "foundation/LListItem.h"

template <typename T>
class LList
{
    static_assert(std::is_base_of<LListItem, T>::value, "list items derive from LListItem");

public:
    LList() = default;
    ~LList() { DeleteAll(); }
    LList(const LList&) = delete;
    LList& operator=(const LList&) = delete;

    // Unlinks and deletes the items from the head until the list is empty.
    void DeleteAll()
    {
        while (head_) {
            T* item = head_;
            head_ = Following(item);
            delete item;
        }
    }

    // Links item (made with new) after the last item; the list owns it. A
    // null item (an allocation that failed) is ignored.
    void Append(T* item)
    {
        if (!item)
            return;
        item->next = nullptr;
        if (!head_) {
            head_ = item;
            return;
        }
        T* last = head_;
        while (last->next)
            last = Following(last);
        last->next = item;
    }

    // Links item (made with new) in front of the head; the list owns it. A
    // null item is ignored.
    void PushFront(T* item)
    {
        if (!item)
            return;
        item->next = head_;
        head_ = item;
    }

    uint64_t GetCount() const
    {
        uint64_t count = 0;
        for (T* item = head_; item; item = Following(item))
            ++count;
        return count;
    }

    // The first item, null when the list is empty.
    T* GetHead() const { return head_; }

    // The item after item, null after the last.
    static T* Following(const T* item) { return static_cast<T*>(item->next); }

private:
    T* head_ = nullptr;
};
