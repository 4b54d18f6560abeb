#pragma once
// Appending to a content piece that may grow long (a path of many points).
// LStringA::Append grows its buffer to exactly the size asked for, so that
// appending n points one by one would copy the piece n times; here the
// buffer grows at least twofold, as the formatting engine's writer grows it,
// so that the cost stays linear in n. The text written is the same.
#include "foundation/LStringA.h"

// Appends text (NUL-terminated); nothing when the room cannot be had.
void PdfAppendGrowing(LStringA& target, const char* text);
