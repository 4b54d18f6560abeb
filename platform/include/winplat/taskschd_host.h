#pragma once
// The Task Scheduler stand-in's side for the host and the tests: what was
// registered, failures to give, and running the tasks that are due. No task
// ever starts a process: a due task runs the handler registered for its
// program path (compared without regard to case); a task whose program has
// no handler is marked run and nothing happens.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "winplat/taskschd.h"

namespace winplat {

struct ScheduledTaskRecord {
    int version = 2;        // 2: Task Scheduler 2.0; 1: a 1.0 work item
    std::u16string path;    // 2.0: the path under the root folder; 1.0: the work item's name
    // 2.0, as registered.
    std::u16string author;
    LONG principalLogonType = -1;
    bool startWhenAvailable = false;
    bool disallowStartIfOnBatteries = true;
    std::u16string deleteExpiredTaskAfter;
    std::u16string idleWaitTimeout;
    int triggerType = -1;
    std::u16string triggerId;
    bool triggerEnabled = false;
    std::u16string startBoundary;
    std::u16string endBoundary;
    int actionType = -1;
    std::u16string program;
    bool hasArguments = false;
    std::u16string arguments;
    LONG registerFlags = 0;
    LONG registerLogonType = -1;
    VARTYPE userIdType = 0;
    VARTYPE passwordType = 0;
    VARTYPE sddlType = 0;
    std::u16string sddl;
    // 1.0.
    DWORD flags = 0;
    bool hasAccount = false;
    std::u16string account;
    bool hasTrigger = false;
    TASK_TRIGGER trigger = {};
    int saves = 0;
    // Both.
    DATE nextRunTime = 0;
    bool ran = false;
};

// The tasks registered (2.0) and the work items saved (1.0), oldest first.
std::vector<ScheduledTaskRecord> GetScheduledTasks();
void ClearScheduledTasks();
// The next run time a 2.0 task reports (get_NextRunTime); false without it.
bool SetScheduledTaskNextRunTime(const WCHAR* path, DATE time);

// The named step ("Connect", "put_Author", "RegisterTaskDefinition",
// "NewWorkItem", ...: each method's name, "CreateInstance" for the
// services' creation, "QueryInterface(ITimeTrigger)" and
// "QueryInterface(IExecAction)") answers hr until cleared; null or "" clears
// every failure.
void FailTaskSchedulerStep(const char* step, HRESULT hr);
// The stand-in's objects alive now.
size_t CountLiveTaskSchedulerObjects();

// The program a due task runs, by its path.
typedef std::function<void(const std::u16string& arguments)> ScheduledProgramHandler;
void RegisterScheduledProgram(const WCHAR* program, ScheduledProgramHandler handler);
void ClearScheduledPrograms();
// Runs, once each, the tasks whose start ("YYYY-MM-DDTHH:MM:SS" local; a
// 1.0 trigger's date and minute) is at or before now and whose end boundary,
// if any, is after it. Answers how many ran a handler.
size_t RunDueScheduledTasks(const std::u16string& now);

}  // namespace winplat
