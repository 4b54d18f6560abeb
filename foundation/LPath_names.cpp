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

bool LIsDeviceName(const WCHAR* path)
{
    // The file-name part: after the last separator or drive colon.
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; ++p) {
        if (LIsPathSeparator(*p) || *p == u':')
            name = p + 1;
    }
    // Up to the first dot, without the spaces before it.
    size_t length = 0;
    while (name[length] && name[length] != u'.')
        ++length;
    while (length > 0 && name[length - 1] == u' ')
        --length;
    if (length < 3 || length > 7)
        return false;
    WCHAR base[8];
    for (size_t i = 0; i < length; ++i) {
        const WCHAR c = name[i];
        base[i] = c >= u'a' && c <= u'z' ? WCHAR(c - u'a' + u'A') : c;
    }
    base[length] = 0;
    static const WCHAR* const kDevices[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$", nullptr};
    for (const WCHAR* const* d = kDevices; *d; ++d) {
        if (crt::wcscmp(base, *d) == 0)
            return true;
    }
    // COM and LPT with a digit, or a superscript one, two or three.
    if (length != 4 || !(crt::wcsncmp(base, u"COM", 3) == 0 || crt::wcsncmp(base, u"LPT", 3) == 0))
        return false;
    const WCHAR last = base[3];
    return (last >= u'0' && last <= u'9') || last == 0x00B9 || last == 0x00B2 || last == 0x00B3;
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
