#pragma once
// LScheduledTaskList: the registered tasks of the Task Scheduler 2.0 root
// folder (hidden ones left out), walked from the first:
//
//   LScheduledTaskList list;
//   if (list.IsValid() && list.GetCount() > 0)
//       do { list.GetName(name); ... } while (list.Next());
//
// COM is initialised for the list's lifetime; the destructor releases the
// collection, the folder and the service, then ends the COM initialisation.
#include "foundation/LCoInit.h"
#include "foundation/LComRef.h"
#include "foundation/LDateTime.h"
#include "winplat/taskschd.h"

class LScheduledTaskList
{
public:
    LScheduledTaskList();
    ~LScheduledTaskList();
    LScheduledTaskList(const LScheduledTaskList&) = delete;
    LScheduledTaskList& operator=(const LScheduledTaskList&) = delete;

    // Reconnects and stands on the first task again.
    void Refresh();
    // Moves to the next task; false at the end or when not valid.
    bool Next();
    // The current task's name (at most 259 characters) and path ("%ws" into
    // 260), each "" on failure.
    void GetName(WCHAR* buffer);
    void GetPath(WCHAR* buffer);
    bool IsEnabled();
    // The current task's next run time; time is left as it is on failure.
    void GetNextRunTime(LDateTime& time);

    bool IsValid() const { return valid_; }
    int32_t GetCount() const { return count_; }

    // An automation date (days since local midnight of 30 December 1899) as
    // a time: that midnight plus the whole days and the absolute day
    // fraction, truncated to seconds. The midnight is reckoned from the
    // zone's offset at the start of 1970, since the runtime converts no
    // earlier time.
    static LDateTime FromAutomationDate(DATE date);

private:
    bool Connect();
    void ReleaseAll();
    IRegisteredTask* CurrentTask();

    LCoInit coInit_;
    LComRef<ITaskService> service_;
    ITaskFolder* rootFolder_ = nullptr;
    IRegisteredTaskCollection* tasks_ = nullptr;
    bool valid_ = true;
    int32_t count_ = 0;
    int32_t index_ = 0;
};
