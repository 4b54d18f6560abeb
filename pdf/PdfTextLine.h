#pragma once
// PdfTextLine: one line of a text as the box layout collects it, the start
// and length of its characters in the text; an item of an LList.
#include <cstdint>

#include "foundation/LListItem.h"

struct PdfTextLine : LListItem {
    uint64_t start = 0;
    uint64_t length = 0;
};
