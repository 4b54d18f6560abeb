// IsCharAlphaW through the host's Unicode character classes (glibc's
// C.UTF-8 locale object, which does not touch the process's locale).
#include <locale.h>
#include <wctype.h>

#include "winplat/characters.h"

namespace {

bool IsAsciiLetter(WCHAR unit) { return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z'); }

locale_t UnicodeClasses()
{
    // Made once and kept for the life of the process.
    static locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return classes;
}

}  // namespace

BOOL IsCharAlphaW(WCHAR unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return FALSE;
    if (unit < 0x80)
        return IsAsciiLetter(unit) ? TRUE : FALSE;
    locale_t classes = UnicodeClasses();
    // Without the locale object only the ASCII letters are known.
    if (!classes)
        return FALSE;
    return iswalpha_l(static_cast<wint_t>(unit), classes) ? TRUE : FALSE;
}
