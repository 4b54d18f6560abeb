// Recorded system services: desktop settings, debugger output and file
// security (winplat/system_services.h).
#include <map>
#include <mutex>

#include "call_recorder.h"
#include "file_path_argument.h"
#include "path_map.h"
#include "text_utf.h"
#include "test_state.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/system_services.h"
#include "winplat/testing_shell.h"

namespace winplat {
namespace {

// The recorder is made on first use, so it exists whenever a caller reaches it.
CallRecorder<test::SystemParametersCall>& ParameterCalls()
{
    static CallRecorder<test::SystemParametersCall> recorder;
    return recorder;
}

CallRecorder<std::string>& DebugStrings()
{
    static CallRecorder<std::string> recorder;
    return recorder;
}

// Recorded DACLs by file, plus an error that, while nonzero, makes every SetFileSecurityW call
// fail with it.
struct FileDacls {
    std::mutex lock;
    std::map<std::u16string, std::vector<BYTE>> acls;  // by the upper-cased full path
    DWORD failure = 0;
};

FileDacls& Dacls()
{
    static FileDacls dacls;
    return dacls;
}

// Falls back to the path as given when normalization fails; only ASCII letters are upper-cased, so
// paths differing only in the case of other letters stay distinct keys.
std::u16string DaclKey(const WCHAR* path)
{
    std::u16string full;
    if (NormalizeWindowsPath(path, &full) != ERROR_SUCCESS)
        full = path;
    for (WCHAR& c : full)
        if (c >= 'a' && c <= 'z')
            c = static_cast<WCHAR>(c - 'a' + 'A');
    return full;
}

}  // namespace
}  // namespace winplat

BOOL SystemParametersInfoW(UINT action, UINT ui_param, PVOID pv_param, UINT win_ini)
{
    std::u16string text;
    // Only the wallpaper action reads pv_param as text; for the others the recorded text is empty.
    if (action == SPI_SETDESKWALLPAPER)
        text = winplat::RecordedText(static_cast<const WCHAR*>(pv_param));
    winplat::ParameterCalls().Record({action, ui_param, text, win_ini});
    return TRUE;
}

void OutputDebugStringA(LPCSTR text) { winplat::DebugStrings().Record(text ? text : ""); }

void OutputDebugStringW(LPCWSTR text) { winplat::DebugStrings().Record(winplat::ToUtf8(winplat::RecordedText(text))); }

BOOL SetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor)
{
    if (!path || !descriptor || !IsValidSecurityDescriptor(descriptor)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    winplat::FileDacls& dacls = winplat::Dacls();
    {
        std::lock_guard<std::mutex> guard(dacls.lock);
        // The injected failure is checked before the file is, so it applies even to missing files.
        if (dacls.failure) {
            SetLastError(dacls.failure);
            return FALSE;
        }
    }
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return FALSE;  // its error stands
    // Calls without the DACL bit succeed without touching the record.
    if (!(information & DACL_SECURITY_INFORMATION))
        return TRUE;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    if (dacl && !IsValidAcl(dacl)) {
        SetLastError(ERROR_INVALID_ACL);
        return FALSE;
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(dacl);
    std::vector<BYTE> copy;
    // An absent or null DACL is recorded as an empty vector, replacing any earlier bytes for the
    // file.
    if (present && dacl)
        copy.assign(bytes, bytes + dacl->AclSize);
    std::lock_guard<std::mutex> guard(dacls.lock);
    // The key is the normalized, upper-cased path, so a later read through another spelling of the
    // same file finds it.
    dacls.acls[winplat::DaclKey(path)] = copy;
    return TRUE;
}

namespace winplat {
namespace test {

std::vector<SystemParametersCall> TakeSystemParametersCalls() { return ParameterCalls().Take(); }

std::vector<std::string> TakeDebugStrings() { return DebugStrings().Take(); }

bool ReadRecordedFileDacl(const WCHAR* path, std::vector<BYTE>* acl)
{
    FileDacls& dacls = Dacls();
    std::lock_guard<std::mutex> guard(dacls.lock);
    auto it = dacls.acls.find(DaclKey(path));
    if (it == dacls.acls.end())
        return false;
    *acl = it->second;
    return true;
}

void FailFileSecurity(DWORD error)
{
    FileDacls& dacls = Dacls();
    std::lock_guard<std::mutex> guard(dacls.lock);
    dacls.failure = error;
}

}  // namespace test

void test_state::ResetFileSecurityRecord()
{
    FileDacls& dacls = Dacls();
    std::lock_guard<std::mutex> guard(dacls.lock);
    dacls.acls.clear();
    // Also clears any injected failure, so after a reset SetFileSecurityW records again.
    dacls.failure = 0;
}

}  // namespace winplat
