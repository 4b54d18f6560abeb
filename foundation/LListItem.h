#pragma once
// LListItem: the base of every list item record. It carries the link to the
// next item (null on the last); a record adds its own fields after it. Items
// have no virtual functions: a list deletes its items as its own item type.
struct LListItem {
    LListItem* next = nullptr;
};
