#pragma once
// LListIterator<T>: a cursor on an LList<T>. It reads the list's links and
// changes nothing; it stays valid while the item it is on stays in the list.
#include "foundation/LList.h"

template <typename T>
class LListIterator
{
public:
    LListIterator() = default;

    // Puts the cursor on the list's head.
    void Assign(const LList<T>& list) { node_ = list.GetHead(); }
    // Whether the cursor is on an item.
    bool IsValid() const { return node_ != nullptr; }
    // Moves to the next item and tells whether there is one; past the end it
    // returns false and stays there.
    bool Next()
    {
        if (!node_)
            return false;
        node_ = LList<T>::Following(node_);
        return node_ != nullptr;
    }
    // The current item, null past the end.
    T* Get() const { return node_; }

private:
    T* node_ = nullptr;
};
