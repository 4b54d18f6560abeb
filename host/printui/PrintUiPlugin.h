#pragma once
// The UI plug-in as Unidrv's UI half holds it: its module, the class
// factory of CLSID_OEMUI and the IPrintOemUI2 object, with the driver's UI
// services published to it. Load runs LoadLibraryW, GetProcAddress of
// DllGetClassObject and DllCanUnloadNow, DllGetClassObject(CLSID_OEMUI,
// IID_IClassFactory), CreateInstance(IID_IPrintOemUI2), the factory's
// Release and PublishDriverInterface; Unload undoes it (the object's
// Release, DllCanUnloadNow, FreeLibrary). A failed Load leaves nothing
// loaded.
#include <string>

#include "winplat/printoem_ui.h"

class PrintUiPlugin
{
public:
    PrintUiPlugin() = default;
    ~PrintUiPlugin();
    PrintUiPlugin(const PrintUiPlugin&) = delete;
    PrintUiPlugin& operator=(const PrintUiPlugin&) = delete;

    // S_OK, or the failing step's HRESULT with *error naming the step.
    HRESULT Load(const WCHAR* moduleName, std::string* error);
    void Unload();

    IPrintOemUI2* GetObject() const { return object_; }
    HMODULE GetModule() const { return module_; }
    // What DllCanUnloadNow answered at the last Unload (S_OK, S_FALSE).
    HRESULT GetUnloadAnswer() const { return unloadAnswer_; }

private:
    typedef HRESULT (*CanUnloadNowFunction)();

    HMODULE module_ = nullptr;
    IPrintOemUI2* object_ = nullptr;
    IUnknown* services_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
    HRESULT unloadAnswer_ = S_FALSE;
};
