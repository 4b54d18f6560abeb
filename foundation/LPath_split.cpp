// Path strings: splitting a path into its parts.
#include "foundation/LFile.h"
#include "foundation/LPath.h"
#include "foundation/LPathBuffer.h"
#include "winplat/characters.h"

namespace {

// The character after the last separator of path (the path itself when it
// has none).
const WCHAR* FindName(const WCHAR* path)
{
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; ++p) {
        if (LIsPathSeparator(*p))
            name = p + 1;
    }
    return name;
}

// The last '.' of text, or null.
const WCHAR* FindLastDot(const WCHAR* text)
{
    const WCHAR* dot = nullptr;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p == '.')
            dot = p;
    }
    return dot;
}

}  // namespace

WCHAR* LGetFolderPart(WCHAR* out, const WCHAR* path)
{
    LPathBuffer folder;
    const uint64_t kNone = ~0ull;
    uint64_t last = kNone;
    // The scan stops after MAX_PATH characters, so a separator beyond them is not seen.
    for (uint64_t i = 0; i < MAX_PATH && path[i]; ++i) {
        if (LIsPathSeparator(path[i]))
            last = i;
    }
    // A path whose only separator is a leading '/' keeps that '/' as its folder ("/a" gives "/").
    // A leading '\' gives "", as does a path without separators.
    if (last == 0 && path[0] == '/')
        folder.AppendChar('/');
    else if (last != kNone)
        folder.AppendRun(path, last);
    folder.CopyTo(out);
    return out;
}

WCHAR* LFile::GetFileNamePart(WCHAR* out, const WCHAR* path)
{
    LPathBuffer name;
    // A bare drive such as "C:" has no name part and gives "" rather than the drive.
    bool bareDrive = path[0] && path[1] == ':' && path[2] == 0;
    if (!bareDrive)
        name.Append(FindName(path));
    name.CopyTo(out);
    return out;
}

WCHAR* LGetNameWithoutExtension(WCHAR* out, const WCHAR* path)
{
    LPathBuffer name;
    // out is filled with the name part first, then overwritten. A dot at the start keeps the whole
    // name (".profile" stays), and "a.b.c" gives "a.b".
    name.Append(LFile::GetFileNamePart(out, path));
    const WCHAR* dot = FindLastDot(name.GetText());
    if (dot && dot != name.GetText())
        name.Truncate(static_cast<uint64_t>(dot - name.GetText()));
    name.CopyTo(out);
    return out;
}

WCHAR* LGetFileExtension(WCHAR* out, const WCHAR* path)
{
    LPathBuffer extension;
    // The dot is looked for only in the name part, so "dir.x\file" gives "". The extension keeps
    // its dot: "a.txt" gives ".txt".
    const WCHAR* dot = FindLastDot(FindName(path));
    if (dot)
        extension.Append(dot);
    extension.CopyTo(out);
    return out;
}

WCHAR* LGetPathRoot(WCHAR* out, const WCHAR* path)
{
    LPathBuffer root;
    // Copies up to and including the first separator at index 2 or later. "C:\x" gives "C:\", and
    // "\\srv\share" gives "\\srv\", which is cut to "\\srv" below.
    for (uint64_t i = 0; path[i] && i < LPathBuffer::kMaxLength; ++i) {
        root.AppendChar(path[i]);
        if (i >= 2 && LIsPathSeparator(path[i]))
            break;
    }
    // A server name (\\server\) loses its closing separator; a drive keeps it.
    if (!IsCharAlphaW(path[0]) && root.GetLength() > 1 && LIsPathSeparator(root.GetLast()))
        root.Truncate(root.GetLength() - 1);
    root.CopyTo(out);
    return out;
}

WCHAR* LGetDriveRoot(WCHAR* out, const WCHAR* path)
{
    LPathBuffer root;
    // The whole run of letters and digits is taken, so "C:\x" gives "C:\" because the run stops at
    // ':', while "data\x" gives "data:\". A leading '/' gives "/", and anything else gives "".
    if (LIsAsciiAlnum(path[0])) {
        uint64_t run = 0;
        while (LIsAsciiAlnum(path[run]))
            ++run;
        root.AppendRun(path, run);
        root.Append(u":\\");
    } else if (path[0] == '/') {
        root.AppendChar('/');
    }
    root.CopyTo(out);
    return out;
}
