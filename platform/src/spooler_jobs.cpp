// The print spooler's printers and jobs. Job ids come from a counter file in
// the platform's root folder, locked while it is read and moved on, so that
// ids keep growing across runs and processes.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "call_recorder.h"
#include "path_map.h"
#include "spooler_printers.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/testing.h"
#include "winplat/winspool.h"

namespace winplat {
namespace {

// deleted is set by SetJobW's delete or cancel commands and read by IsPrintJobDeleted.
struct Job {
    HANDLE printer = nullptr;
    bool deleted = false;
};

struct Spooler {
    std::mutex lock;
    std::vector<std::u16string> printers;
    std::map<HANDLE, std::u16string> open;  // handle -> printer name
    std::map<DWORD, Job> jobs;
    // Handles come from this counter, which moves on by 4 per open and is never moved back, so a
    // closed handle is not given to a later open.
    ULONG_PTR nextHandle = 0x5100;
};

Spooler& TheSpooler()
{
    static Spooler* spooler = new Spooler;  // outlives static destructors
    return *spooler;
}

CallRecorder<SetJobCall>& SetJobCalls()
{
    static CallRecorder<SetJobCall>* calls = new CallRecorder<SetJobCall>;
    return *calls;
}

// ASCII-only case-insensitive match of whole names: "laser" equals "LASER" but not "LASER2"; b
// must be NUL-terminated.
bool SameName(const std::u16string& a, const WCHAR* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        WCHAR x = a[i] >= u'a' && a[i] <= u'z' ? WCHAR(a[i] - 32) : a[i];
        WCHAR y = b[i] >= u'a' && b[i] <= u'z' ? WCHAR(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// How long a job waits for another holder of the counter file, as long as
// a registry call waits for another writer.
constexpr DWORD kCounterBudgetMs = 3000;
// Atomic so SetJobCounterWait can change it while another thread waits for the counter.
std::atomic<DWORD> g_counterBudgetMs{kCounterBudgetMs};

// Why the last job id could not be taken ("" when it was).
std::mutex g_failureLock;
std::string g_failure;

void SetCounterFailure(const std::string& text)
{
    std::lock_guard<std::mutex> guard(g_failureLock);
    g_failure = text;
}

int64_t NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The counter's lock within the budget; false when another holder keeps it.
bool LockCounter(int fd)
{
    const int64_t deadline = NowMs() + g_counterBudgetMs.load();
    for (int attempt = 0;; ++attempt) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Any other flock error gives up at once.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        int64_t left = deadline - NowMs();
        if (left <= 0)
            return false;
        // Waits 1, 2, up to 20 ms over the first 20 tries (210 ms in all), then 20 ms per try,
        // never past the deadline; EINTR is retried like a held lock.
        int64_t wait = attempt < 20 ? 1 + attempt : 20;
        usleep(static_cast<useconds_t>(1000 * (wait < left ? wait : left)));
    }
}

// The next id of the counter file (1 for a new one); 0 when it cannot be
// used, with the reason kept for DescribeSpoolerFailure.
DWORD TakeJobId()
{
    std::string path = PlatformRoot() + "/spooler-job-id";
    // Cleared first, so DescribeSpoolerFailure reports only the latest attempt.
    SetCounterFailure(std::string());
    // Never blocks on a pipe put in its place.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        SetCounterFailure("the spooler's job counter " + path +
                          (errno == EISDIR ? " is a folder" : " cannot be opened (" + std::string(strerror(errno)) + ")"));
        return 0;
    }
    struct stat st;
    // Anything but a regular file is refused, so a FIFO or device is never read as the counter.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetCounterFailure("the spooler's job counter " + path + " is not a file (a FIFO or device)");
        close(fd);
        return 0;
    }
    DWORD id = 0;
    if (!LockCounter(fd)) {
        SetCounterFailure("the spooler's job counter " + path + " is held by another process");
    } else {
        char text[16] = {};
        ssize_t got = pread(fd, text, sizeof text - 1, 0);
        // Reads at most 15 characters; an empty or unparsable file counts as 0 and gives id 1,
        // "41" gives 42, and from 0x7FFFFFFF on the id starts over at 1.
        unsigned long last = got > 0 ? std::strtoul(text, nullptr, 10) : 0;
        id = last >= 0x7FFFFFFF ? 1 : static_cast<DWORD>(last + 1);
        std::string next = std::to_string(id);
        // Truncating first matters when the text gets shorter: after "2147483647", writing "1"
        // alone would leave "1147483647" in the file.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, next.data(), next.size(), 0) != static_cast<ssize_t>(next.size())) {
            SetCounterFailure("the spooler's job counter " + path + " cannot be written (" +
                              std::string(strerror(errno)) + ")");
            id = 0;
        }
        flock(fd, LOCK_UN);
    }
    close(fd);
    return id;
}

}  // namespace

// A name already present in any ASCII case is ignored, keeping the first spelling.
void AddFakePrinter(const WCHAR* name)
{
    if (!name)
        return;
    Spooler& spooler = TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    for (const std::u16string& known : spooler.printers)
        if (SameName(known, name))
            return;
    spooler.printers.push_back(name);
}

// The spooler lock is released while TakeJobId does file I/O and may wait out its budget, so other
// spooler calls are not held up; a counter failure is reported as ERROR_ACCESS_DENIED, with the
// reason left for DescribeSpoolerFailure.
DWORD CreatePrintJob(HANDLE printer, const WCHAR*)
{
    {
        Spooler& spooler = TheSpooler();
        std::lock_guard<std::mutex> guard(spooler.lock);
        if (!spooler.open.count(printer)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    DWORD id = TakeJobId();
    if (id == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    Spooler& spooler = TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    // A fresh record: an id given out again (the counter started over)
    // must not carry the deleted mark of the job that had it before.
    Job job;
    job.printer = printer;
    spooler.jobs[id] = job;
    return id;
}

// An unknown or ended job reads as not deleted.
bool IsPrintJobDeleted(DWORD jobId)
{
    Spooler& spooler = TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    auto it = spooler.jobs.find(jobId);
    return it != spooler.jobs.end() && it->second.deleted;
}

// After this, SetJobW on the id fails with ERROR_INVALID_PARAMETER until CreatePrintJob hands the
// id out again.
void EndPrintJob(DWORD jobId)
{
    Spooler& spooler = TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    spooler.jobs.erase(jobId);
}

std::string DescribeSpoolerFailure()
{
    std::lock_guard<std::mutex> guard(g_failureLock);
    return g_failure;
}

namespace test {

// 0 restores the default budget rather than making waits zero.
void SetJobCounterWait(DWORD milliseconds) { g_counterBudgetMs = milliseconds ? milliseconds : kCounterBudgetMs; }

}  // namespace test

std::vector<SetJobCall> TakeSetJobCalls() { return SetJobCalls().Take(); }

void FailSetJob(DWORD error) { SetJobCalls().SetFailure(error); }

bool PrinterOfHandle(HANDLE printer, std::u16string* name)
{
    Spooler& spooler = TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    auto it = spooler.open.find(printer);
    if (it == spooler.open.end())
        return false;
    *name = it->second;
    return true;
}

}  // namespace winplat

// Each successful open makes a new handle, even for a printer already open, and maps it to the
// registered spelling of the name.
BOOL OpenPrinterW(LPWSTR name, LPHANDLE printer, PVOID)
{
    if (!printer || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *printer = nullptr;
    winplat::Spooler& spooler = winplat::TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    for (const std::u16string& known : spooler.printers) {
        if (winplat::SameName(known, name)) {
            HANDLE handle = reinterpret_cast<HANDLE>(spooler.nextHandle);
            spooler.nextHandle += 4;
            spooler.open[handle] = known;
            *printer = handle;
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
}

BOOL ClosePrinter(HANDLE printer)
{
    winplat::Spooler& spooler = winplat::TheSpooler();
    std::lock_guard<std::mutex> guard(spooler.lock);
    // erase returns how many entries it removed, so 0 marks a handle never opened or already
    // closed.
    if (!spooler.open.erase(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// A failure set through FailSetJob takes precedence over all checks; otherwise the handle, job,
// level and command are checked in that order. Delete and cancel mark the job, while pause, resume
// and 0 are accepted with no effect, and each call is recorded with its result.
BOOL SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE, DWORD command)
{
    winplat::SetJobCall call{jobId, level, command, FALSE};
    DWORD error = winplat::SetJobCalls().Failure();
    if (error == 0) {
        winplat::Spooler& spooler = winplat::TheSpooler();
        std::lock_guard<std::mutex> guard(spooler.lock);
        auto job = spooler.jobs.find(jobId);
        if (!spooler.open.count(printer))
            error = ERROR_INVALID_HANDLE;
        else if (job == spooler.jobs.end())
            error = ERROR_INVALID_PARAMETER;
        else if (level != 0)
            error = ERROR_INVALID_LEVEL;
        else if (command == JOB_CONTROL_DELETE || command == JOB_CONTROL_CANCEL)
            job->second.deleted = true;
        else if (command != JOB_CONTROL_PAUSE && command != JOB_CONTROL_RESUME && command != 0)
            error = ERROR_INVALID_PRINTER_COMMAND;
    }
    call.result = error == 0 ? TRUE : FALSE;
    winplat::SetJobCalls().Record(call);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
