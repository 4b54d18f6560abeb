/*
 * Answers Windows version tests by reading GetVersionExW afresh on each call and comparing major,
 * then minor: IsAtLeast(6, 1) holds for 6.1, 6.3 and 10.0 but not for 6.0.
 */
#include "foundation/LWindowsVersion.h"

#include "winplat/version.h"

namespace {

// Whether the version is at least major.minor.
bool IsAtLeast(DWORD major, DWORD minor)
{
    DWORD have_major = 0;
    DWORD have_minor = 0;
    GetWindowsVersion(have_major, have_minor);
    return have_major > major || (have_major == major && have_minor >= minor);
}

}  // namespace

void GetWindowsVersion(DWORD& major, DWORD& minor)
{
    OSVERSIONINFOW info{};
    // The struct is zeroed and its size field set before the call reads it.
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExW(&info);
    major = info.dwMajorVersion & 0xFF;
    minor = info.dwMinorVersion & 0xFF;
}

bool LIsWindowsVistaOrLater()
{
    return IsAtLeast(6, 0);
}

bool LIsWindows7OrLater()
{
    return IsAtLeast(6, 1);
}

bool LIsWindows8OrLater()
{
    return IsAtLeast(6, 2);
}
