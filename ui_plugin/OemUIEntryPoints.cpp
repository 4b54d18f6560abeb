/*
 * Exports the loader and COM entry points. DllMain records the instance handle, DllGetClassObject
 * hands out the factory only for CLSID_OEMUI, and DllCanUnloadNow answers from OemUIModule's
 * counters.
 */
#include "ui_plugin/OemUIEntryPoints.h"

#include "foundation/LModuleInstance.h"
#include "ui_plugin/OemUIClassFactory.h"
#include "ui_plugin/OemUIModule.h"
#include "ui_plugin/OemUIResources.h"
#include "winplat/loader.h"
#include "winplat/printoem.h"

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    LSetModuleInstance(instance);
    // A later notification, such as a thread attach, leaves an already kept handle as it is.
    if (!OemUIModule::GetInstance() || reason == DLL_PROCESS_ATTACH)
        OemUIModule::SetInstance(instance);
    return TRUE;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_OEMUI))
        return CLASS_E_CLASSNOTAVAILABLE;
    return OemUIClassFactory::GetClassObject(riid, object);
}

HRESULT DllCanUnloadNow() { return OemUIModule::CanUnloadNow() ? S_OK : S_FALSE; }

const winplat::ModuleResources* WinplatModuleResources() { return OemUIGetResources(); }
