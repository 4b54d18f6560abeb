// Task Scheduler 2.0: the service, the root folder, task definitions and
// the registered tasks.
#include <memory>

#include "taskschd_store.h"
#include "winplat/errors.h"

namespace winplat {
namespace tasks {
namespace {

// ERROR_ONLY_IF_CONNECTED: the service was not connected first.
constexpr DWORD kNotConnected = 1229;

// A definition's parts write into the definition's record, which they keep
// alive by a reference to the definition.
class Definition : public Object<ITaskDefinition>
{
public:
    // Only IUnknown is answered; callers reach the parts through the get_ methods.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE get_RegistrationInfo(IRegistrationInfo** info) override;
    HRESULT STDMETHODCALLTYPE get_Triggers(ITriggerCollection** triggers) override;
    HRESULT STDMETHODCALLTYPE get_Settings(ITaskSettings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Actions(IActionCollection** actions) override;
    HRESULT STDMETHODCALLTYPE get_Principal(IPrincipal** principal) override;

    // Filled in place by the parts and copied by RegisterTaskDefinition, so a definition can be
    // registered again after more changes.
    ScheduledTaskRecord record;
};

// Base of every definition part: it holds one reference to the definition for its whole life, so
// Record stays valid while any part is alive, even after the caller releases the definition.
template <typename Interface>
class Part : public Object<Interface>
{
public:
    explicit Part(Definition* owner) : owner_(owner) { owner_->AddRef(); }
    ~Part() override { owner_->Release(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

protected:
    // All parts of one definition share this record, so a second part of the same kind writes the
    // same fields.
    ScheduledTaskRecord& Record() { return owner_->record; }
    Definition* owner_;
};

// Uses the BSTR's length, so embedded nulls are kept; a null BSTR reads as empty.
std::u16string BstrText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// The step's own failure, else S_OK after the write.
template <typename Write>
HRESULT Put(const char* step, Write write)
{
    // On an injected failure write() is skipped and the field keeps its old value.
    HRESULT hr = StepResult(step);
    if (SUCCEEDED(hr))
        write();
    return hr;
}

// A new part of the definition handed out by a getter or a collection's
// Create: the step's own failure, E_INVALIDARG for a kind the stand-in does
// not make, else the part after note() has recorded what was asked.
template <typename Made, typename Interface, typename Note>
HRESULT MakePart(const char* step, bool supported, Definition* owner, Interface** out, Note note)
{
    *out = nullptr;
    HRESULT hr = StepResult(step);
    if (FAILED(hr))
        return hr;
    if (!supported)
        return E_INVALIDARG;
    // note() runs only when the step and kind checks pass, before the part is allocated.
    note();
    *out = new (std::nothrow) Made(owner);
    return *out ? S_OK : E_OUTOFMEMORY;
}

template <typename Made, typename Interface>
HRESULT MakePart(const char* step, Definition* owner, Interface** out)
{
    // The getters' form: every kind is supported and nothing is noted.
    return MakePart<Made>(step, true, owner, out, [] {});
}

// A part that is also asked for its own interface: that query is a step
// that can fail.
template <typename Interface>
class TypedPart : public Part<Interface>
{
public:
    TypedPart(Definition* owner, const IID& iid, const char* step) : Part<Interface>(owner), iid_(iid), step_(step)
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // Other IIDs go to Part, so only IUnknown and the part's own interface succeed.
        if (riid != iid_)
            return Part<Interface>::QueryInterface(riid, object);
        // Failing this step lets a test make the query from ITrigger or IAction to the typed
        // interface fail.
        HRESULT hr = StepResult(step_);
        if (FAILED(hr)) {
            *object = nullptr;
            return hr;
        }
        *object = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }

private:
    // Bound only to IID_ITimeTrigger or IID_IExecAction, global constants passed in by the
    // subclasses.
    const IID& iid_;
    const char* step_;
};

class RegistrationInfo : public Part<IRegistrationInfo>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE put_Author(BSTR author) override
    {
        return Put("put_Author", [&] { Record().author = BstrText(author); });
    }
};

class Principal : public Part<IPrincipal>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE put_LogonType(TASK_LOGON_TYPE type) override
    {
        return Put("put_LogonType", [&] { Record().principalLogonType = type; });
    }
};

class IdleSettings : public Part<IIdleSettings>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE put_WaitTimeout(BSTR timeout) override
    {
        return Put("put_WaitTimeout", [&] { Record().idleWaitTimeout = BstrText(timeout); });
    }
};

class Settings : public Part<ITaskSettings>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE put_StartWhenAvailable(VARIANT_BOOL value) override
    {
        // Anything other than VARIANT_TRUE, including other nonzero values, records false.
        return Put("put_StartWhenAvailable", [&] { Record().startWhenAvailable = value == VARIANT_TRUE; });
    }
    HRESULT STDMETHODCALLTYPE put_DisallowStartIfOnBatteries(VARIANT_BOOL value) override
    {
        return Put("put_DisallowStartIfOnBatteries",
                   [&] { Record().disallowStartIfOnBatteries = value == VARIANT_TRUE; });
    }
    HRESULT STDMETHODCALLTYPE put_DeleteExpiredTaskAfter(BSTR delay) override
    {
        return Put("put_DeleteExpiredTaskAfter", [&] { Record().deleteExpiredTaskAfter = BstrText(delay); });
    }
    HRESULT STDMETHODCALLTYPE get_IdleSettings(IIdleSettings** settings) override
    {
        // Each call hands out a new IdleSettings over the same record.
        return MakePart<IdleSettings>("get_IdleSettings", owner_, settings);
    }
};

class TimeTrigger : public TypedPart<ITimeTrigger>
{
public:
    // The step name given here is the key a test uses to fail the ITimeTrigger query.
    explicit TimeTrigger(Definition* owner) : TypedPart(owner, IID_ITimeTrigger, "QueryInterface(ITimeTrigger)") {}
    HRESULT STDMETHODCALLTYPE put_Id(BSTR id) override
    {
        return Put("put_Id", [&] { Record().triggerId = BstrText(id); });
    }
    HRESULT STDMETHODCALLTYPE put_StartBoundary(BSTR start) override
    {
        // RunDueScheduledTasks compares this text with now, so it must share the clock's text form
        // to order correctly.
        return Put("put_StartBoundary", [&] { Record().startBoundary = BstrText(start); });
    }
    HRESULT STDMETHODCALLTYPE put_EndBoundary(BSTR end) override
    {
        return Put("put_EndBoundary", [&] { Record().endBoundary = BstrText(end); });
    }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override
    {
        // Only stored; neither RunDueScheduledTasks nor get_Enabled reads it.
        return Put("put_Enabled", [&] { Record().triggerEnabled = enabled == VARIANT_TRUE; });
    }
};

class Triggers : public Part<ITriggerCollection>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) override
    {
        // Only time triggers are made; the type is recorded just before the trigger is built, and
        // any other type gives E_INVALIDARG with nothing recorded.
        return MakePart<TimeTrigger>("ITriggerCollection::Create", type == TASK_TRIGGER_TIME, owner_, trigger,
                                     [&] { Record().triggerType = type; });
    }
};

class ExecAction : public TypedPart<IExecAction>
{
public:
    explicit ExecAction(Definition* owner) : TypedPart(owner, IID_IExecAction, "QueryInterface(IExecAction)") {}
    HRESULT STDMETHODCALLTYPE put_Path(BSTR path) override
    {
        return Put("put_Path", [&] { Record().program = BstrText(path); });
    }
    HRESULT STDMETHODCALLTYPE put_Arguments(BSTR arguments) override
    {
        return Put("put_Arguments", [&] {
            // hasArguments records that arguments were set, even when the text is empty.
            Record().hasArguments = true;
            Record().arguments = BstrText(arguments);
        });
    }
};

class Actions : public Part<IActionCollection>
{
public:
    using Part::Part;
    HRESULT STDMETHODCALLTYPE Create(TASK_ACTION_TYPE type, IAction** action) override
    {
        // Only exec actions are made; the record holds one action, so a later Create and put_Path
        // replace the first.
        return MakePart<ExecAction>("IActionCollection::Create", type == TASK_ACTION_EXEC, owner_, action,
                                    [&] { Record().actionType = type; });
    }
};

HRESULT Definition::get_RegistrationInfo(IRegistrationInfo** info)
{
    return MakePart<RegistrationInfo>("get_RegistrationInfo", this, info);
}
HRESULT Definition::get_Triggers(ITriggerCollection** triggers)
{
    return MakePart<Triggers>("get_Triggers", this, triggers);
}
HRESULT Definition::get_Settings(ITaskSettings** settings)
{
    return MakePart<Settings>("get_Settings", this, settings);
}
HRESULT Definition::get_Actions(IActionCollection** actions)
{
    return MakePart<Actions>("get_Actions", this, actions);
}
HRESULT Definition::get_Principal(IPrincipal** principal)
{
    return MakePart<Principal>("get_Principal", this, principal);
}

class RegisteredTask : public Object<IRegisteredTask>
{
public:
    explicit RegisteredTask(const ScheduledTaskRecord& record) : record_(record) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override
    {
        // The name is the text after the last backslash, e.g. a path of Folder\Job gives Job; a
        // path without one is its own name.
        size_t separator = record_.path.find_last_of(u'\\');
        return Answer("get_Name", separator == std::u16string::npos ? record_.path : record_.path.substr(separator + 1),
                      name);
    }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* path) override
    {
        // The path is stored without a leading backslash, so Job is reported as \Job.
        return Answer("get_Path", u"\\" + record_.path, path);
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) override
    {
        HRESULT hr = StepResult("get_Enabled");
        if (SUCCEEDED(hr))
            *enabled = VARIANT_TRUE;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_NextRunTime(DATE* time) override
    {
        HRESULT hr = StepResult("get_NextRunTime");
        // Reads the snapshot taken when this object was made, so a later
        // SetScheduledTaskNextRunTime is not seen here.
        if (SUCCEEDED(hr))
            *time = record_.nextRunTime;
        return hr;
    }

private:
    // Used by the string getters: returns the step's failure, else a new BSTR that the caller
    // frees with SysFreeString.
    HRESULT Answer(const char* step, const std::u16string& text, BSTR* out)
    {
        *out = nullptr;
        HRESULT hr = StepResult(step);
        if (FAILED(hr))
            return hr;
        *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // A copy, so changes to the store after this object was made are not reflected.
    ScheduledTaskRecord record_;
};

class TaskCollection : public Object<IRegisteredTaskCollection>
{
public:
    explicit TaskCollection(std::vector<ScheduledTaskRecord> tasks) : tasks_(std::move(tasks)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override
    {
        HRESULT hr = StepResult("get_Count");
        if (SUCCEEDED(hr))
            *count = static_cast<LONG>(tasks_.size());
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IRegisteredTask** task) override
    {
        *task = nullptr;
        HRESULT hr = StepResult("get_Item");
        if (FAILED(hr))
            return hr;
        // Indexes are 1-based, and only VT_UINT or VT_I4 is read; any other type counts as 0 and
        // is rejected. With three tasks, 1 gives the first and 4 gives E_INVALIDARG.
        LONG number = index.vt == VT_UINT ? static_cast<LONG>(index.uintVal) : index.vt == VT_I4 ? index.lVal : 0;
        if (number < 1 || static_cast<size_t>(number) > tasks_.size())
            return E_INVALIDARG;
        *task = new (std::nothrow) RegisteredTask(tasks_[static_cast<size_t>(number) - 1]);
        return *task ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<ScheduledTaskRecord> tasks_;
};

class RootFolder : public Object<ITaskFolder>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTasks(LONG, IRegisteredTaskCollection** tasks) override
    {
        *tasks = nullptr;
        HRESULT hr = StepResult("GetTasks");
        if (FAILED(hr))
            return hr;
        *tasks = new (std::nothrow) TaskCollection(RootTasks());
        return *tasks ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE DeleteTask(BSTR name, LONG) override
    {
        HRESULT hr = StepResult("DeleteTask");
        if (FAILED(hr))
            return hr;
        // Removes only a 2.0 task whose path matches the name as given, without regard to case.
        return Remove(2, BstrText(name)) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags,
                                                     VARIANT userId, VARIANT password, TASK_LOGON_TYPE logonType,
                                                     VARIANT sddl, IRegisteredTask** task) override
    {
        if (task)
            *task = nullptr;
        HRESULT hr = StepResult("RegisterTaskDefinition");
        if (FAILED(hr))
            return hr;
        if (!path || !definition)
            return E_INVALIDARG;
        // Only the stand-in's own definitions can be registered.
        auto* own = static_cast<Definition*>(definition);
        // Copying the record detaches the registration from the definition: later puts on the
        // definition change nothing stored until it is registered again.
        ScheduledTaskRecord record = own->record;
        record.version = 2;
        record.path = BstrText(path);
        record.registerFlags = flags;
        record.registerLogonType = logonType;
        // Only the variant types of the user, password and SDDL are kept, not their values, except
        // the SDDL text when it is a BSTR.
        record.userIdType = userId.vt;
        record.passwordType = password.vt;
        record.sddlType = sddl.vt;
        record.sddl = sddl.vt == VT_BSTR ? BstrText(sddl.bstrVal) : std::u16string();
        // Without the TASK_UPDATE bit an existing path is refused; with it, as in
        // TASK_CREATE_OR_UPDATE, Store replaces the old record. This check comes after the
        // injected failure and argument checks.
        if (!(flags & TASK_UPDATE) && Exists(2, record.path))
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        Store(record);
        if (task) {
            *task = new (std::nothrow) RegisteredTask(record);
            if (!*task)
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }
};

class Service : public Object<ITaskService>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown || riid == IID_ITaskService ? static_cast<ITaskService*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFolder(BSTR path, ITaskFolder** folder) override
    {
        *folder = nullptr;
        // An injected failure is reported before the connection check.
        HRESULT hr = StepResult("GetFolder");
        if (FAILED(hr))
            return hr;
        if (!connected_)
            return HRESULT_FROM_WIN32(kNotConnected);
        // Only the root folder exists; any other path, including a subfolder, gives
        // file-not-found.
        if (!path || BstrText(path) != u"\\")
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        *folder = new (std::nothrow) RootFolder;
        return *folder ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE NewTask(DWORD, ITaskDefinition** definition) override
    {
        *definition = nullptr;
        HRESULT hr = StepResult("NewTask");
        if (FAILED(hr))
            return hr;
        if (!connected_)
            return HRESULT_FROM_WIN32(kNotConnected);
        *definition = new (std::nothrow) Definition;
        return *definition ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE Connect(VARIANT, VARIANT, VARIANT, VARIANT) override
    {
        HRESULT hr = StepResult("Connect");
        // A failing Connect also drops an earlier connection; the server, user, domain and
        // password arguments are ignored.
        connected_ = SUCCEEDED(hr);
        return hr;
    }

private:
    bool connected_ = false;
};

}  // namespace

// Null when allocation fails.
IUnknown* NewTaskService() { return static_cast<ITaskService*>(new (std::nothrow) Service); }

}  // namespace tasks
}  // namespace winplat
