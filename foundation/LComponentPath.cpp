#include "foundation/LComponentPath.h"

#include "foundation/LFile.h"
#include "foundation/LRegKey.h"
#include "foundation/LRegistry.h"
#include "foundation/LSettingsKeys.h"

namespace {

// True only when the machine hive answers that the key or the value is not
// there; a value it refuses to hand over (or any other failure) still
// counts as there.
bool MachineHasNoValue(const WCHAR* keyPath)
{
    LRegKey key;
    LSTATUS status = key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_QUERY_VALUE);
    if (status == ERROR_SUCCESS) {
        DWORD size = 0;
        status = RegQueryValueExW(key.Get(), kLComponentPathName, nullptr, nullptr, nullptr, &size);
    }
    return status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool LGetComponentPath(const WCHAR* name, WCHAR* buffer)
{
    buffer[0] = 0;
    WCHAR keyPath[kLRegTextSize];
    if (!LGetComponentKeyPath(keyPath, name))
        return false;
    if (!LRegGetString(HKEY_LOCAL_MACHINE, keyPath, kLComponentPathName, u"", buffer) &&
        (!MachineHasNoValue(keyPath) ||
         !LRegGetString(HKEY_CURRENT_USER, keyPath, kLComponentPathName, u"", buffer)))
        return false;
    return LFile::Exists(buffer);
}

bool LIsComponentInstalled(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* buffer, DWORD unusedFlags)
{
    return LGetComponentPath(name, buffer);
}

bool LComponentCheckA(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* unusedBuffer, DWORD unusedFlags)
{
    return true;
}

bool LComponentCheckB(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* unusedBuffer, DWORD unusedFlags)
{
    return true;
}
