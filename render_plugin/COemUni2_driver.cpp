// COemUni2: the hook table, the driver services and the driver's callbacks.
#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemHookTable.h"

HRESULT COemUni2::EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded)
{
    if (!pded)
        return E_POINTER;
    OemFillDriverTable(pded);
    return S_OK;
}

// Shared by DisableDriver. Clearing the pointer makes a second call do nothing and lets a later
// PublishDriverInterface query afresh.
void COemUni2::ReleaseDriverServices()
{
    if (driverServices_) {
        driverServices_->Release();
        driverServices_ = nullptr;
    }
}

HRESULT COemUni2::DisableDriver()
{
    ReleaseDriverServices();
    return S_OK;
}

HRESULT COemUni2::PublishDriverInterface(IUnknown* pIUnknown)
{
    // Only the first publication queries. A later one keeps the interface already held and only
    // resets LayoutLock.
    if (!driverServices_) {
        HRESULT hr = pIUnknown ? pIUnknown->QueryInterface(IID_IPrintOemDriverUni,
                                                           reinterpret_cast<void**>(&driverServices_))
                               : E_FAIL;
        // A query that reports success but leaves a null pointer also fails, so driverServices_ is
        // either a held reference or null.
        if (FAILED(hr) || !driverServices_) {
            driverServices_ = nullptr;
            return E_FAIL;
        }
    }
    // A new driver instance: the next device context records the
    // orientation of its DEVMODE.
    LUserSettings::WriteBool(kOemSettingsSection, kOemLayoutLock, false);
    return S_OK;
}

HRESULT COemUni2::DriverDMS(PVOID, PVOID, DWORD, PDWORD) { return S_OK; }

HRESULT COemUni2::CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT* piResult)
{
    // Every callback ID gets a zero result; the parameters are not read.
    if (piResult)
        *piResult = 0;
    return S_OK;
}

HRESULT COemUni2::FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen)
{
    DWORD written = 0;
    // S_FALSE when there are no driver services or the spool write fails. A short write, such as
    // 100 of 128 bytes, also gives S_FALSE.
    if (!driverServices_ || FAILED(driverServices_->DrvWriteSpoolBuf(pdevobj, pBuf, dwLen, &written)))
        return S_FALSE;
    return written == dwLen ? S_OK : S_FALSE;
}

HRESULT COemUni2::WritePrinter(PDEVOBJ, PVOID, DWORD, PDWORD) { return S_OK; }
