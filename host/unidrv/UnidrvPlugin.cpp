/*
 * Loads a rendering plug-in module and makes its IPrintOemUni2 object, logging each loader and COM
 * call as a Host entry with its answer. Load looks up the exports through FindExport, checks that
 * DrvQueryDriverInfo reports user mode, and then calls CreateObject. Any failure after the module
 * loads goes through FreeModule. The destructor releases the object and frees the module without
 * logging, for whatever ReleaseObject and FreeModule left.
 */
#include "host/unidrv/UnidrvPlugin.h"

#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvFunctionCast.h"
#include "winplat/errors.h"
#include "winplat/loader.h"

namespace {

// Gives a phrase for three loader errors and the bare number for any other.
std::string DescribeLoadError(DWORD error)
{
    switch (error) {
    case ERROR_MOD_NOT_FOUND:
        return "no such module";
    case ERROR_BAD_EXE_FORMAT:
        return "not a loadable library";
    case ERROR_DLL_INIT_FAILED:
        return "its DllMain refused to attach";
    default:
        return UnidrvFormat("error %u", error);
    }
}

}  // namespace

UnidrvPlugin::~UnidrvPlugin()
{
    if (object_)
        object_->Release();
    if (module_)
        FreeLibrary(module_);
}

HRESULT UnidrvPlugin::Load(const WCHAR* moduleName, UnidrvCallLog* log, std::string* error)
{
    name_ = UnidrvDescribeText(moduleName);
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "LoadLibraryW", name_);
    // A null name is never passed to the loader and is reported as ERROR_MOD_NOT_FOUND;
    // GetLastError is read before the log is touched again.
    module_ = moduleName ? LoadLibraryW(moduleName) : nullptr;
    DWORD loadError = module_ ? 0 : (moduleName ? GetLastError() : ERROR_MOD_NOT_FOUND);
    log->SetResult(entry, reinterpret_cast<LONG_PTR>(module_));
    if (!module_) {
        *error = "cannot load the plug-in \"" + name_ + "\": " + DescribeLoadError(loadError);
        return HRESULT_FROM_WIN32(loadError);
    }
    // All five exports are looked up even after one is missing, so each lookup is logged;
    // FindExport keeps only the first missing name in *error.
    getClassObject_ = UnidrvFunctionCast<GetClassObjectFunction>(FindExport("DllGetClassObject", log, error));
    canUnloadNow_ = UnidrvFunctionCast<CanUnloadNowFunction>(FindExport("DllCanUnloadNow", log, error));
    FARPROC enableDriver = FindExport("EnableDriver", log, error);
    FARPROC disableDriver = FindExport("DisableDriver", log, error);
    queryDriverInfo_ = UnidrvFunctionCast<PFN_DrvQueryDriverInfo>(FindExport("DrvQueryDriverInfo", log, error));
    if (!getClassObject_ || !canUnloadNow_ || !enableDriver || !disableDriver || !queryDriverInfo_) {
        FreeModule(log);
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }

    DWORD userMode = 0;
    DWORD needed = 0;
    entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "DrvQueryDriverInfo", "DRVQUERY_USERMODE");
    BOOL answered = queryDriverInfo_(DRVQUERY_USERMODE, &userMode, sizeof(userMode), &needed);
    log->SetResult(entry, answered);
    // The answer must be exactly 1; a call that succeeds with any other value fails the load.
    if (!answered || userMode != 1) {
        *error = "the plug-in \"" + name_ + "\" does not report a user-mode driver through DrvQueryDriverInfo";
        FreeModule(log);
        return E_FAIL;
    }

    HRESULT hr = CreateObject(log, error);
    if (FAILED(hr))
        FreeModule(log);
    return hr;
}

FARPROC UnidrvPlugin::FindExport(const char* name, UnidrvCallLog* log, std::string* error)
{
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "GetProcAddress", name);
    FARPROC function = GetProcAddress(module_, name);
    log->SetResult(entry, reinterpret_cast<LONG_PTR>(function));
    // The first missing export is the one reported.
    if (!function && error->empty())
        *error = "the plug-in \"" + name_ + "\" does not export " + name;
    return function;
}

HRESULT UnidrvPlugin::CreateObject(UnidrvCallLog* log, std::string* error)
{
    IClassFactory* factory = nullptr;
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "DllGetClassObject", "CLSID_OEMRENDER");
    HRESULT hr = getClassObject_(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
    log->SetResult(entry, hr);
    if (FAILED(hr) || !factory) {
        *error = UnidrvFormat("the plug-in \"%s\" has no rendering class factory (DllGetClassObject 0x%08X)",
                              name_.c_str(), static_cast<ULONG>(hr));
        return FAILED(hr) ? hr : E_POINTER;
    }
    entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "CreateInstance", "IID_IPrintOemUni2");
    // The factory is released and its count logged whatever CreateInstance answered.
    hr = factory->CreateInstance(nullptr, IID_IPrintOemUni2, reinterpret_cast<void**>(&object_));
    log->SetResult(entry, hr);
    entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "IClassFactory::Release", "");
    log->SetResult(entry, static_cast<LONG_PTR>(factory->Release()));
    if (FAILED(hr) || !object_) {
        // Clearing the pointer keeps ReleaseObject and the destructor from releasing an object
        // that was not handed out.
        object_ = nullptr;
        *error = UnidrvFormat("the plug-in \"%s\" does not create its IPrintOemUni2 object (CreateInstance 0x%08X)",
                              name_.c_str(), static_cast<ULONG>(hr));
        return FAILED(hr) ? hr : E_POINTER;
    }
    return S_OK;
}

void UnidrvPlugin::ReleaseObject(UnidrvCallLog* log)
{
    if (!object_)
        return;
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "Release", "IPrintOemUni2");
    log->SetResult(entry, static_cast<LONG_PTR>(object_->Release()));
    object_ = nullptr;
}

void UnidrvPlugin::FreeModule(UnidrvCallLog* log)
{
    if (!module_)
        return;
    // DllCanUnloadNow is only asked and logged; its answer does not stop FreeLibrary.
    if (canUnloadNow_) {
        size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "DllCanUnloadNow", "");
        log->SetResult(entry, canUnloadNow_());
    }
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "FreeLibrary", name_);
    log->SetResult(entry, FreeLibrary(module_));
    // Clearing the module and the function pointers makes a second FreeModule, and the destructor,
    // do nothing.
    module_ = nullptr;
    getClassObject_ = nullptr;
    canUnloadNow_ = nullptr;
    queryDriverInfo_ = nullptr;
}
