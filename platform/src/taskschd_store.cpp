/*
 * Holds the Task Scheduler objects' process-wide state behind one mutex: the saved tasks of both
 * versions, the step failures a test injects, and the program handlers that play a due task. The
 * 1.0 and 2.0 objects add, replace and remove records through Store, Remove and Exists, ask
 * StepResult before each step, and count themselves in LiveObjects. RunDueScheduledTasks later
 * walks the records against a clock given as text and calls each matched handler once, outside the
 * lock.
 */
#include "taskschd_store.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace winplat {
namespace tasks {
namespace {

// tasks keeps insertion order; failures maps a step name to the HRESULT it returns until cleared;
// programs pairs a program path with its handler, and the first match wins.
struct Store_ {
    std::mutex lock;
    std::vector<ScheduledTaskRecord> tasks;
    std::map<std::string, HRESULT> failures;
    std::vector<std::pair<std::u16string, ScheduledProgramHandler>> programs;
};

Store_& State()
{
    static Store_* state = new Store_;  // outlives static destructors
    return *state;
}

// ASCII only; other characters compare exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// A 1.0 trigger's start as the 2.0 text form, for comparing with now.
std::u16string TriggerStart(const TASK_TRIGGER& t)
{
    // Seconds are always 00, and the zero-padded fields let the text order the same way as a 2.0
    // StartBoundary.
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:00", t.wBeginYear, t.wBeginMonth, t.wBeginDay,
             t.wStartHour, t.wStartMinute);
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(*p));
    return out;
}

}  // namespace

std::atomic<long>& LiveObjects()
{
    // Never freed, like State, so it stays valid for objects destroyed after static destructors
    // run.
    static std::atomic<long>* live = new std::atomic<long>(0);
    return *live;
}

bool SameNoCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::u16string Text(const WCHAR* text)
{
    std::u16string copy;
    // Stops at the terminator, at a null pointer, or after 32768 characters, whichever comes
    // first.
    for (size_t i = 0; text && text[i] && i < 32768; ++i)
        copy.push_back(text[i]);
    return copy;
}

HRESULT StepResult(const char* step)
{
    Store_& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A failure stays in force for every later call of the step until FailTaskSchedulerStep clears
    // it.
    auto it = s.failures.find(step);
    return it == s.failures.end() ? S_OK : it->second;
}

void Store(const ScheduledTaskRecord& record)
{
    Store_& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (ScheduledTaskRecord& task : s.tasks) {
        // The version is part of a task's identity, so a 1.0 and a 2.0 task may share a path.
        if (task.version == record.version && SameNoCase(task.path, record.path)) {
            task = record;
            return;
        }
    }
    s.tasks.push_back(record);
}

bool Remove(int version, const std::u16string& path)
{
    Store_& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (size_t i = 0; i < s.tasks.size(); ++i) {
        if (s.tasks[i].version == version && SameNoCase(s.tasks[i].path, path)) {
            s.tasks.erase(s.tasks.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool Exists(int version, const std::u16string& path)
{
    Store_& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const ScheduledTaskRecord& task : s.tasks)
        if (task.version == version && SameNoCase(task.path, path))
            return true;
    return false;
}

std::vector<ScheduledTaskRecord> RootTasks()
{
    Store_& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<ScheduledTaskRecord> root;
    for (const ScheduledTaskRecord& task : s.tasks)
        if (task.version == 2 && task.path.find(u'\\') == std::u16string::npos)
            root.push_back(task);
    return root;
}

}  // namespace tasks

std::vector<ScheduledTaskRecord> GetScheduledTasks()
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Returns a snapshot copy taken under the lock.
    return s.tasks;
}

void ClearScheduledTasks()
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.tasks.clear();
}

bool SetScheduledTaskNextRunTime(const WCHAR* path, DATE time)
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (ScheduledTaskRecord& task : s.tasks) {
        // Only 2.0 tasks are matched; false when no such path is registered.
        if (task.version == 2 && tasks::SameNoCase(task.path, tasks::Text(path))) {
            task.nextRunTime = time;
            return true;
        }
    }
    return false;
}

void FailTaskSchedulerStep(const char* step, HRESULT hr)
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A null or empty step clears every injected failure.
    if (!step || !*step)
        s.failures.clear();
    else
        s.failures[step] = hr;
}

size_t CountLiveTaskSchedulerObjects() { return static_cast<size_t>(tasks::LiveObjects().load()); }

void RegisterScheduledProgram(const WCHAR* program, ScheduledProgramHandler handler)
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.programs.emplace_back(tasks::Text(program), std::move(handler));
}

void ClearScheduledPrograms()
{
    tasks::Store_& s = tasks::State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.programs.clear();
}

size_t RunDueScheduledTasks(const std::u16string& now)
{
    // The handlers run without the lock: they may register tasks.
    std::vector<std::pair<ScheduledProgramHandler, std::u16string>> due;
    {
        tasks::Store_& s = tasks::State();
        std::lock_guard<std::mutex> guard(s.lock);
        for (ScheduledTaskRecord& task : s.tasks) {
            // Each task runs at most once, and ran is set even when no handler matches its
            // program.
            if (task.ran)
                continue;
            std::u16string start = task.version == 2 ? task.startBoundary
                                   : task.hasTrigger ? tasks::TriggerStart(task.trigger)
                                                     : std::u16string();
            // Times compare as text, so a start of T10:00:00 is due at a now of T10:00:00 or later
            // on the same day; a nonempty endBoundary at or before now skips the task, and a 1.0
            // task without a trigger is never due.
            if (start.empty() || start > now || (!task.endBoundary.empty() && task.endBoundary <= now))
                continue;
            task.ran = true;
            for (auto& program : s.programs) {
                if (tasks::SameNoCase(program.first, task.program)) {
                    due.emplace_back(program.second, task.arguments);
                    break;
                }
            }
        }
    }
    for (auto& run : due)
        run.first(run.second);
    // Counts the handlers run, not the tasks marked as ran.
    return due.size();
}

}  // namespace winplat
