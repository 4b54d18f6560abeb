// Path strings: names that do not exist yet.
#include "foundation/LFile.h"
#include "foundation/LPath.h"
#include "foundation/LPathBuffer.h"
#include "winplat/crt.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"

namespace {

// The counter behind the temporary names of this module.
LONG g_tempNameCounter = 0;

// Every 32-bit counter value is tried at most once.
constexpr uint64_t kMaxAttempts = 0x100000000ull;

bool Fail(WCHAR* out)
{
    out[0] = 0;
    return false;
}

bool Take(WCHAR* out, const WCHAR* path)
{
    LStrCpyMaxPath(out, path);
    return true;
}

}  // namespace

bool LMakeUniqueFileName(WCHAR* out, const WCHAR* folder, const WCHAR* name, const WCHAR* suffix)
{
    WCHAR path[MAX_PATH];
    if (!LJoinPathSuffix(path, folder, name, suffix))
        return Fail(out);
    if (!LFile::Exists(path))
        return Take(out, path);
    for (uint64_t n = 0; n <= 0xFFFFFFFFu; ++n) {
        WCHAR number[16];
        crt::swprintf(number, 16, u"_%u", static_cast<unsigned>(n));
        LPathBuffer numbered;
        numbered.Append(name);
        numbered.Append(number);
        if (!numbered.IsWhole() || !LJoinPathSuffix(path, folder, numbered.GetText(), suffix))
            return Fail(out);
        if (!LFile::Exists(path))
            return Take(out, path);
    }
    return Fail(out);
}

bool LMakeUniqueTempName(const WCHAR* folder, WCHAR* out, const WCHAR* suffix)
{
    WCHAR pattern[64];
    crt::swprintf(pattern, 64, u"%d-%d-%%d", static_cast<int>(GetCurrentProcessId()),
                  static_cast<int>(GetCurrentThreadId()));
    for (uint64_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
        WCHAR name[64];
        crt::swprintf(name, 64, pattern, static_cast<int>(InterlockedExchangeAdd(&g_tempNameCounter, 1)));
        WCHAR path[MAX_PATH];
        if (!LJoinPathSuffix(path, folder, name, suffix))
            return Fail(out);
        if (!LFile::Exists(path))
            return Take(out, path);
    }
    return Fail(out);
}

namespace {

// What trying one candidate name found.
enum class NameTry { Free, Taken, Failed };

// The one walk behind the numbered names: path itself, then "<name>
// (n)<extension>" in its folder for n from 1, each that is no device's name
// handed to tryName until one is free (true, out the name). A failure other
// than the name being taken ends the walk with that candidate in out and
// false; a candidate that does not fit ends it with out "".
template <typename TryName>
bool WalkNumberedNames(WCHAR* out, const WCHAR* path, TryName tryName)
{
    WCHAR candidate[MAX_PATH];
    if (!LStrCpyMaxPath(candidate, path))
        return Fail(out);
    WCHAR folder[MAX_PATH];
    WCHAR base[MAX_PATH];
    WCHAR extension[MAX_PATH];
    LGetFolderPart(folder, candidate);
    LGetNameWithoutExtension(base, candidate);
    LGetFileExtension(extension, candidate);
    if (LIsDeviceName(candidate)) {
        // Every name that keeps the part before the first dot is the
        // device's as well: the number goes there instead (CON.tar.gz gives
        // CON (1).tar.gz).
        const WCHAR* name = candidate;
        for (const WCHAR* p = candidate; *p; ++p) {
            if (LIsPathSeparator(*p))
                name = p + 1;
        }
        size_t length = 0;
        while (name[length] && name[length] != u'.')
            ++length;
        LStrCpyMaxPath(extension, name + length);
        LStrCpyMaxPath(base, name);
        base[length] = 0;
    }
    for (int64_t n = 0; n <= 0x7FFFFFFF; ++n) {
        if (n > 0) {
            WCHAR name[MAX_PATH];
            // A name cut here would come back for every n.
            if (crt::swprintf(name, MAX_PATH, u"%s (%d)", base, static_cast<int>(n)) < 0 ||
                !LJoinPathSuffix(candidate, folder, name, extension))
                return Fail(out);
        }
        // A device's name opens the device: never a file of the job's.
        if (LIsDeviceName(candidate))
            continue;
        switch (tryName(candidate)) {
        case NameTry::Free:
            return Take(out, candidate);
        case NameTry::Failed:
            Take(out, candidate);
            return false;
        case NameTry::Taken:
            break;
        }
    }
    return Fail(out);
}

// Creates path new: Free when created, Taken when something of that name is
// there, Failed otherwise (GetLastError says why).
NameTry CreateNewFile(const WCHAR* path)
{
    LFile file;
    if (file.CreateNew(path))
        return NameTry::Free;
    DWORD error = GetLastError();
    const bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                        (error == ERROR_ACCESS_DENIED && LFile::Exists(path));
    SetLastError(error);
    return exists ? NameTry::Taken : NameTry::Failed;
}

}  // namespace

bool LMakeNumberedFileName(WCHAR* out, const WCHAR* path)
{
    return WalkNumberedNames(out, path, [](const WCHAR* candidate) {
        return LFile::Exists(candidate) ? NameTry::Taken : NameTry::Free;
    });
}

bool LClaimNumberedFileName(WCHAR* out, const WCHAR* path)
{
    return WalkNumberedNames(out, path, CreateNewFile);
}
