#pragma once
// The record a stand-in keeps of the calls it answered, and the failure a
// test asked it to give, behind one lock.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "winplat/types.h"

namespace winplat {

// A text argument as recorded: a null one is recorded as empty.
inline std::u16string RecordedText(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

template <typename Call>
class CallRecorder
{
public:
    void Record(Call call)
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
    }
    // The calls recorded so far, oldest first; the record starts again.
    std::vector<Call> Take()
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<Call> taken;
        taken.swap(calls_);
        return taken;
    }
    // The failure the next calls give; 0 for none.
    void SetFailure(DWORD failure)
    {
        std::lock_guard<std::mutex> guard(lock_);
        failure_ = failure;
    }
    DWORD Failure()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return failure_;
    }

private:
    std::mutex lock_;
    std::vector<Call> calls_;
    DWORD failure_ = 0;
};

}  // namespace winplat
