// ExitWindowsEx: requests are recorded, never carried out.
#include "call_recorder.h"
#include "process_token.h"
#include "winplat/errors.h"
#include "winplat/shutdown.h"
#include "winplat/testing.h"
#include "winplat/token.h"

namespace {

winplat::CallRecorder<winplat::test::ExitWindowsRequest>& Recorder()
{
    static winplat::CallRecorder<winplat::test::ExitWindowsRequest> recorder;
    return recorder;
}

}  // namespace

// Only shutdown, reboot and power-off need the shutdown privilege enabled, and a missing privilege
// takes precedence over a failure set through FailExitWindows. Every call is recorded with whether
// it succeeded, failed ones included.
BOOL ExitWindowsEx(UINT flags, DWORD reason)
{
    DWORD error = ERROR_SUCCESS;
    if ((flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) &&
        !winplat::IsProcessPrivilegeEnabled(SE_SHUTDOWN_NAME))
        error = ERROR_PRIVILEGE_NOT_HELD;
    else
        error = Recorder().Failure();
    Recorder().Record({flags, reason, error == ERROR_SUCCESS});
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

namespace winplat {
namespace test {

std::vector<ExitWindowsRequest> TakeExitWindowsRequests() { return Recorder().Take(); }

void FailExitWindows(DWORD error) { Recorder().SetFailure(error); }

}  // namespace test
}  // namespace winplat
