// Task Scheduler 1.0: the scheduler and its work items, each kept when
// saved.
#include <cstring>
#include <new>

#include "taskschd_store.h"
#include "winplat/errors.h"

namespace winplat {
namespace tasks {
namespace {

// The account the scheduler names as a work item's creator.
constexpr WCHAR kCreator[] = u"User";

class WorkItem;

// A trigger writes straight into its work item's record and holds a reference so the item outlives
// it; the record reaches the store only on the item's next Save.
class Trigger : public Object<ITaskTrigger>
{
public:
    explicit Trigger(WorkItem* item);
    ~Trigger() override;
    // Only IUnknown is answered.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTrigger(const PTASK_TRIGGER trigger) override;

private:
    WorkItem* item_;
};

// One 1.0 task under construction: its setters fill record, and Save copies record into the store.
// ITask and IPersistFile share one reference count through Object<ITask>.
class WorkItem : public Object<ITask>, public IPersistFile
{
public:
    // Version 1 marks it as a 1.0 task, and the name becomes its path as given.
    explicit WorkItem(const std::u16string& name) { record.version = 1, record.path = name; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_ITask)
            *object = static_cast<ITask*>(this);
        else if (riid == IID_IPersistFile)
            *object = static_cast<IPersistFile*>(this);
        else
            *object = nullptr;
        if (!*object)
            return E_NOINTERFACE;
        Object<ITask>::AddRef();
        return S_OK;
    }
    // These override both bases' AddRef and Release, so a pointer of either interface counts on
    // the same object.
    ULONG STDMETHODCALLTYPE AddRef() override { return Object<ITask>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object<ITask>::Release(); }

    // Each call makes a new Trigger and reports index 0; all triggers write the record's single
    // trigger slot, so the last SetTrigger wins.
    HRESULT STDMETHODCALLTYPE CreateTrigger(WORD* index, ITaskTrigger** trigger) override
    {
        *trigger = nullptr;
        HRESULT hr = StepResult("CreateTrigger");
        if (FAILED(hr))
            return hr;
        if (index)
            *index = 0;
        *trigger = new (std::nothrow) Trigger(this);
        return *trigger ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE SetAccountInformation(LPCWSTR account, LPCWSTR) override
    {
        HRESULT hr = StepResult("SetAccountInformation");
        if (SUCCEEDED(hr)) {
            record.hasAccount = true;
            record.account = Text(account);
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetCreator(LPWSTR* creator) override
    {
        *creator = nullptr;
        HRESULT hr = StepResult("GetCreator");
        if (FAILED(hr))
            return hr;
        *creator = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kCreator));
        if (!*creator)
            return E_OUTOFMEMORY;
        std::memcpy(*creator, kCreator, sizeof kCreator);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFlags(DWORD flags) override
    {
        HRESULT hr = StepResult("SetFlags");
        if (SUCCEEDED(hr))
            record.flags = flags;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetApplicationName(LPCWSTR name) override
    {
        HRESULT hr = StepResult("SetApplicationName");
        if (SUCCEEDED(hr))
            record.program = Text(name);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetParameters(LPCWSTR parameters) override
    {
        HRESULT hr = StepResult("SetParameters");
        if (SUCCEEDED(hr)) {
            record.hasArguments = true;
            record.arguments = Text(parameters);
        }
        return hr;
    }
    // The file name and remember flag are ignored; each successful save bumps saves and replaces
    // the stored copy for this path.
    HRESULT STDMETHODCALLTYPE Save(LPCWSTR, BOOL) override
    {
        HRESULT hr = StepResult("Save");
        if (FAILED(hr))
            return hr;
        ++record.saves;
        Store(record);
        return S_OK;
    }
    // A task is only ever saved here.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_CTask;
        return S_OK;
    }
    // S_OK tells the caller there are unsaved changes, on every call.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPWSTR* file) override
    {
        if (file)
            *file = nullptr;
        return E_NOTIMPL;
    }

    ScheduledTaskRecord record;
};

Trigger::Trigger(WorkItem* item) : item_(item) { item_->AddRef(); }
Trigger::~Trigger() { item_->Release(); }

HRESULT Trigger::SetTrigger(const PTASK_TRIGGER trigger)
{
    HRESULT hr = StepResult("SetTrigger");
    if (FAILED(hr))
        return hr;
    // Any size other than that of TASK_TRIGGER is refused, after the injected failure is checked.
    if (!trigger || trigger->cbTriggerSize != sizeof(TASK_TRIGGER))
        return E_INVALIDARG;
    item_->record.hasTrigger = true;
    item_->record.trigger = *trigger;
    return S_OK;
}

class Scheduler : public Object<ITaskScheduler>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown || riid == IID_ITaskScheduler ? static_cast<ITaskScheduler*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Delete(LPCWSTR name) override
    {
        HRESULT hr = StepResult("Delete");
        if (FAILED(hr))
            return hr;
        return Remove(1, Text(name)) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE NewWorkItem(LPCWSTR name, REFCLSID clsid, REFIID riid, IUnknown** item) override
    {
        *item = nullptr;
        HRESULT hr = StepResult("NewWorkItem");
        if (FAILED(hr))
            return hr;
        // Only CLSID_CTask items can be made.
        if (!name || clsid != CLSID_CTask)
            return E_INVALIDARG;
        // Only a saved 1.0 task of this name blocks a new one; unsaved items are not in the store.
        if (Exists(1, Text(name)))
            return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        auto* made = new (std::nothrow) WorkItem(Text(name));
        if (!made)
            return E_OUTOFMEMORY;
        // The query takes its own reference and the creation reference is dropped, so for an
        // unknown riid the item is deleted and *item stays null.
        hr = made->QueryInterface(riid, reinterpret_cast<void**>(item));
        made->Release();
        return hr;
    }
};

}  // namespace

// Null when allocation fails.
IUnknown* NewTaskScheduler() { return static_cast<ITaskScheduler*>(new (std::nothrow) Scheduler); }

}  // namespace tasks
}  // namespace winplat
