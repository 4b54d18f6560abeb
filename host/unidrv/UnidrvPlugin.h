#pragma once
// The rendering plug-in as Unidrv holds it: its module, the five exports
// Unidrv looks up, and its IPrintOemUni2 object. Load runs, in order and
// each step logged as a Host call: LoadLibraryW, GetProcAddress of
// DllGetClassObject, DllCanUnloadNow, EnableDriver, DisableDriver and
// DrvQueryDriverInfo, DrvQueryDriverInfo(DRVQUERY_USERMODE),
// DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory),
// IClassFactory::CreateInstance(IID_IPrintOemUni2) and the factory's
// Release. The exports EnableDriver and DisableDriver are only checked for:
// Unidrv calls the object's methods of those names.
//
// ReleaseObject and FreeModule undo Load: the object's Release, then
// DllCanUnloadNow and FreeLibrary. On a failed Load nothing stays loaded.
#include <string>

#include "host/unidrv/UnidrvCallLog.h"
#include "winplat/printoem.h"

class UnidrvPlugin
{
public:
    UnidrvPlugin() = default;
    ~UnidrvPlugin();
    UnidrvPlugin(const UnidrvPlugin&) = delete;
    UnidrvPlugin& operator=(const UnidrvPlugin&) = delete;

    // S_OK, or the failure with *error naming the module and the step:
    // HRESULT_FROM_WIN32 of the loader's error for a module that cannot be
    // loaded or lacks an export, E_FAIL when DrvQueryDriverInfo does not
    // report a user-mode driver, the plug-in's own HRESULT when it does not
    // hand out its class factory or object.
    HRESULT Load(const WCHAR* moduleName, UnidrvCallLog* log, std::string* error);
    // The object's last Release by the host; its answer is logged.
    void ReleaseObject(UnidrvCallLog* log);
    // DllCanUnloadNow (logged with its answer) and FreeLibrary.
    void FreeModule(UnidrvCallLog* log);

    HMODULE GetModule() const { return module_; }
    IPrintOemUni2* GetObject() const { return object_; }

private:
    typedef HRESULT (*GetClassObjectFunction)(REFCLSID clsid, REFIID riid, LPVOID* object);
    typedef HRESULT (*CanUnloadNowFunction)();

    FARPROC FindExport(const char* name, UnidrvCallLog* log, std::string* error);
    HRESULT CreateObject(UnidrvCallLog* log, std::string* error);

    std::string name_;
    HMODULE module_ = nullptr;
    GetClassObjectFunction getClassObject_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
    PFN_DrvQueryDriverInfo queryDriverInfo_ = nullptr;
    IPrintOemUni2* object_ = nullptr;
};
