// Path strings: checking and cleaning file names, and comparing names.
#include "foundation/LPath.h"
#include "foundation/LPathBuffer.h"
#include "winplat/crt.h"

namespace {

// The characters Windows refuses in a file name, besides the controls.
constexpr WCHAR kReserved[] = u":*?\"<>|\\/";

bool IsReserved(WCHAR c) { return c < 32 || crt::wcschr(kReserved, c) != nullptr; }

// name without the refused characters (separators kept when asked), at
// most 259 of them.
void CopyValid(const WCHAR* name, bool keepSeparators, LPathBuffer& out)
{
    for (const WCHAR* p = name; *p; ++p) {
        if (IsReserved(*p) && !(keepSeparators && LIsPathSeparator(*p)))
            continue;
        out.AppendChar(*p);
    }
}

}  // namespace

bool LIsValidFileName(const WCHAR* name)
{
    if (!name[0])
        return false;
    for (const WCHAR* p = name; *p; ++p) {
        if (IsReserved(*p))
            return false;
    }
    return true;
}

bool LMakeValidFileName(const WCHAR* name, WCHAR* out)
{
    LPathBuffer valid;
    CopyValid(name, false, valid);
    valid.CopyTo(out);
    return valid.GetLength() > 0;
}

bool LMakeValidPathName(const WCHAR* path, WCHAR* out)
{
    LPathBuffer valid;
    CopyValid(path, true, valid);
    valid.CopyTo(out);
    for (const WCHAR* p = valid.GetText(); *p; ++p) {
        if (*p != ' ')
            return true;
    }
    return false;
}

bool LIsAsciiAlnum(WCHAR c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int LStrCmpNoCaseW(const WCHAR* a, const WCHAR* b) { return crt::_wcsicmp(a, b); }

bool LStrInListNoCase(const WCHAR* const* list, const WCHAR* text)
{
    for (; *list; ++list) {
        if (LStrCmpNoCaseW(*list, text) == 0)
            return true;
    }
    return false;
}
