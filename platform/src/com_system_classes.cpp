// The factories of the platform's own COM classes.
#include "com_system_classes.h"
#include "winplat/shell_link.h"

#include <new>

#include "taskschd_store.h"

namespace winplat {
namespace tasks {
IUnknown* NewTaskService();
IUnknown* NewTaskScheduler();
}  // namespace tasks

namespace {

// Builds objects with the function it was given; FindSystemClassFactory hands each instance out
// with one reference for the caller.
class SystemFactory : public tasks::Object<IClassFactory>
{
public:
    typedef IUnknown* (*Maker)();
    explicit SystemFactory(Maker maker) : maker_(maker) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // A failure that tasks::StepResult reports for this step is returned before any object is
        // made.
        HRESULT hr = tasks::StepResult("CreateInstance");
        if (FAILED(hr))
            return hr;
        IUnknown* made = maker_();
        if (!made)
            return E_OUTOFMEMORY;
        // The maker's reference is dropped straight after, so the caller keeps only what
        // QueryInterface added, and on its failure the new object is released.
        hr = made->QueryInterface(riid, object);
        made->Release();
        return hr;
    }
    // Locking is accepted and has no effect.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    Maker maker_;
};

}  // namespace

IUnknown* FindSystemClassFactory(REFCLSID clsid)
{
    if (clsid == CLSID_TaskScheduler)
        return new (std::nothrow) SystemFactory(tasks::NewTaskService);
    if (clsid == CLSID_CTaskScheduler)
        return new (std::nothrow) SystemFactory(tasks::NewTaskScheduler);
    // Any other CLSID is answered by FindBuiltInClass.
    return FindBuiltInClass(clsid);
}

}  // namespace winplat
