/*
 * Declares the COM interfaces, identifiers and constants through which a caller schedules a
 * program. On the 2.0 path a caller creates ITaskService, takes an ITaskFolder and a fresh
 * ITaskDefinition from NewTask, fills the definition's parts (registration info, principal,
 * settings, triggers, actions) through their put_ methods, and hands the whole definition to
 * RegisterTaskDefinition; GetTasks later reads registered tasks back. On the 1.0 path
 * ITaskScheduler::NewWorkItem gives an ITask whose CreateTrigger yields an ITaskTrigger filled
 * from a TASK_TRIGGER. Methods are reached by vtable slot, so the order of declarations inside
 * each struct is part of the interface: inserting or moving one shifts every later slot.
 */
#pragma once
// The Task Scheduler's interfaces as far as the system calls them: Task
// Scheduler 2.0 (ITaskService and the task definition's parts) and Task
// Scheduler 1.0 (ITaskScheduler, ITask, ITaskTrigger with TASK_TRIGGER).
// Both services are in-process classes of the platform's COM class table
// (CLSID_TaskScheduler, CLSID_CTaskScheduler); taskschd_host.h says how
// they keep and run what is registered. The interfaces carry only the
// methods the system calls, each property as its get_ or put_ method.
#include "winplat/com.h"
#include "winplat/oleauto.h"
#include "winplat/persist_file.h"
#include "winplat/types.h"

// {0F87369F-A4E5-4CFC-BD3E-73E6154572DD}
inline constexpr CLSID CLSID_TaskScheduler = {0x0F87369F, 0xA4E5, 0x4CFC, {0xBD, 0x3E, 0x73, 0xE6, 0x15, 0x45, 0x72, 0xDD}};
// {2FABA4C7-4DA9-4013-9697-20CC3FD40F85}
inline constexpr IID IID_ITaskService = {0x2FABA4C7, 0x4DA9, 0x4013, {0x96, 0x97, 0x20, 0xCC, 0x3F, 0xD4, 0x0F, 0x85}};
// {B45747E0-EBA7-4276-9F29-85C5BB300006}
inline constexpr IID IID_ITimeTrigger = {0xB45747E0, 0xEBA7, 0x4276, {0x9F, 0x29, 0x85, 0xC5, 0xBB, 0x30, 0x00, 0x06}};
// {4C3D624D-FD6B-49A3-B9B7-09CB3CD3F047}
inline constexpr IID IID_IExecAction = {0x4C3D624D, 0xFD6B, 0x49A3, {0xB9, 0xB7, 0x09, 0xCB, 0x3C, 0xD3, 0xF0, 0x47}};
// {148BD52A-A2AB-11CE-B11F-00AA00530503}
inline constexpr CLSID CLSID_CTaskScheduler = {0x148BD52A, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
// {148BD527-A2AB-11CE-B11F-00AA00530503}
inline constexpr IID IID_ITaskScheduler = {0x148BD527, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
// {148BD520-A2AB-11CE-B11F-00AA00530503}
inline constexpr CLSID CLSID_CTask = {0x148BD520, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
// {148BD524-A2AB-11CE-B11F-00AA00530503}
inline constexpr IID IID_ITask = {0x148BD524, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};

// The same values serve IPrincipal::put_LogonType and RegisterTaskDefinition's logonType argument;
// the explicit numbers keep them fixed if entries are added or reordered.
typedef enum _TASK_LOGON_TYPE {
    TASK_LOGON_NONE = 0,
    TASK_LOGON_PASSWORD = 1,
    TASK_LOGON_S4U = 2,
    TASK_LOGON_INTERACTIVE_TOKEN = 3,
    TASK_LOGON_GROUP = 4,
    TASK_LOGON_SERVICE_ACCOUNT = 5,
    TASK_LOGON_INTERACTIVE_TOKEN_OR_PASSWORD = 6,
} TASK_LOGON_TYPE;

// ITriggerCollection::Create takes one of these and returns a plain ITrigger; ITimeTrigger adds no
// methods, so querying for IID_ITimeTrigger only confirms the trigger's kind.
typedef enum _TASK_TRIGGER_TYPE2 {
    TASK_TRIGGER_EVENT = 0,
    TASK_TRIGGER_TIME = 1,
    TASK_TRIGGER_DAILY = 2,
} TASK_TRIGGER_TYPE2;

// IAction declares no methods, so after Create(TASK_ACTION_EXEC) the caller must query for
// IID_IExecAction to reach put_Path and put_Arguments.
typedef enum _TASK_ACTION_TYPE {
    TASK_ACTION_EXEC = 0,
} TASK_ACTION_TYPE;

// Bits for RegisterTaskDefinition's flags: TASK_CREATE_OR_UPDATE is TASK_CREATE | TASK_UPDATE (0x2
// | 0x4 = 0x6), so a test for either bit succeeds on it.
#define TASK_VALIDATE_ONLY 0x1
#define TASK_CREATE 0x2
#define TASK_UPDATE 0x4
#define TASK_CREATE_OR_UPDATE 0x6

// Forward declarations let ITaskService and ITaskFolder name these interfaces before their bodies;
// a pointer needs only an incomplete type.
struct ITaskFolder;
struct ITaskDefinition;
struct IRegisteredTask;
struct IRegisteredTaskCollection;

// Out-parameters receive interface pointers under COM's rules, so the caller releases each one it
// gets back.
struct ITaskService : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetFolder(BSTR path, ITaskFolder** folder) = 0;
    virtual HRESULT STDMETHODCALLTYPE NewTask(DWORD flags, ITaskDefinition** definition) = 0;
    virtual HRESULT STDMETHODCALLTYPE Connect(VARIANT serverName, VARIANT user, VARIANT domain,
                                              VARIANT password) = 0;
};

struct ITaskFolder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTasks(LONG flags, IRegisteredTaskCollection** tasks) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteTask(BSTR name, LONG flags) = 0;
    // userId, password and sddl are VARIANTs, so their type travels with the value and a caller
    // can pass them without a string.
    virtual HRESULT STDMETHODCALLTYPE RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags,
                                                             VARIANT userId, VARIANT password,
                                                             TASK_LOGON_TYPE logonType, VARIANT sddl,
                                                             IRegisteredTask** task) = 0;
};

struct IRegistrationInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_Author(BSTR author) = 0;
};

struct IPrincipal : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_LogonType(TASK_LOGON_TYPE logonType) = 0;
};

struct IIdleSettings : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_WaitTimeout(BSTR timeout) = 0;
};

// The put_ flags take VARIANT_BOOL, where true is VARIANT_TRUE (-1) rather than 1; the idle
// settings are a separate object reached only through get_IdleSettings.
struct ITaskSettings : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_StartWhenAvailable(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DisallowStartIfOnBatteries(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DeleteExpiredTaskAfter(BSTR delay) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IdleSettings(IIdleSettings** settings) = 0;
};

// Start and end boundaries are text, not DATE values, and are stored as given.
struct ITrigger : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_Id(BSTR id) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StartBoundary(BSTR start) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EndBoundary(BSTR end) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) = 0;
};

struct ITimeTrigger : public ITrigger {
};

struct ITriggerCollection : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) = 0;
};

struct IAction : public IUnknown {
};

struct IExecAction : public IAction {
    virtual HRESULT STDMETHODCALLTYPE put_Path(BSTR path) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Arguments(BSTR arguments) = 0;
};

struct IActionCollection : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Create(TASK_ACTION_TYPE type, IAction** action) = 0;
};

struct ITaskDefinition : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_RegistrationInfo(IRegistrationInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Triggers(ITriggerCollection** triggers) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ITaskSettings** settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Actions(IActionCollection** actions) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Principal(IPrincipal** principal) = 0;
};

struct IRegisteredTask : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Path(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NextRunTime(DATE* time) = 0;
};

struct IRegisteredTaskCollection : public IUnknown {
    // Items are numbered from 1: with a count of 3 the valid indexes are 1, 2 and 3, so a loop
    // from 0 asks for an item that does not exist.
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
    // index: a VT_UINT (or VT_I4) from 1, or a VT_BSTR name.
    virtual HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IRegisteredTask** task) = 0;
};

// Task Scheduler 1.0.
typedef enum _TASK_TRIGGER_TYPE {
    // Only the once and daily kinds are declared; Type.Daily belongs with TASK_TIME_TRIGGER_DAILY.
    TASK_TIME_TRIGGER_ONCE = 0,
    TASK_TIME_TRIGGER_DAILY = 1,
} TASK_TRIGGER_TYPE;

// Layout worked out: ten WORDs take bytes 0–19, the three DWORDs 20–31 and the enum 32–35;
// MonthlyDate (a DWORD and a WORD) pads the union to 8 bytes at 36–43, leaving Reserved2 at 44 and
// wRandomMinutesInterval at 46 for 48 in all.
typedef struct _TASK_TRIGGER {
    WORD cbTriggerSize;
    WORD Reserved1;
    WORD wBeginYear;
    WORD wBeginMonth;
    WORD wBeginDay;
    WORD wEndYear;
    WORD wEndMonth;
    WORD wEndDay;
    WORD wStartHour;
    WORD wStartMinute;
    DWORD MinutesDuration;
    DWORD MinutesInterval;
    DWORD rgFlags;
    TASK_TRIGGER_TYPE TriggerType;
    union {
        struct {
            WORD DaysInterval;
        } Daily;
        struct {
            DWORD rgfDays;
            WORD rgfMonths;
        } MonthlyDate;
    } Type;
    WORD Reserved2;
    WORD wRandomMinutesInterval;
} TASK_TRIGGER, *PTASK_TRIGGER;
// These offsets depend on the compiler giving the enum 4 bytes; a wider enum would shift Type and
// everything after it and stop the build here.
static_assert(sizeof(TASK_TRIGGER) == 48 && offsetof(TASK_TRIGGER, TriggerType) == 32 &&
                  offsetof(TASK_TRIGGER, Reserved2) == 44,
              "TASK_TRIGGER layout of Windows");

#define TASK_FLAG_RUN_ONLY_IF_LOGGED_ON 0x2000

struct ITaskTrigger : public IUnknown {
    // `const PTASK_TRIGGER` makes the pointer itself const (TASK_TRIGGER* const), not the
    // structure it points to.
    virtual HRESULT STDMETHODCALLTYPE SetTrigger(const PTASK_TRIGGER trigger) = 0;
};


struct ITask : public IUnknown {
    // Writes the new trigger's index to *newIndex and its interface to *trigger.
    virtual HRESULT STDMETHODCALLTYPE CreateTrigger(WORD* newIndex, ITaskTrigger** trigger) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAccountInformation(LPCWSTR account, LPCWSTR password) = 0;
    // The creator's name in a CoTaskMemAlloc block the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetCreator(LPWSTR* creator) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFlags(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetApplicationName(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetParameters(LPCWSTR parameters) = 0;
};

struct ITaskScheduler : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Delete(LPCWSTR name) = 0;
    // clsid names the kind of item to make (CLSID_CTask) and riid the interface wanted
    // (IID_ITask); the result arrives as IUnknown* and the caller casts it to that interface.
    virtual HRESULT STDMETHODCALLTYPE NewWorkItem(LPCWSTR name, REFCLSID clsid, REFIID riid, IUnknown** item) = 0;
};
