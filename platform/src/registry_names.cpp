// Registry names: their folded form, the splitting of key paths, and the
// copy of a name into a caller's buffer.
#include <cstring>

#include "registry_store.h"
#include "winplat/errors.h"

namespace winplat {
namespace reg {
namespace {

WCHAR FoldCharacter(WCHAR c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 0x20) : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))  // Latin-1 letters
        return static_cast<WCHAR>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs upper/lower at even/odd code points, except
    // for the run 0x139-0x148 and 0x179-0x17E where the pairs are odd/even.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<WCHAR>(c & ~1u);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : static_cast<WCHAR>(c - 1);
    if (c >= 0x3B1 && c <= 0x3CB)  // Greek; final sigma folds with sigma
        return c == 0x3C2 ? static_cast<WCHAR>(0x3A3) : static_cast<WCHAR>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)  // Cyrillic
        return static_cast<WCHAR>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<WCHAR>(c - 0x50);
    return c;
}

}  // namespace

std::u16string FoldName(const std::u16string& name)
{
    std::u16string folded(name);
    for (WCHAR& c : folded)
        c = FoldCharacter(c);
    return folded;
}

DWORD SplitKeyPath(const WCHAR* path, std::vector<std::u16string>* parts)
{
    parts->clear();
    if (!path || !*path)
        return ERROR_SUCCESS;
    if (*path == u'\\')
        return ERROR_BAD_PATHNAME;
    std::u16string part;
    for (const WCHAR* p = path;; ++p) {
        if (*p == u'\\' || *p == 0) {
            if (part.empty()) {
                if (*p == 0)
                    break;  // the trailing separator
                return ERROR_BAD_PATHNAME;
            }
            parts->push_back(part);
            part.clear();
            if (*p == 0)
                break;
        } else {
            part.push_back(*p);
        }
    }
    return ERROR_SUCCESS;
}

DWORD CopyNameOut(const std::u16string& name, WCHAR* buffer, DWORD* count)
{
    if (name.size() + 1 > *count)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *count = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace reg
}  // namespace winplat
