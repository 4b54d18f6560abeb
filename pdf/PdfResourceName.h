#pragma once
// PdfResourceName: a named object that is written once and referenced again
// (an image, a font): its name and object number, as an item of an LList.
#include <cstdint>

#include "foundation/LListItem.h"
#include "foundation/LStrFunctions.h"

struct PdfResourceName : LListItem {
    char name[kLNameSize] = {};
    int32_t objectNumber = 0;
};
