/*
 * Walks the registered tasks of the Task Scheduler root folder through one collection that Connect
 * fetches, with index_ as a zero-based cursor into it. Each accessor fetches the current item
 * afresh from the collection. The constructor calls LSetTaskSchedulerSecurity before it connects,
 * and Refresh reconnects and resets the cursor. Run times arrive as automation dates and become
 * LDateTime seconds through the local zone offset.
 */
#include "foundation/LScheduledTaskList.h"

#include <cmath>

#include "foundation/LFormatString.h"
#include "foundation/LTaskSchedulerParts.h"

namespace {

// 30 December 1899, 00:00 UTC, in seconds from 1970.
constexpr int64_t kAutomationEpochUtc = -2209161600LL;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Shifts the year to begin in March so the leap day falls last. For 1970-01-01: y 1969, era 4,
    // yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The local zone's offset from UTC at the first day of 1970, in seconds.
int64_t ZoneOffset()
{
    // A probe a day after 1970 begins keeps zones up to a day west of UTC within a 1970 local
    // time.
    const int64_t probe = 86400;  // 2 January 1970, 00:00 UTC
    LDecodedTime local;
    if (!LDateTime(probe).Decode(local))
        return 0;
    // Reads the local wall clock back as if it were UTC, so the difference is the offset: a zone
    // one hour east decodes 01:00 and gives +3600.
    int64_t asUtc = DaysFromCivil(local.Year(), local.Month(), local.Day()) * 86400 + local.Hour() * 3600 +
                    local.Minute() * 60 + local.Second();
    return asUtc - probe;
}

}  // namespace

LDateTime LScheduledTaskList::FromAutomationDate(DATE date)
{
    // The fraction is taken as absolute. For -1.25, whole is -1 and fraction 0.25, which gives one
    // day back and six hours forward.
    double whole = std::trunc(date);
    double fraction = std::fabs(date - whole);
    // Infinite, NaN or more than 1e8 days give the default LDateTime before the integer casts.
    if (!std::isfinite(date) || std::fabs(whole) > 1e8)
        return LDateTime();
    // Subtracting the offset moves local midnight to UTC. For 2.5 in a UTC zone:
    // -2209161600+172800+43200 = -2208945600, which is 1 January 1900, 12:00.
    int64_t seconds = kAutomationEpochUtc - ZoneOffset() + static_cast<int64_t>(whole) * 86400 +
                      static_cast<int64_t>(fraction * 86400.0);
    return LDateTime(seconds);
}

LScheduledTaskList::LScheduledTaskList()
{
    LSetTaskSchedulerSecurity();
    valid_ = Connect();
}

LScheduledTaskList::~LScheduledTaskList() { ReleaseAll(); }

void LScheduledTaskList::ReleaseAll()
{
    if (tasks_)
        tasks_->Release();
    tasks_ = nullptr;
    if (rootFolder_)
        rootFolder_->Release();
    rootFolder_ = nullptr;
    service_.Clear();
}

bool LScheduledTaskList::Connect()
{
    // Drops any earlier collection, folder and service first so that Refresh starts clean. count_
    // stays 0 on any failure, so Next and GetCount report no tasks.
    ReleaseAll();
    index_ = 0;
    count_ = 0;
    // Empty variants connect to the local machine as the current user.
    if (!service_.CreateInstance(CLSID_TaskScheduler, IID_ITaskService) ||
        FAILED(service_.Get()->Connect(LEmptyVariant(), LEmptyVariant(), LEmptyVariant(), LEmptyVariant())))
        return false;
    LHeldBstr root(u"\\");
    LONG count = 0;
    // Flags 0 leave hidden tasks out.
    if (FAILED(service_.Get()->GetFolder(root.Get(), &rootFolder_)) || FAILED(rootFolder_->GetTasks(0, &tasks_)) ||
        FAILED(tasks_->get_Count(&count)))
        return false;
    count_ = count;
    return true;
}

void LScheduledTaskList::Refresh() { valid_ = Connect(); }

bool LScheduledTaskList::Next()
{
    // The increment comes before the test. With a count of 3, the cursor steps from 0 to 1 and 2
    // (true), then to 3 (false).
    ++index_;
    return index_ < count_ && valid_;
}

IRegisteredTask* LScheduledTaskList::CurrentTask()
{
    if (!valid_ || !tasks_)
        return nullptr;
    VARIANT index = LEmptyVariant();
    index.vt = VT_UINT;
    // The collection's items are numbered from 1, so cursor 0 asks for item 1.
    index.uintVal = static_cast<UINT>(index_ + 1);
    IRegisteredTask* task = nullptr;
    return SUCCEEDED(tasks_->get_Item(index, &task)) ? task : nullptr;
}

void LScheduledTaskList::GetName(WCHAR* buffer)
{
    buffer[0] = 0;
    LHeldInterface<IRegisteredTask> task;
    *task.Out() = CurrentTask();
    BSTR name = nullptr;
    if (task && SUCCEEDED(task->get_Name(&name)) && name) {
        int i = 0;
        // Copies at most 259 characters and terminates, so a longer name is cut.
        for (; name[i] && i < 259; ++i)
            buffer[i] = name[i];
        buffer[i] = 0;
    }
    // SysFreeString accepts null, so this runs whether or not get_Name succeeded.
    SysFreeString(name);
}

void LScheduledTaskList::GetPath(WCHAR* buffer)
{
    buffer[0] = 0;
    LHeldInterface<IRegisteredTask> task;
    *task.Out() = CurrentTask();
    BSTR path = nullptr;
    if (task && SUCCEEDED(task->get_Path(&path)) && path)
        LFormatStringW(buffer, 260, u"%ws", path);
    SysFreeString(path);
}

bool LScheduledTaskList::IsEnabled()
{
    LHeldInterface<IRegisteredTask> task;
    *task.Out() = CurrentTask();
    VARIANT_BOOL enabled = VARIANT_FALSE;
    // Only VARIANT_TRUE counts. No current task, or a failed call, gives false.
    return task && SUCCEEDED(task->get_Enabled(&enabled)) && enabled == VARIANT_TRUE;
}

void LScheduledTaskList::GetNextRunTime(LDateTime& time)
{
    LHeldInterface<IRegisteredTask> task;
    *task.Out() = CurrentTask();
    DATE date = 0;
    if (task && SUCCEEDED(task->get_NextRunTime(&date)))
        time = FromAutomationDate(date);
}
