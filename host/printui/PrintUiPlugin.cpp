/*
 * Loads a UI plug-in module, builds its IPrintOemUI2 object through the module's class factory,
 * and publishes a driver services object to it. Each failing step calls Unload. Unload releases
 * the object, then the services, asks DllCanUnloadNow and frees the module, so a failed Load holds
 * nothing.
 */
#include "host/printui/PrintUiPlugin.h"

#include "host/printui/PrintUiDriverServices.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, LPVOID*);

// A missing export makes GetProcAddress answer null, which Load checks below.
FARPROC Find(HMODULE module, const char* name) { return GetProcAddress(module, name); }

}  // namespace

PrintUiPlugin::~PrintUiPlugin() { Unload(); }

HRESULT PrintUiPlugin::Load(const WCHAR* moduleName, std::string* error)
{
    // A second Load on a loaded plug-in fails and leaves the current one untouched.
    if (module_)
        return E_UNEXPECTED;
    module_ = LoadLibraryW(moduleName);
    if (!module_) {
        DWORD code = GetLastError();
        *error = "LoadLibraryW failed (error " + std::to_string(code) + ")";
        return HRESULT_FROM_WIN32(code);
    }
    auto getClassObject =
        reinterpret_cast<GetClassObjectFunction>(reinterpret_cast<void (*)()>(Find(module_, "DllGetClassObject")));
    canUnloadNow_ =
        reinterpret_cast<CanUnloadNowFunction>(reinterpret_cast<void (*)()>(Find(module_, "DllCanUnloadNow")));
    if (!getClassObject || !canUnloadNow_) {
        *error = getClassObject ? "the module exports no DllCanUnloadNow" : "the module exports no DllGetClassObject";
        Unload();
        return E_FAIL;
    }
    void* factory = nullptr;
    HRESULT hr = getClassObject(CLSID_OEMUI, IID_IClassFactory, &factory);
    if (FAILED(hr) || !factory) {
        *error = "DllGetClassObject(CLSID_OEMUI) failed";
        Unload();
        return FAILED(hr) ? hr : E_FAIL;
    }
    void* object = nullptr;
    hr = static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IPrintOemUI2, &object);
    // The factory is released at once, whether or not CreateInstance succeeded; only the object is
    // kept.
    static_cast<IClassFactory*>(factory)->Release();
    if (FAILED(hr) || !object) {
        *error = "CreateInstance of IPrintOemUI2 failed";
        Unload();
        return FAILED(hr) ? hr : E_FAIL;
    }
    object_ = static_cast<IPrintOemUI2*>(object);
    // Create gives one reference, which services_ owns and Unload drops. Under COM rules the
    // plug-in adds its own reference if it keeps the pointer.
    PrintUiDriverServices* services = PrintUiDriverServices::Create();
    if (!services) {
        *error = "no memory for the driver services";
        Unload();
        return E_OUTOFMEMORY;
    }
    services_ = services;
    hr = object_->PublishDriverInterface(services_);
    if (FAILED(hr)) {
        *error = "PublishDriverInterface failed";
        Unload();
        return hr;
    }
    return S_OK;
}

void PrintUiPlugin::Unload()
{
    if (object_) {
        object_->Release();
        object_ = nullptr;
    }
    if (services_) {
        services_->Release();
        services_ = nullptr;
    }
    if (module_) {
        // DllCanUnloadNow is asked after both objects are released and before FreeLibrary, so the
        // answer reflects the references the host dropped. S_FALSE is recorded when the export was
        // never found.
        unloadAnswer_ = canUnloadNow_ ? canUnloadNow_() : S_FALSE;
        FreeLibrary(module_);
        module_ = nullptr;
    }
    // The pointer is cleared because it pointed into the module just freed.
    canUnloadNow_ = nullptr;
}
