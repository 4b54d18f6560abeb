/*
 * Builds the path of a fixed-name file from one environment variable, USERNAME under c:\Users on
 * Vista or later and WINDIR before, and deletes that file when it exists.
 */
#include "render_plugin/OemUnloadFile.h"

#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LWindowsVersion.h"
#include "winplat/crt.h"
#include "winplat/environment.h"

namespace {

// A user name is one folder name under c:\Users.
bool IsPlainUserName(const WCHAR* name)
{
    // An empty name stays periods-only and is refused too.
    bool periodsOnly = true;
    for (const WCHAR* c = name; *c; ++c) {
        if (*c == u'\\' || *c == u'/' || *c == u':')
            return false;
        periodsOnly = periodsOnly && *c == u'.';
    }
    return !periodsOnly;
}

}  // namespace

bool OemGetUnloadFilePath(WCHAR* path)
{
    // Every false return leaves path as "".
    path[0] = 0;
    const bool vista = LIsWindowsVistaOrLater();
    WCHAR value[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(vista ? u"USERNAME" : u"WINDIR", value, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means the value was cut.
    if (length == 0 || length >= MAX_PATH)
        return false;
    if (vista && !IsPlainUserName(value))
        return false;
    // One character more than a path holds tells a cut path from a whole one.
    WCHAR formatted[MAX_PATH + 1];
    if (vista)
        LFormatStringW(formatted, MAX_PATH + 1, u"c:\\Users\\%s\\My Documents\\ZizudeDEZ", value);
    else
        LFormatStringW(formatted, MAX_PATH + 1, u"%s\\System32\\ZizudeDEZ", value);
    if (crt::wcslen(formatted) >= MAX_PATH)
        return false;
    crt::wcscpy(path, formatted);
    return true;
}

void OemDeleteUnloadFile()
{
    WCHAR path[MAX_PATH];
    // Any failure to delete is ignored.
    if (OemGetUnloadFilePath(path) && LFile::Exists(path))
        LFile::DeleteWithRetry(path, kOemUnloadDeleteBudget);
}
