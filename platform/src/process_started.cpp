// CreateProcessW and GetExitCodeProcess: programs are recorded, never run.
#include <atomic>
#include <unordered_map>

#include "call_recorder.h"
#include "command_line.h"
#include "waitable_object.h"
#include "winplat/process.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// A started program's process; signal state under WaitLock().
class StartedProcessObject : public WaitableObject
{
public:
    bool IsSignalledFor(DWORD) const override { return ended; }

    bool ended = false;
    DWORD exit_code = STILL_ACTIVE;
};

// Its first thread ends with it.
class StartedThreadObject : public WaitableObject
{
public:
    explicit StartedThreadObject(std::shared_ptr<StartedProcessObject> process) : process_(std::move(process)) {}
    bool IsSignalledFor(DWORD thread_id) const override { return process_->IsSignalledFor(thread_id); }

private:
    std::shared_ptr<StartedProcessObject> process_;
};

struct Outcome {
    std::mutex lock;
    bool keep_running = false;
    DWORD exit_code = 0;
};

Outcome& TheOutcome()
{
    static Outcome outcome;
    return outcome;
}

CallRecorder<test::StartedProcess>& Recorder()
{
    static CallRecorder<test::StartedProcess> recorder;
    return recorder;
}

// Processes that still run, by id, under WaitLock().
std::unordered_map<DWORD, std::weak_ptr<StartedProcessObject>>& Running()
{
    static auto* running = new std::unordered_map<DWORD, std::weak_ptr<StartedProcessObject>>;
    return *running;
}

std::atomic<DWORD> g_next_id{0x2000};

DWORD ProgramError(LPCWSTR application, LPCWSTR command_line, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION information)
{
    if ((!application && !command_line) || !startup || !information)
        return ERROR_INVALID_PARAMETER;
    std::u16string program =
        application ? std::u16string(application)
                    : SplitCommandLine(command_line, ArgumentRules::Shell).front();
    if (program.find_first_not_of(u" \t") == std::u16string::npos)
        return ERROR_FILE_NOT_FOUND;
    return Recorder().Failure();
}

}  // namespace
}  // namespace winplat

BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL inherit_handles, DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information)
{
    using namespace winplat;
    test::StartedProcess call;
    call.application = RecordedText(application);
    call.command_line = RecordedText(command_line);
    call.current_directory = RecordedText(current_directory);
    call.inherit_handles = inherit_handles;
    call.creation_flags = creation_flags;
    call.has_environment = environment != nullptr;
    if (startup) {
        call.startup_size = startup->cb;
        call.startup_flags = startup->dwFlags;
        call.show_window = startup->wShowWindow;
    }
    DWORD error = ProgramError(application, command_line, startup, information);
    if (error != ERROR_SUCCESS) {
        Recorder().Record(call);
        SetLastError(error);
        return FALSE;
    }

    auto process = std::make_shared<StartedProcessObject>();
    {
        Outcome& outcome = TheOutcome();
        std::lock_guard<std::mutex> guard(outcome.lock);
        process->ended = !outcome.keep_running;
        process->exit_code = process->ended ? outcome.exit_code : STILL_ACTIVE;
    }
    call.process_id = g_next_id.fetch_add(8);
    if (!process->ended) {
        std::lock_guard<std::mutex> guard(WaitLock());
        Running()[call.process_id] = process;
    }
    information->dwProcessId = call.process_id;
    information->dwThreadId = call.process_id + 4;
    information->hThread = InsertHandle(std::make_shared<StartedThreadObject>(process));
    information->hProcess = InsertHandle(std::move(process));
    Recorder().Record(call);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code)
{
    if (!exit_code) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process == GetCurrentProcess()) {
        *exit_code = STILL_ACTIVE;
        return TRUE;
    }
    auto started = winplat::LookupHandleAs<winplat::StartedProcessObject>(process);
    if (!started) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(winplat::WaitLock());
    *exit_code = started->exit_code;
    return TRUE;
}

namespace winplat {
namespace test {

std::vector<StartedProcess> TakeStartedProcesses() { return Recorder().Take(); }

void FailCreateProcess(DWORD error) { Recorder().SetFailure(error); }

void SetStartedProcessOutcome(bool keep_running, DWORD exit_code)
{
    Outcome& outcome = TheOutcome();
    std::lock_guard<std::mutex> guard(outcome.lock);
    outcome.keep_running = keep_running;
    outcome.exit_code = exit_code;
}

bool EndStartedProcess(DWORD process_id, DWORD exit_code)
{
    SignalChange change;
    auto it = Running().find(process_id);
    if (it == Running().end())
        return false;
    std::shared_ptr<StartedProcessObject> process = it->second.lock();
    Running().erase(it);
    if (!process)
        return false;
    process->ended = true;
    process->exit_code = exit_code;
    return true;
}

}  // namespace test
}  // namespace winplat
