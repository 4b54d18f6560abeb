// The six process starters (LProcessRun.h) share one procedure.
#include "foundation/LProcessRun.h"

#include "foundation/LStrFunctions.h"
#include "foundation/LTrace.h"
#include "winplat/kernel.h"
#include "winplat/process.h"

namespace {

// Room for the copy of the command line with its terminating zero, so at most 4095 characters are
// run.
constexpr size_t kCommandLineSize = 4096;

// What Run does once the process started. Wait waits only for a nonzero time, HandOver gives the
// process handle to the caller, and WaitForExitCode always waits and then reads the exit code.
enum class AfterStart { Wait, HandOver, WaitForExitCode };

// Fixed for each starter: the trace text for a failed start, the creation flags and the step after
// the start.
struct StartRequest {
    const char* failureText;
    DWORD creationFlags;
    AfterStart after;
};

// Starts the process; on success *info holds both handles.
bool StartHidden(const WCHAR* commandLine, DWORD creationFlags, PROCESS_INFORMATION* info)
{
    *info = PROCESS_INFORMATION{};
    // CreateProcessW may write into the line, so it gets a copy; a line that
    // does not fit is refused rather than run cut.
    WCHAR line[kCommandLineSize];
    // A null line, or one of 4096 characters or more, fails before anything is started, so *info
    // stays zeroed.
    if (!commandLine || LStrLenW(commandLine) >= kCommandLineSize)
        return false;
    LStrCpyNW(line, commandLine, kCommandLineSize);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    // With no application name, the program is taken from the line. Handles are not inherited, and
    // the process gets the caller's environment and current folder.
    return CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr, &startup, info) !=
           FALSE;
}

LResult Run(const StartRequest& request, LProgress* progress, const WCHAR* commandLine, DWORD waitMilliseconds,
            DWORD* exitCode, HANDLE* handedOver)
{
    // Cleared first, so a failed start leaves the caller's handle null.
    if (handedOver)
        *handedOver = nullptr;
    PROCESS_INFORMATION info;
    if (!StartHidden(commandLine, request.creationFlags, &info)) {
        LTrace(request.failureText);
        return LResult::kFailed;
    }
    // The thread handle is never used; only the process handle is kept for waiting or handing
    // over.
    CloseHandle(info.hThread);
    LResult result = LResult::kDone;
    switch (request.after) {
    case AfterStart::HandOver:
        // A caller without a place for the handle lets the process run on;
        // the handle is closed below, not leaked.
        if (handedOver) {
            *handedOver = info.hProcess;
            // Returning here skips the CloseHandle below, so the caller owns the handle.
            return LResult::kDone;
        }
        break;
    case AfterStart::Wait:
        // progress is dereferenced only on the two wait paths; the Asyc starters pass null and use
        // only HandOver.
        if (waitMilliseconds != 0)
            result = progress->Wait(info.hProcess, waitMilliseconds);
        break;
    case AfterStart::WaitForExitCode:
        result = progress->Wait(info.hProcess, waitMilliseconds);
        // The exit code is read only when the wait gave kDone, meaning the process ended.
        if (result == LResult::kDone && exitCode)
            GetExitCodeProcess(info.hProcess, exitCode);
        break;
    }
    CloseHandle(info.hProcess);
    return result;
}

// Every start gets a new console; the low variants add the below-normal priority class.
constexpr DWORD kNormal = CREATE_NEW_CONSOLE;
constexpr DWORD kLow = CREATE_NEW_CONSOLE | BELOW_NORMAL_PRIORITY_CLASS;

}  // namespace

LResult ProcessRunCommandLineProcess(LProgress& progress, const WCHAR* commandLine, DWORD waitMilliseconds)
{
    // Static, so each starter builds its request only once.
    static const StartRequest request{"ProcessRunCommandLineProcess FAILED ", kNormal, AfterStart::Wait};
    return Run(request, &progress, commandLine, waitMilliseconds, nullptr, nullptr);
}

int ProcessRunCommandLineProcessAsyc(const WCHAR* commandLine, HANDLE* process)
{
    static const StartRequest request{"ProcessRunCommandLineProcessAsyc FAILED ", kNormal, AfterStart::HandOver};
    // GetCode turns the LResult into the int that the Asyc starters return.
    return Run(request, nullptr, commandLine, 0, nullptr, process).GetCode();
}

LResult ProcessRunCommandLineProcessWithExitCode(LProgress& progress, const WCHAR* commandLine,
                                                 DWORD waitMilliseconds, DWORD* exitCode)
{
    static const StartRequest request{"ProcessRunCommandLineProcessWithExitCode FAILED ", kNormal,
                                      AfterStart::WaitForExitCode};
    return Run(request, &progress, commandLine, waitMilliseconds, exitCode, nullptr);
}

LResult ProcessRunCommandLineProcessLowPriority(LProgress& progress, const WCHAR* commandLine,
                                                DWORD waitMilliseconds)
{
    static const StartRequest request{"ProcessRunCommandLineProcessLowPriority FAILED ", kLow, AfterStart::Wait};
    return Run(request, &progress, commandLine, waitMilliseconds, nullptr, nullptr);
}

int ProcessRunCommandLineProcessLowPriorityAsyc(const WCHAR* commandLine, HANDLE* process)
{
    static const StartRequest request{"ProcessRunCommandLineProcessLowPriorityAsyc FAILED ", kLow,
                                      AfterStart::HandOver};
    return Run(request, nullptr, commandLine, 0, nullptr, process).GetCode();
}

LResult ProcessRunCommandLineProcessLowPriorityWithExitCode(LProgress& progress, const WCHAR* commandLine,
                                                            DWORD waitMilliseconds, DWORD* exitCode)
{
    static const StartRequest request{"ProcessRunCommandLineProcessLowPriorityWithExitCode FAILED ", kLow,
                                      AfterStart::WaitForExitCode};
    return Run(request, &progress, commandLine, waitMilliseconds, exitCode, nullptr);
}
