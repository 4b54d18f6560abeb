#pragma once
// LNamedListItem<T>: the item of an LNamedList<T>: a name of at most 259
// bytes, NUL-terminated, and a value. When T is an owning holder (an
// LOwner), deleting the item deletes the object it holds.
#include "foundation/LListItem.h"
#include "foundation/LStrFunctions.h"

template <typename T>
struct LNamedListItem : LListItem {
    char name[kLNameSize] = {};
    T value{};
};

// Copies name into a name field: at most 259 bytes and a NUL. Returns field.
char* LCopyItemName(char* field, const char* name);
