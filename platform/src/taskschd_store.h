#pragma once
// The Task Scheduler stand-in's shared state: the registered tasks, the
// failures a test asked for, the live objects and the program handlers.
#include <atomic>
#include <string>

#include "winplat/taskschd_host.h"

namespace winplat {
namespace tasks {

// The failure the step gives now (S_OK for none).
HRESULT StepResult(const char* step);
// Replaces a task of the same path and version (without regard to case) or
// adds it.
void Store(const ScheduledTaskRecord& record);
// Removes it; false when there is none.
bool Remove(int version, const std::u16string& path);
bool Exists(int version, const std::u16string& path);
// The 2.0 tasks directly under the root folder.
std::vector<ScheduledTaskRecord> RootTasks();
std::u16string Text(const WCHAR* text);
bool SameNoCase(const std::u16string& a, const std::u16string& b);

std::atomic<long>& LiveObjects();

// Reference counting for the stand-in's objects; each counts as live.
template <typename Interface>
class Object : public Interface
{
public:
    Object() { ++LiveObjects(); }
    virtual ~Object() { --LiveObjects(); }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        long count = --references_;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

private:
    std::atomic<long> references_{1};
};

}  // namespace tasks
}  // namespace winplat
