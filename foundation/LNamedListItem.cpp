/*
 * Copies a name into an item's name field, cut to fit.
 */
#include "foundation/LNamedListItem.h"

char* LCopyItemName(char* field, const char* name)
{
    LStrCpyNA(field, name, kLNameSize);
    return field;
}
