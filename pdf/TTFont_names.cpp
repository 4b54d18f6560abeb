/*
 * Gives the PostScript name (nameID 6) as single bytes; a UTF-16 unit above 0xFF keeps only its
 * low byte.
 */
#include "pdf/TTFont.h"

bool TTFont::GetPostScriptName(char out[kNameSize]) const
{
    if (nameTable.IsNull())
        return false;
    WCHAR name[TTNameTable::kNameSize];
    if (!nameTable.Get()->GetName(6, name))
        return false;
    int i = 0;
    // The copy stops at the name's terminator or after kNameSize - 1 characters, so out is always
    // terminated within its 260 bytes.
    for (; name[i] != 0 && i < kNameSize - 1; ++i)
        out[i] = static_cast<char>(name[i] & 0xFF);
    out[i] = 0;
    return true;
}
