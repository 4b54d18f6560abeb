// The file faults that tests set: failing writes, reads, seeks and opens.
#include "file_faults.h"

#include <mutex>

#include "winplat/errors.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

// A byte budget: once spent, every transfer fails with the error.
struct ByteFault {
    // on is false by default, so a default ByteFault lets every transfer through.
    bool on = false;
    ULONGLONG left = 0;
    DWORD error = ERROR_SUCCESS;

    // Within the budget, the whole transfer is allowed. Past it, only the bytes left are allowed
    // and the error is returned. Example: left 10 and wanted 25 allow 10 and return error. Once
    // left is 0, every transfer is allowed 0 and fails.
    DWORD Allow(DWORD wanted, DWORD* allowed) const
    {
        *allowed = wanted;
        // left is not changed here; Count spends it after the transfer with the bytes that
        // actually moved.
        if (!on || wanted <= left)
            return ERROR_SUCCESS;
        *allowed = static_cast<DWORD>(left);
        return error;
    }
    void Count(DWORD moved)
    {
        // The subtraction is clamped, so left stops at 0 and never wraps around.
        if (on)
            left -= moved < left ? moved : left;
    }
};

struct Faults {
    // A single lock guards all the fault state below.
    std::mutex lock;
    ByteFault writes;
    ByteFault reads;
    bool seeks_on = false;
    // While seeks_on is set, this many seeks succeed and every later one fails with seek_error.
    DWORD seeks_left = 0;
    DWORD seek_error = ERROR_SUCCESS;
    // opens_left opens succeed, then open_failures opens fail, then opens succeed again. Open
    // faults are active only while open_failures is nonzero.
    DWORD opens_left = 0;
    DWORD open_failures = 0;
    DWORD open_error = ERROR_SUCCESS;
};

Faults& State()
{
    static Faults faults;
    return faults;
}

}  // namespace

DWORD WriteAllowance(DWORD wanted, DWORD* allowed)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    return faults.writes.Allow(wanted, allowed);
}

DWORD ReadAllowance(DWORD wanted, DWORD* allowed)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    return faults.reads.Allow(wanted, allowed);
}

void CountWritten(DWORD bytes)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.writes.Count(bytes);
}

void CountRead(DWORD bytes)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.reads.Count(bytes);
}

// Example: after FailFileSeeksAfter(2, e), the first two calls return ERROR_SUCCESS and every
// later call returns e until ClearFileFaults.
DWORD TakeSeekFault()
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    if (!faults.seeks_on)
        return ERROR_SUCCESS;
    if (faults.seeks_left > 0) {
        --faults.seeks_left;
        return ERROR_SUCCESS;
    }
    return faults.seek_error;
}

// Example: after FailFileOpensAfter(1, 2, e), the first open succeeds, the next two get e, and
// later opens succeed.
DWORD TakeOpenFault()
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    if (faults.open_failures == 0)
        return ERROR_SUCCESS;
    if (faults.opens_left > 0) {
        --faults.opens_left;
        return ERROR_SUCCESS;
    }
    --faults.open_failures;
    return faults.open_error;
}

namespace test {

void FailFileWritesAfter(ULONGLONG bytes, DWORD error)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    // Replaces any earlier write budget, including one already spent.
    faults.writes = ByteFault{true, bytes, error};
}

void FailFileReadsAfter(ULONGLONG bytes, DWORD error)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.reads = ByteFault{true, bytes, error};
}

void FailFileSeeksAfter(DWORD seeks, DWORD error)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.seeks_on = true;
    faults.seeks_left = seeks;
    faults.seek_error = error;
}

void FailFileOpensAfter(DWORD opens, DWORD failures, DWORD error)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.opens_left = opens;
    faults.open_failures = failures;
    faults.open_error = error;
}

// seeks_left and opens_left are left as they are, but they have no effect while seeks_on is false
// and open_failures is zero.
void ClearFileFaults()
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);
    faults.writes = ByteFault();
    faults.reads = ByteFault();
    faults.seeks_on = false;
    faults.open_failures = 0;
}

}  // namespace test
}  // namespace winplat
