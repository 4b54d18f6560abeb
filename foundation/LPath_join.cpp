// Path strings: joining, changing the extension, and full and relative
// paths.
#include "foundation/LPath.h"
#include "foundation/LPathBuffer.h"
#include "foundation/LStrFunctions.h"

namespace {

// The folder's room in a join: room is left for a separator and one
// character of the name.
constexpr uint64_t kJoinFolderLength = MAX_PATH - 2;

void AppendJoined(LPathBuffer& path, const WCHAR* folder, const WCHAR* name, const WCHAR* suffix)
{
    path.Append(folder, kJoinFolderLength);
    if (path.GetLength() > 0 && !LIsPathSeparator(path.GetLast()))
        path.AppendChar('\\');
    path.Append(name);
    path.Append(suffix);
}

bool IsDotSeparator(const WCHAR* p) { return p[0] == '.' && LIsPathSeparator(p[1]); }
bool IsDotDotSeparator(const WCHAR* p) { return p[0] == '.' && p[1] == '.' && LIsPathSeparator(p[2]); }

// Takes the last component off a base folder: trailing separators go, then
// the component after the last separator that is left (a leading separator
// stays as the root). A drive ("C:") stays as it is; a single relative
// component leaves "".
void ClimbOneLevel(LPathBuffer& base)
{
    const WCHAR* text = base.GetText();
    uint64_t end = base.GetLength();
    while (end > 1 && LIsPathSeparator(text[end - 1]))
        --end;
    uint64_t i = end;
    while (i > 0 && !LIsPathSeparator(text[i - 1]))
        --i;
    if (i > 0) {
        // text[i - 1] is the separator before the last component.
        base.Truncate(i - 1 == 0 ? 1 : i - 1);
        return;
    }
    bool drive = end == 2 && text[1] == ':';
    if (!drive)
        base.Truncate(0);
}

// Whether the first component of path (up to a separator or the end)
// holds a ':'.
bool HasDriveComponent(const WCHAR* path)
{
    for (const WCHAR* p = path; *p && !LIsPathSeparator(*p); ++p) {
        if (*p == ':')
            return true;
    }
    return false;
}

}  // namespace

bool LJoinPathSuffix(WCHAR* out, const WCHAR* folder, const WCHAR* name, const WCHAR* suffix)
{
    LPathBuffer path;
    AppendJoined(path, folder, name, suffix);
    return path.CopyTo(out);
}

bool LJoinPath(WCHAR* out, const WCHAR* folder, const WCHAR* name) { return LJoinPathSuffix(out, folder, name, u""); }

bool LReplaceExtension(WCHAR* out, const WCHAR* path, const WCHAR* extension)
{
    LPathBuffer result;
    result.Append(path);
    const WCHAR* text = result.GetText();
    uint64_t dot = 0;
    for (uint64_t i = 0; i < result.GetLength(); ++i) {
        if (text[i] == '.')
            dot = i;
        else if (LIsPathSeparator(text[i]))
            dot = 0;
    }
    if (dot > 0)
        result.Truncate(dot);
    result.Append(extension);
    return result.CopyTo(out);
}

bool LMakeFullPath(WCHAR* out, const WCHAR* base, const WCHAR* path, const WCHAR* suffix)
{
    LPathBuffer result;
    if (LIsPathSeparator(path[0]) || HasDriveComponent(path)) {
        result.Append(path);
        result.Append(suffix);
        return result.CopyTo(out);
    }
    LPathBuffer folder;
    folder.Append(base);
    while (path[0] == '.') {
        if (IsDotSeparator(path)) {
            path += 2;
        } else if (IsDotDotSeparator(path)) {
            if (folder.GetLength() < 2)
                break;
            ClimbOneLevel(folder);
            path += 3;
        } else {
            break;
        }
    }
    AppendJoined(result, folder.GetText(), path, suffix);
    bool whole = result.CopyTo(out);
    return whole && folder.IsWhole();
}

bool LMakeRelativePath(WCHAR* out, const WCHAR* from, const WCHAR* to)
{
    const uint64_t kNone = ~0ull;
    uint64_t common = kNone;  // index of the last separator both share
    WCHAR separator = '\\';
    uint64_t i = 0;
    for (; from[i] && to[i] && from[i] == to[i]; ++i) {
        if (LIsPathSeparator(from[i])) {
            common = i;
            separator = from[i];
        }
    }
    bool fromEnded = from[i] == 0;
    LPathBuffer result;
    if (common == kNone && !(fromEnded && LIsPathSeparator(to[i]))) {
        // Nothing in common, as on another drive: the target itself.
        result.Append(to);
    } else if (fromEnded && (LIsPathSeparator(to[i]) || (i > 0 && LIsPathSeparator(from[i - 1])))) {
        // The target lies inside the folder.
        result.Append(to + i + (LIsPathSeparator(to[i]) ? 1 : 0));
    } else {
        uint64_t levels = 1;
        for (uint64_t j = i; from[j]; ++j) {
            if (LIsPathSeparator(from[j]) && from[j + 1])
                ++levels;
        }
        const WCHAR up[3] = {'.', '.', separator};
        for (uint64_t level = 0; level < levels && result.IsWhole(); ++level)
            result.AppendRun(up, 3);
        result.Append(to + common + 1);
    }
    if (!result.IsWhole()) {
        out[0] = 0;
        return false;
    }
    return result.CopyTo(out);
}

bool LStrCpyMaxPath(WCHAR* out, const WCHAR* text)
{
    LPathBuffer copy;
    copy.Append(text);
    return copy.CopyTo(out);
}

void LStrCopyTo(const WCHAR* source, WCHAR* destination) { LStrCpyW(destination, source); }
