// The process's Windows environment variables.
#include <string.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "user_account.h"
#include "winplat/crt.h"
#include "winplat/environment.h"
#include "winplat/errors.h"

namespace {

// Shared by SystemRoot, windir and GetWindowsDirectoryW.
constexpr const WCHAR* kWindowsFolder = u"C:\\Windows";

struct Environment {
    // Guards both seeded and variables; every access goes through Variables with this lock held.
    std::mutex lock;
    bool seeded = false;
    std::vector<std::pair<std::u16string, std::u16string>> variables;  // name, value
};

// With the lock held: the block, made with the variables a Windows session
// has that the platform's callers read.
std::vector<std::pair<std::u16string, std::u16string>>& Variables(Environment& environment)
{
    // The variables are seeded on first use only, so CurrentUserName is read once. Since seeded
    // stays true, a variable the caller removes is never put back.
    if (!environment.seeded) {
        environment.seeded = true;
        environment.variables = {
            {u"SystemDrive", u"C:"},
            {u"SystemRoot", kWindowsFolder},
            {u"USERNAME", winplat::CurrentUserName()},
            {u"windir", kWindowsFolder},
        };
    }
    return environment.variables;
}

Environment& TheEnvironment()
{
    // Constructed on the first call; C++ makes that initialisation thread-safe.
    static Environment environment;
    return environment;
}

}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Environment& environment = TheEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    // Names match without regard to case, and the first match wins.
    for (const auto& variable : Variables(environment)) {
        if (crt::_wcsicmp(variable.first.c_str(), name) != 0)
            continue;
        DWORD length = static_cast<DWORD>(variable.second.size());
        // Example: SystemDrive is "C:", of length 2. A size of 2 returns 3, the size needed. A
        // size of 3 copies the value with its NUL and returns 2.
        if (!buffer || size <= length)
            return length + 1;
        memcpy(buffer, variable.second.c_str(), (length + 1) * sizeof(WCHAR));
        // An empty value returns 0, as a failure does, so the last error is cleared to tell the
        // two apart.
        if (length == 0)
            SetLastError(ERROR_SUCCESS);
        return length;
    }
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value)
{
    // Rejects a null or empty name and any name containing '='.
    if (!name || !*name || crt::wcschr(name, u'=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Environment& environment = TheEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    auto& variables = Variables(environment);
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (crt::_wcsicmp(it->first.c_str(), name) == 0) {
            // A replaced variable keeps the case its name was first stored with. A null value
            // removes the variable.
            if (value)
                it->second = value;
            else
                variables.erase(it);
            return TRUE;
        }
    }
    // Removing a variable that does not exist still succeeds.
    if (value)
        variables.emplace_back(name, value);
    return TRUE;
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size)
{
    UINT length = static_cast<UINT>(crt::wcslen(kWindowsFolder));
    // Uses the same convention as GetEnvironmentVariableW: a buffer that is too small gets the
    // size needed with the NUL.
    if (!buffer || size <= length)
        return length + 1;
    memcpy(buffer, kWindowsFolder, (length + 1) * sizeof(WCHAR));
    return length;
}
