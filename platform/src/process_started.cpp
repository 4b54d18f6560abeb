// CreateProcessW and GetExitCodeProcess: host programs run, Windows'
// programs are recorded (process_host.h).
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <new>
#include <unordered_map>

#include "call_recorder.h"
#include "command_line.h"
#include "process_host.h"
#include "waitable_object.h"
#include "winplat/process.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// A started program's process; signal state under WaitLock().
class StartedProcessObject : public WaitableObject
{
public:
    // Set once and never cleared: at creation for a recorded program that does not keep running,
    // by the reaper of a host process, or by EndStartedProcess.
    bool IsSignalledFor(DWORD) const override { return ended; }

    bool ended = false;
    // Stays STILL_ACTIVE until the process ends, which is what GetExitCodeProcess reports for a
    // running one.
    DWORD exit_code = STILL_ACTIVE;
};

// Its first thread ends with it.
class StartedThreadObject : public WaitableObject
{
public:
    explicit StartedThreadObject(std::shared_ptr<StartedProcessObject> process) : process_(std::move(process)) {}
    // Delegates to the shared process object, so the thread handle is signalled exactly when the
    // process handle is.
    bool IsSignalledFor(DWORD thread_id) const override { return process_->IsSignalledFor(thread_id); }

private:
    // Shared ownership keeps the process object alive while only the thread handle remains open.
    std::shared_ptr<StartedProcessObject> process_;
};

// What a recorded Windows program reports. SetStartedProcessOutcome sets it, and each
// CreateProcessW call reads it once. The defaults mean the program has already ended with exit
// code 0.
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
    // Allocated and never freed, so it stays usable during static destruction. Weak pointers let a
    // process object die once its handles close.
    static auto* running = new std::unordered_map<DWORD, std::weak_ptr<StartedProcessObject>>;
    return *running;
}

// Recorded programs get ids stepping by 8 from here: 0x2000, 0x2008, and so on. Each thread id is
// its process id plus 4, for example 0x2004, so no thread id equals a process id handed out this
// way.
std::atomic<DWORD> g_next_id{0x2000};

// Validates the arguments, puts the program name into *program and returns the first error.
// Without an application name, the program is the first word of the command line, split by shell
// rules. An empty name or one of only spaces and tabs, such as application u"  ", gives
// ERROR_FILE_NOT_FOUND. Only after these checks does the recorder's failure, set through
// FailCreateProcess, decide the result, so bad arguments are still reported as such.
DWORD ProgramError(LPCWSTR application, LPCWSTR command_line, LPSTARTUPINFOW startup,
                   LPPROCESS_INFORMATION information, std::u16string* program)
{
    if ((!application && !command_line) || !startup || !information)
        return ERROR_INVALID_PARAMETER;
    *program = application ? std::u16string(application)
                           : SplitCommandLine(command_line, ArgumentRules::Shell).front();
    if (program->find_first_not_of(u" \t") == std::u16string::npos)
        return ERROR_FILE_NOT_FOUND;
    return Recorder().Failure();
}

// Heap hand-off to the reaper thread, which deletes it. The shared pointer keeps the process
// object alive even if every handle closes first.
struct Reaping {
    pid_t pid;
    std::shared_ptr<StartedProcessObject> process;
};

// Waits for the host process to end and signals its handle; the process is
// reaped even when every handle to it was closed before.
void* ReapHostProcess(void* argument)
{
    Reaping* reaping = static_cast<Reaping*>(argument);
    int status = 0;
    pid_t ended;
    // Retries when a signal interrupts the wait. Any other waitpid failure ends the loop and
    // becomes exit code 1 below.
    do
        ended = waitpid(reaping->pid, &status, 0);
    while (ended < 0 && errno == EINTR);
    {
        // The state is changed while a SignalChange is alive, as EndStartedProcess also does, so
        // waiters and GetExitCodeProcess see ended and exit_code together.
        SignalChange change;
        reaping->process->ended = true;
        // ExitCodeFromStatus turns the wait status into the exit code, and 1 is used when waitpid
        // failed.
        reaping->process->exit_code = ended == reaping->pid ? ExitCodeFromStatus(status) : 1;
    }
    delete reaping;
    return nullptr;
}

// Starts the reaper of a spawned process; false when no thread could be
// made (the process is then ended and reaped here).
bool WatchHostProcess(pid_t pid, const std::shared_ptr<StartedProcessObject>& process)
{
    // Uses nothrow so that running out of memory takes the same cleanup path as a failed
    // pthread_create.
    auto* reaping = new (std::nothrow) Reaping{pid, process};
    pthread_attr_t attributes;
    bool started = false;
    if (reaping && pthread_attr_init(&attributes) == 0) {
        // Detached, since nothing ever joins the reaper.
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_attr_setstacksize(&attributes, 256 * 1024);
        pthread_t thread;
        started = pthread_create(&thread, &attributes, ReapHostProcess, reaping) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started)
        return true;
    // Without a reaper the child would never be waited for, so it is killed and waited for here,
    // leaving no zombie. The caller then fails the whole CreateProcessW.
    delete reaping;
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// A lower priority class lowers the host process's priority as far.
void ApplyPriorityClass(pid_t pid, DWORD creation_flags)
{
    // IDLE wins when both flags are set. For example, a process at nice 0 goes to 19 for IDLE or
    // to 5 for BELOW_NORMAL, and every other class leaves the priority alone.
    int lower = 0;
    if (creation_flags & IDLE_PRIORITY_CLASS)
        lower = 19;
    else if (creation_flags & BELOW_NORMAL_PRIORITY_CLASS)
        lower = 5;
    if (lower == 0)
        return;
    // getpriority can legitimately return -1, so errno, cleared first, is how failure is told
    // apart. On failure the priority is left as it is.
    errno = 0;
    int current = getpriority(PRIO_PROCESS, pid);
    if (errno == 0)
        setpriority(PRIO_PROCESS, pid, current + lower);
}

// Runs a host program; ERROR_SUCCESS with the process's id and a process
// object that its reaper signals at the end.
DWORD StartHostProgram(const std::u16string& program, LPCWSTR application, LPCWSTR command_line,
                       DWORD creation_flags, LPCWSTR current_directory, DWORD* id,
                       std::shared_ptr<StartedProcessObject>* process)
{
    std::string host;
    // Maps the Windows program name to a host path, and any error from that is returned unchanged.
    DWORD error = FindHostProgram(program, &host);
    if (error != ERROR_SUCCESS)
        return error;
    // The program's own runtime splits its arguments as the C runtime does.
    std::vector<std::u16string> arguments =
        SplitCommandLine(command_line ? command_line : application, ArgumentRules::Runtime);
    pid_t pid = -1;
    // The arguments start with the program's own name, taken from the command line, or from the
    // application name when the command line is null.
    error = SpawnHostProgram(host, arguments, current_directory, &pid);
    if (error != ERROR_SUCCESS)
        return error;
    // Applied right after the spawn, so it lowers an already running child.
    ApplyPriorityClass(pid, creation_flags);
    *process = std::make_shared<StartedProcessObject>();
    // The process object exists before the reaper starts, because the reaper writes into it. If no
    // reaper starts, the child is already killed and reaped, and the error makes CreateProcessW
    // fail.
    if (!WatchHostProcess(pid, *process))
        return ERROR_NOT_ENOUGH_MEMORY;
    *id = static_cast<DWORD>(pid);
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace winplat

BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL inherit_handles, DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information)
{
    using namespace winplat;
    // Every call is recorded with its inputs as given, failed calls too. The process id is filled
    // in only on success.
    test::StartedProcess call;
    call.application = RecordedText(application);
    call.command_line = RecordedText(command_line);
    call.current_directory = RecordedText(current_directory);
    call.inherit_handles = inherit_handles;
    call.creation_flags = creation_flags;
    call.has_environment = environment != nullptr;
    // A null startup is still recorded, with the startup fields left at their defaults, before
    // ProgramError rejects it.
    if (startup) {
        call.startup_size = startup->cb;
        call.startup_flags = startup->dwFlags;
        call.show_window = startup->wShowWindow;
    }
    std::u16string program;
    DWORD error = ProgramError(application, command_line, startup, information, &program);
    std::shared_ptr<StartedProcessObject> host_process;
    DWORD host_id = 0;
    // Only names that are not Windows programs run on the host. A valid Windows name goes on to be
    // simulated below.
    if (error == ERROR_SUCCESS && !IsWindowsProgramName(program))
        error = StartHostProgram(program, application, command_line, creation_flags, current_directory, &host_id,
                                 &host_process);
    if (error != ERROR_SUCCESS) {
        Recorder().Record(call);
        SetLastError(error);
        return FALSE;
    }
    // Non-null only when a host program was spawned and its reaper started.
    if (host_process) {
        call.process_id = host_id;
        information->dwProcessId = host_id;
        information->dwThreadId = host_id;  // a host process's first thread has its id
        // The thread handle is made first, while host_process is still valid, because the next
        // line moves it into the process handle.
        information->hThread = InsertHandle(std::make_shared<StartedThreadObject>(host_process));
        information->hProcess = InsertHandle(std::move(host_process));
        Recorder().Record(call);
        return TRUE;
    }

    // A recorded Windows program: nothing runs, and its state comes from the outcome in force when
    // this call is made.
    auto process = std::make_shared<StartedProcessObject>();
    {
        Outcome& outcome = TheOutcome();
        std::lock_guard<std::mutex> guard(outcome.lock);
        // For example, with keep_running false and exit code 3, the process is ended at once and
        // GetExitCodeProcess reports 3. With keep_running true it reports STILL_ACTIVE until
        // EndStartedProcess.
        process->ended = !outcome.keep_running;
        process->exit_code = process->ended ? outcome.exit_code : STILL_ACTIVE;
    }
    call.process_id = g_next_id.fetch_add(8);
    // Only running processes are registered, so EndStartedProcess returns false for one created
    // already ended.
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
    // The current process's pseudo-handle always reads as still running.
    if (process == GetCurrentProcess()) {
        *exit_code = STILL_ACTIVE;
        return TRUE;
    }
    auto started = winplat::LookupHandleAs<winplat::StartedProcessObject>(process);
    if (!started) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The lock pairs with the reaper thread's write of exit_code, which can happen at any time for
    // a host process.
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
    // Affects only later CreateProcessW calls; processes already created keep their state.
    Outcome& outcome = TheOutcome();
    std::lock_guard<std::mutex> guard(outcome.lock);
    outcome.keep_running = keep_running;
    outcome.exit_code = exit_code;
}

bool EndStartedProcess(DWORD process_id, DWORD exit_code)
{
    // Alive for the whole call, so the map lookup and the state change form one step for waiters.
    SignalChange change;
    auto it = Running().find(process_id);
    if (it == Running().end())
        return false;
    // The entry is dropped whether or not the object still lives, so a second call for the same id
    // returns false. An object whose handles all closed also yields false.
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
