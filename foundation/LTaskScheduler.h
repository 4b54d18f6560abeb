#pragma once
// LTaskScheduler: starts a program once, a moment from now, through the
// Task Scheduler (2.0 from Windows 6 on, else 1.0), and removes the tasks it
// made. Every task made is recorded by name (the caller's, without prefix)
// as the value "1" under the machine settings' section "Scheduler", which
// needs write access to HKEY_LOCAL_MACHINE; without it the task is made but
// not recorded.
//
// Task names: 2.0 "Wendrak Software\ZizudeDEZ<name>" under the root folder,
// 1.0 the work item "ZizudeDEZ<name>", each of at most 259 characters; a
// name that does not fit registers (or deletes) nothing. Every failure is
// silent. Each call initialises COM for its own length (LCoInit) and
// releases everything it obtained before it returns.
#include "foundation/LDateTime.h"
#include "winplat/types.h"

class LTaskScheduler
{
public:
    LTaskScheduler() = default;

    // The end boundary of the tasks made: start + 300 s when set, else
    // start + 30 days.
    void SetShortExpiry(bool shortExpiry) { shortExpiry_ = shortExpiry; }
    bool GetShortExpiry() const { return shortExpiry_; }

    // Registers a one-shot task running program with arguments (null or
    // empty: none) at start (local time, seconds kept on 2.0, dropped on
    // 1.0). A task of the same name is replaced.
    void CreateRunOnceTask(const WCHAR* name, const WCHAR* program, const WCHAR* arguments, LDateTime start);
    // Deletes the task of a name given as at creation; its record goes only
    // when the deletion succeeded.
    void DeleteTask(const WCHAR* name);
    // DeleteTask for every name recorded under "Scheduler" (HKEY_LOCAL_MACHINE,
    // else HKEY_CURRENT_USER), last value first.
    void DeleteAllTasks();

    // The task names of a caller's name into buffer[260]; false when cut.
    static bool FormatTaskPath(WCHAR* buffer, const WCHAR* name);
    static bool FormatWorkItemName(WCHAR* buffer, const WCHAR* name);

private:
    void CreateWithService(const WCHAR* name, const WCHAR* program, const WCHAR* arguments, LDateTime start);
    void CreateWorkItem(const WCHAR* name, const WCHAR* program, const WCHAR* arguments, LDateTime start);

    bool shortExpiry_ = false;
};
