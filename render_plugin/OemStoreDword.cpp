/*
 * Answers a DWORD query: the size needed is set first, so a null or short buffer still learns it.
 */
#include "render_plugin/OemStoreDword.h"

#include "winplat/errors.h"

bool OemStoreDword(DWORD value, PVOID buffer, DWORD size, PDWORD needed)
{
    *needed = sizeof(DWORD);
    if (!buffer || size < sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    *static_cast<DWORD*>(buffer) = value;
    return true;
}
