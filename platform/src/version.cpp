// GetVersionExW over the configured Windows version.
#include <string.h>

#include <mutex>

#include "winplat/errors.h"
#include "winplat/testing.h"
#include "winplat/version.h"

namespace {

// The version that GetVersionExW reports.
struct Version {
    DWORD major, minor, build;
};

// The build a release of each version carries, for versions a test sets
// without a build number.
DWORD TypicalBuild(DWORD major, DWORD minor)
{
    struct Known {
        DWORD major, minor, build;
    };
    static const Known known[] = {
        {5, 0, 2195}, {5, 1, 2600}, {5, 2, 3790}, {6, 0, 6002},
        {6, 1, 7601}, {6, 2, 9200}, {6, 3, 9600}, {10, 0, 19045},
    };
    // A linear scan of the table. A pair not listed gives build 0.
    for (const Known& k : known)
        if (k.major == major && k.minor == minor)
            return k.build;
    return 0;
}

struct VersionSetting {
    std::mutex lock;
    // Until a test changes it, the reported version is 10.0 with that version's build from the
    // table.
    Version version{10, 0, TypicalBuild(10, 0)};
};

VersionSetting& Setting()
{
    static VersionSetting setting;
    return setting;
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    // The declared size must equal one of the two structure sizes exactly. Any other value, 0
    // included, fails.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The setting is copied under the lock, and the caller's structure is filled outside it.
    Version version;
    {
        VersionSetting& setting = Setting();
        std::lock_guard<std::mutex> guard(setting.lock);
        version = setting.version;
    }
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = version.build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // An all-zero szCSDVersion reports an empty service-pack string.
    memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    // The extended fields are written only when the caller declared the larger structure, so a
    // plain OSVERSIONINFOW is never written past its end.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
        ex->wServicePackMajor = 0;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}

namespace winplat {
namespace test {

void SetWindowsVersion(DWORD major, DWORD minor, DWORD build)
{
    VersionSetting& setting = Setting();
    std::lock_guard<std::mutex> guard(setting.lock);
    // A build of 0 is looked up in the table: (6, 1, 0) gives 7601, while (6, 5, 0) stays at 0.
    setting.version = Version{major, minor, build ? build : TypicalBuild(major, minor)};
}

}  // namespace test
}  // namespace winplat
