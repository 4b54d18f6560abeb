// ShellExecuteW: requests are recorded, never carried out.
#include "call_recorder.h"
#include "winplat/errors.h"
#include "winplat/shellexec.h"
#include "winplat/testing.h"

namespace {

winplat::CallRecorder<winplat::test::ShellExecution>& Recorder()
{
    static winplat::CallRecorder<winplat::test::ShellExecution> recorder;
    return recorder;
}

// What Windows answers for a request it carried out: any value above 32.
constexpr INT_PTR kDone = 42;

}  // namespace

HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show)
{
    using winplat::RecordedText;
    Recorder().Record({window, RecordedText(verb), RecordedText(file), RecordedText(parameters),
                       RecordedText(directory), show});
    DWORD failure = Recorder().Failure();
    if (failure != 0) {
        SetLastError(failure);
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(failure));
    }
    return reinterpret_cast<HINSTANCE>(kDone);
}

namespace winplat {
namespace test {

std::vector<ShellExecution> TakeShellExecutions() { return Recorder().Take(); }

void FailShellExecute(DWORD result) { Recorder().SetFailure(result); }

}  // namespace test
}  // namespace winplat
