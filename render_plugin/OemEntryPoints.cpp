#include "render_plugin/OemEntryPoints.h"

#include "foundation/LModuleInstance.h"
#include "render_plugin/OemClassFactory.h"
#include "render_plugin/OemHookTable.h"
#include "render_plugin/OemModule.h"
#include "render_plugin/OemStoreDword.h"
#include "render_plugin/OemUnloadFile.h"
#include "winplat/errors.h"
#include "winplat/loader.h"
#include "winplat/printoem.h"

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    LSetModuleInstance(instance);
    if (reason == DLL_PROCESS_ATTACH)
        OemModule::SetInstance(instance);
    else if (reason == DLL_PROCESS_DETACH) {
        // Only what is safe under the loader lock: a document is finished by
        // EndDoc or DisablePDEV, never here, where its end would shut GDI+
        // down and unload zlib.
        OemDeleteUnloadFile();
    }
    return TRUE;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_OEMRENDER))
        return CLASS_E_CLASSNOTAVAILABLE;
    return OemClassFactory::GetClassObject(riid, object);
}

HRESULT DllCanUnloadNow() { return OemModule::CanUnloadNow() ? S_OK : S_FALSE; }

BOOL DrvQueryDriverInfo(DWORD dwMode, PVOID pBuffer, DWORD cbBuf, PDWORD pcbNeeded)
{
    if (dwMode != DRVQUERY_USERMODE || !pcbNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // 1: a user-mode driver.
    return OemStoreDword(1, pBuffer, cbBuf, pcbNeeded) ? TRUE : FALSE;
}

BOOL EnableDriver(ULONG, ULONG, DRVENABLEDATA* pded)
{
    if (!pded)
        return FALSE;
    OemFillDriverTable(pded);
    return TRUE;
}

VOID DisableDriver() {}
