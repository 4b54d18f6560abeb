// LTaskScheduler with Task Scheduler 2.0, the deletions and the shared
// name formats.
#include "foundation/LTaskScheduler.h"

#include "foundation/LCoInit.h"
#include "foundation/LFormatString.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LTaskSchedulerParts.h"
#include "foundation/LWindowsVersion.h"
#include "winplat/crt.h"
#include "winplat/registry.h"
#include "winplat/taskschd.h"

namespace {

// Size in characters of every name and time buffer here, NUL included.
constexpr int kNameSize = 260;
// Task path under the root folder; its 26 characters before %s are the prefixLength FormatTaskPath
// passes.
constexpr WCHAR kTaskPathFormat[] = u"Wendrak Software\\ZizudeDEZ%s";
// Work item name for 1.0; its 9 characters before %s match FormatWorkItemName's prefixLength.
constexpr WCHAR kWorkItemFormat[] = u"ZizudeDEZ%s";
constexpr WCHAR kAuthor[] = u"Qorvel PDF Printer";
// An ISO 8601 duration of five minutes. It serves both as the delay before an expired task is
// deleted and as the idle wait timeout.
constexpr WCHAR kExpiryDelay[] = u"PT5M";
constexpr WCHAR kTriggerId[] = u"Trigger1";
// Seconds added to start for the end boundary: 300 is five minutes, and 2592000 is 30 x 86400,
// thirty days.
constexpr int32_t kShortExpiry = 300;
constexpr int32_t kLongExpiry = 2592000;
// Where DeleteAllTasks reads the recorded names, under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
constexpr const WCHAR* kSchedulerKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Scheduler";

// A name formatted into 260 characters; false when the whole did not fit
// (a cut name would register a task nobody asked for).
bool FormatName(WCHAR* buffer, const WCHAR* format, size_t prefixLength, const WCHAR* name)
{
    // A null name formats as the bare prefix.
    if (!name)
        name = u"";
    // prefixLength counts the format's text before %s. With the 26-character path prefix, a
    // 233-character name gives 259 characters and fits. A 234-character name reaches 260 and is
    // refused, since the NUL needs the last slot.
    if (prefixLength + crt::wcslen(name) >= static_cast<size_t>(kNameSize)) {
        buffer[0] = 0;
        return false;
    }
    LFormatStringW(buffer, kNameSize, format, name);
    return true;
}

// Produces the date, a T and the time, the form the 2.0 trigger boundaries take.
void FormatTime(WCHAR* out, LDateTime time)
{
    WCHAR date[kLIsoDateSize];
    WCHAR clock[kLIsoTimeSize];
    time.FormatIsoParts(date, clock);
    LFormatStringW(out, kNameSize, u"%sT%s", date, clock);
}

bool Ok(HRESULT hr) { return SUCCEEDED(hr); }

}  // namespace

void LSetTaskSchedulerSecurity()
{
    // Only the first call in a process takes effect; later calls return an error, and the result
    // is not checked.
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_PRIVACY, RPC_C_IMP_LEVEL_IMPERSONATE,
                         nullptr, EOAC_NONE, nullptr);
}

bool LTaskScheduler::FormatTaskPath(WCHAR* buffer, const WCHAR* name)
{
    return FormatName(buffer, kTaskPathFormat, 26, name);
}

bool LTaskScheduler::FormatWorkItemName(WCHAR* buffer, const WCHAR* name)
{
    return FormatName(buffer, kWorkItemFormat, 9, name);
}

void LTaskScheduler::CreateRunOnceTask(const WCHAR* name, const WCHAR* program, const WCHAR* arguments,
                                       LDateTime start)
{
    // COM stays initialised until coInit leaves scope, which covers either path. Windows 6 and
    // later use the 2.0 service; older systems use 1.0 work items.
    LCoInit coInit;
    if (LIsWindowsVistaOrLater())
        CreateWithService(name, program, arguments, start);
    else
        CreateWorkItem(name, program, arguments, start);
}

void LTaskScheduler::CreateWithService(const WCHAR* name, const WCHAR* program, const WCHAR* arguments,
                                       LDateTime start)
{
    WCHAR path[kNameSize];
    // A name too long for the path, or a null program, registers nothing.
    if (!FormatTaskPath(path, name) || !program)
        return;
    LHeldInterface<ITaskService> service;
    // Empty VARIANTs connect to the local machine as the current user.
    if (!Ok(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                             reinterpret_cast<void**>(service.Out()))) ||
        !Ok(service->Connect(LEmptyVariant(), LEmptyVariant(), LEmptyVariant(), LEmptyVariant())))
        return;
    LHeldInterface<ITaskFolder> root;
    LHeldInterface<ITaskDefinition> task;
    {
        // The root path BSTR lives only in this block and is freed before the task is built.
        LHeldBstr rootPath(u"\\");
        if (!Ok(service->GetFolder(rootPath.Get(), root.Out())) || !Ok(service->NewTask(0, task.Out())))
            return;
    }
    // The service is no longer used once the root folder and a blank definition exist, so it is
    // released here rather than at return.
    service.Clear();

    LHeldInterface<IRegistrationInfo> info;
    LHeldBstr author(kAuthor);
    if (!Ok(task->get_RegistrationInfo(info.Out())) || !Ok(info->put_Author(author.Get())))
        return;
    LHeldInterface<IPrincipal> principal;
    // An interactive token runs the task only in the logged-on user's session.
    if (!Ok(task->get_Principal(principal.Out())) || !Ok(principal->put_LogonType(TASK_LOGON_INTERACTIVE_TOKEN)))
        return;
    LHeldInterface<ITaskSettings> settings;
    LHeldBstr delay(kExpiryDelay);
    if (!Ok(task->get_Settings(settings.Out())))
        return;
    // These two results are not checked, so a failure in either still lets registration go on.
    settings->put_StartWhenAvailable(VARIANT_TRUE);
    settings->put_DisallowStartIfOnBatteries(VARIANT_FALSE);
    // The scheduler removes the task by itself five minutes after the end boundary.
    if (!Ok(settings->put_DeleteExpiredTaskAfter(delay.Get())))
        return;
    LHeldInterface<IIdleSettings> idle;
    if (!Ok(settings->get_IdleSettings(idle.Out())) || !Ok(idle->put_WaitTimeout(delay.Get())))
        return;

    LHeldInterface<ITriggerCollection> triggers;
    LHeldInterface<ITrigger> trigger;
    LHeldInterface<ITimeTrigger> timeTrigger;
    if (!Ok(task->get_Triggers(triggers.Out())) || !Ok(triggers->Create(TASK_TRIGGER_TIME, trigger.Out())) ||
        !Ok(trigger->QueryInterface(IID_ITimeTrigger, reinterpret_cast<void**>(timeTrigger.Out()))))
        return;
    WCHAR startText[kNameSize];
    WCHAR endText[kNameSize];
    FormatTime(startText, start);
    // For a start of 12:00:00, a short expiry ends at 12:05:00, and a long one ends 2592000
    // seconds after start.
    FormatTime(endText, start + (shortExpiry_ ? kShortExpiry : kLongExpiry));
    LHeldBstr id(kTriggerId);
    LHeldBstr startBoundary(startText);
    LHeldBstr endBoundary(endText);
    // put_Id and put_EndBoundary are not checked, but a failed Enabled or StartBoundary aborts
    // registration.
    timeTrigger->put_Id(id.Get());
    if (!Ok(timeTrigger->put_Enabled(VARIANT_TRUE)))
        return;
    timeTrigger->put_EndBoundary(endBoundary.Get());
    if (!Ok(timeTrigger->put_StartBoundary(startBoundary.Get())))
        return;

    LHeldInterface<IActionCollection> actions;
    LHeldInterface<IAction> action;
    LHeldInterface<IExecAction> exec;
    if (!Ok(task->get_Actions(actions.Out())) || !Ok(actions->Create(TASK_ACTION_EXEC, action.Out())) ||
        !Ok(action->QueryInterface(IID_IExecAction, reinterpret_cast<void**>(exec.Out()))))
        return;
    LHeldBstr programPath(program);
    if (!Ok(exec->put_Path(programPath.Get())))
        return;
    // An empty argument string is treated like null and sets no arguments.
    if (arguments && arguments[0]) {
        LHeldBstr argumentText(arguments);
        exec->put_Arguments(argumentText.Get());
    }

    LHeldBstr taskPath(path);
    // The security descriptor is passed as a BSTR VARIANT holding an empty string; VariantClear
    // below frees that BSTR.
    VARIANT sddl = LEmptyVariant();
    sddl.vt = VT_BSTR;
    sddl.bstrVal = SysAllocString(u"");
    LHeldInterface<IRegisteredTask> registered;
    // TASK_CREATE_OR_UPDATE replaces any task already registered at this path.
    HRESULT hr = root->RegisterTaskDefinition(taskPath.Get(), task.Get(), TASK_CREATE_OR_UPDATE, LEmptyVariant(),
                                              LEmptyVariant(), TASK_LOGON_INTERACTIVE_TOKEN, sddl,
                                              registered.Out());
    VariantClear(&sddl);
    // The record uses the caller's name, not the prefixed path, and is written only after a
    // successful registration.
    if (Ok(hr))
        LSharedSettings::WriteBool(kLSchedulerSection, name, true);
}

void LTaskScheduler::DeleteTask(const WCHAR* name)
{
    LCoInit coInit;
    bool deleted = false;
    // The version test matches CreateRunOnceTask's, so the task is looked for where it was made.
    if (LIsWindowsVistaOrLater()) {
        WCHAR path[kNameSize];
        LHeldInterface<ITaskService> service;
        LHeldInterface<ITaskFolder> root;
        LHeldBstr rootPath(u"\\");
        // The chain stops at the first failure, and deleted then stays false.
        if (FormatTaskPath(path, name) &&
            Ok(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(service.Out()))) &&
            Ok(service->Connect(LEmptyVariant(), LEmptyVariant(), LEmptyVariant(), LEmptyVariant())) &&
            Ok(service->GetFolder(rootPath.Get(), root.Out()))) {
            LHeldBstr taskPath(path);
            deleted = Ok(root->DeleteTask(taskPath.Get(), 0));
        }
    } else {
        WCHAR item[kNameSize];
        LHeldInterface<ITaskScheduler> scheduler;
        if (FormatWorkItemName(item, name)) {
            // Security is set before the 1.0 scheduler object is created, as it is at creation.
            LSetTaskSchedulerSecurity();
            if (Ok(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                    reinterpret_cast<void**>(scheduler.Out()))))
                deleted = Ok(scheduler->Delete(item));
        }
    }
    // A failed deletion keeps the record, so a later DeleteAllTasks tries the name again.
    if (deleted)
        LSharedSettings::DeleteValue(kLSchedulerSection, name);
}

void LTaskScheduler::DeleteAllTasks()
{
    HKEY key = nullptr;
    // HKEY_CURRENT_USER is read only when the HKEY_LOCAL_MACHINE key cannot be opened.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSchedulerKey, 0, KEY_READ, &key) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_CURRENT_USER, kSchedulerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return;
    }
    // Counting down from the last value means a value removed during the walk does not shift the
    // indices still to be read.
    for (DWORD i = values; i-- > 0;) {
        WCHAR name[kNameSize] = {};
        // Room in characters; on return, Windows reports the name's length without its NUL.
        DWORD length = kNameSize;
        // Any enumeration error, such as a name longer than the buffer, ends the whole walk.
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // Terminates the name explicitly, clamped to the buffer's last slot.
        name[length < static_cast<DWORD>(kNameSize) ? length : kNameSize - 1] = 0;
        // The unnamed default value is skipped.
        if (name[0])
            DeleteTask(name);
    }
    RegCloseKey(key);
}
