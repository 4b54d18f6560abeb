#pragma once
// PdfResourceEntry: one entry of a page's or form's resource dictionary,
// already formatted ("/IMG_000001 5 0 R"), as an item of an LList.
#include "foundation/LListItem.h"
#include "foundation/LStrFunctions.h"

struct PdfResourceEntry : LListItem {
    char text[kLNameSize] = {};
};
