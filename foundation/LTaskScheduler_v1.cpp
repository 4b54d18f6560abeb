// LTaskScheduler with Task Scheduler 1.0: a work item saved with its
// program, account and a one-time trigger.
#include "foundation/LDecodedTime.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LTaskScheduler.h"
#include "foundation/LTaskSchedulerParts.h"
#include "winplat/taskschd.h"

void LTaskScheduler::CreateWorkItem(const WCHAR* name, const WCHAR* program, const WCHAR* arguments,
                                    LDateTime start)
{
    WCHAR item[260];
    // A name too long for a work item, or a null program, creates nothing.
    if (!FormatWorkItemName(item, name) || !program)
        return;
    // Security is set before the scheduler object is created.
    LSetTaskSchedulerSecurity();
    LHeldInterface<ITaskScheduler> scheduler;
    if (FAILED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                reinterpret_cast<void**>(scheduler.Out()))))
        return;
    // Any work item of the same name is removed first. Its result is ignored, so a missing item
    // does not stop creation.
    scheduler->Delete(item);
    LHeldInterface<IUnknown> made;
    // The new item comes back as IUnknown; because IID_ITask was asked for, it can be cast to
    // ITask below.
    if (FAILED(scheduler->NewWorkItem(item, CLSID_CTask, IID_ITask, made.Out())))
        return;
    auto* task = static_cast<ITask*>(made.Get());
    task->SetApplicationName(program);
    // This flag permits the null password given to SetAccountInformation below.
    task->SetFlags(TASK_FLAG_RUN_ONLY_IF_LOGGED_ON);
    if (arguments && arguments[0])
        task->SetParameters(arguments);

    LHeldInterface<IPersistFile> file;
    task->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()));
    // The item is saved before its creator is read, then saved again once it is set to run under
    // the creator's account.
    if (file && SUCCEEDED(file->Save(nullptr, TRUE))) {
        LPWSTR creator = nullptr;
        if (SUCCEEDED(task->GetCreator(&creator)) && creator) {
            task->SetAccountInformation(creator, nullptr);
            file->Save(nullptr, TRUE);
        }
        // The creator's name is the caller's to free.
        CoTaskMemFree(creator);
    }

    LHeldInterface<ITaskTrigger> trigger;
    WORD index = 0;
    // When the trigger cannot be created, nothing of it is set, but the item is still saved and
    // recorded.
    if (SUCCEEDED(task->CreateTrigger(&index, trigger.Out())) && trigger) {
        LDecodedTime local;
        start.Decode(local);
        // Zero-filling leaves the end date, duration and interval at zero; cbTriggerSize must hold
        // the structure's size.
        TASK_TRIGGER t{};
        t.cbTriggerSize = sizeof(TASK_TRIGGER);
        t.wBeginYear = static_cast<WORD>(local.Year());
        t.wBeginMonth = static_cast<WORD>(local.Month());
        t.wBeginDay = static_cast<WORD>(local.Day());
        // The scheduler starts on the minute; the seconds are dropped.
        t.wStartHour = static_cast<WORD>(local.Hour());
        t.wStartMinute = static_cast<WORD>(local.Minute());
        t.TriggerType = TASK_TIME_TRIGGER_ONCE;
        trigger->SetTrigger(&t);
    }
    // The final save stores the trigger set above.
    if (file)
        file->Save(nullptr, FALSE);
    // The interfaces are released in reverse order of acquisition before the record is written.
    trigger.Clear();
    file.Clear();
    made.Clear();
    // The record is written once the work item exists, whatever the saves returned.
    LSharedSettings::WriteBool(kLSchedulerSection, name, true);
}
