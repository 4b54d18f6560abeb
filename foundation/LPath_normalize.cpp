// Path strings: a path in the form Windows opens it.
#include "foundation/LPath.h"
#include "foundation/LPathBuffer.h"

namespace {

// The root of a path: "X:\" or "X:" for a drive, "\\server\share\" for a
// network path, a leading separator; nothing for a relative path.
size_t RootLength(const WCHAR* path)
{
    if (path[0] && path[1] == u':')
        return LIsPathSeparator(path[2]) ? 3 : 2;
    if (LIsPathSeparator(path[0]) && LIsPathSeparator(path[1])) {
        size_t i = 2;
        for (int part = 0; part < 2 && path[i]; ++part) {
            while (path[i] && !LIsPathSeparator(path[i]))
                ++i;
            if (path[i])
                ++i;
        }
        return i;
    }
    return LIsPathSeparator(path[0]) ? 1 : 0;
}

}  // namespace

bool LNormalizePath(WCHAR* out, const WCHAR* path)
{
    WCHAR work[MAX_PATH];
    if (!LStrCpyMaxPath(work, path)) {
        LStrCpyMaxPath(out, work);
        return false;
    }
    const size_t root = RootLength(work);
    // Where each component of the result starts, and where the result ended
    // before it (its separator), so that ".." can take the last off.
    size_t starts[MAX_PATH];
    size_t cuts[MAX_PATH];
    size_t count = 0;
    size_t length = root;
    bool folder = false;
    // The separator written before a component: the one the path had there.
    WCHAR separator = u'\\';
    for (size_t i = root; work[i];) {
        if (LIsPathSeparator(work[i]))
            separator = work[i];
        while (LIsPathSeparator(work[i]))
            ++i;
        if (!work[i]) {
            folder = true;  // the path ends in a separator
            break;
        }
        size_t start = i;
        while (work[i] && !LIsPathSeparator(work[i]))
            ++i;
        size_t end = i;
        const bool dot = end - start == 1 && work[start] == u'.';
        const bool dotDot = end - start == 2 && work[start] == u'.' && work[start + 1] == u'.';
        // Windows drops the dots and blanks that end a name; a name of them
        // alone names nothing.
        while (end > start && (work[end - 1] == u'.' || work[end - 1] == u' '))
            --end;
        folder = dot || dotDot || end == start;
        if (dotDot && count > 0 && !(root == 0 && length - starts[count - 1] == 2 &&
                                     work[starts[count - 1]] == u'.' && work[starts[count - 1] + 1] == u'.')) {
            length = cuts[--count];
            continue;
        }
        if (dot || (dotDot && root > 0) || (!dotDot && end == start))
            continue;
        if (dotDot) {
            start = i - 2;  // a relative path keeps the climbs it cannot make
            end = i;
        }
        // The result never outgrows the text it is made from, so the copy
        // goes into the same buffer behind the read position.
        cuts[count] = length;
        if (length > root)
            work[length++] = separator;
        starts[count++] = length;
        for (size_t k = start; k < end; ++k)
            work[length++] = work[k];
    }
    if (folder && length > root)
        work[length++] = separator;
    work[length] = 0;
    return LStrCpyMaxPath(out, work);
}

bool LFindDeviceFolder(WCHAR* out, const WCHAR* path)
{
    WCHAR prefix[MAX_PATH];
    out[0] = 0;
    if (!LStrCpyMaxPath(prefix, path))
        return false;
    const size_t root = RootLength(prefix);
    size_t start = root;
    for (size_t i = root; prefix[i]; ++i) {
        if (!LIsPathSeparator(prefix[i]))
            continue;
        WCHAR saved = prefix[i];
        prefix[i] = 0;
        const bool device = i > start && LIsDeviceName(prefix + start);
        if (device) {
            LStrCpyMaxPath(out, prefix + start);
            return true;
        }
        prefix[i] = saved;
        start = i + 1;
    }
    return false;
}
