// DrawTextW: layout, measuring and drawing of formatted text.
#include "gdi_objects.h"
#include "winplat/errors.h"
#include "winplat/gdi_text.h"

using namespace winplat::gdi;

INT DrawTextExW(HDC, LPWSTR, INT, LPRECT, UINT, LPDRAWTEXTPARAMS)
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

INT DrawTextW(HDC dc, LPCWSTR text, INT count, LPRECT rect, UINT format)
{
    return DrawTextExW(dc, const_cast<LPWSTR>(text), count, rect, format, nullptr);
}
