/*
 * Offers an item callback for printer pages, which stores the first OEM item's selection as
 * printer data, and a stub that always answers TRUE. Neither keeps any state between calls.
 */
#include "ui_plugin/OemPrinterValue.h"

#include "winplat/registry.h"
#include "winplat/winspool.h"

namespace {

constexpr const WCHAR* kPrinterValueName = u"OEMUI_VALUE";

}  // namespace

LONG CALLBACK StoreOemPrinterValue(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param)
{
    if (callbackParam && callbackParam->Reason == CPSUICB_REASON_APPLYNOW && param && param->pOEMOptItems &&
        param->cOEMOptItems >= 1) {
        DWORD value = static_cast<DWORD>(param->pOEMOptItems[0].Sel);
        SetPrinterDataW(param->hPrinter, const_cast<LPWSTR>(kPrinterValueName), REG_DWORD,
                        reinterpret_cast<LPBYTE>(&value), sizeof value);
    }
    return 0;
}

BOOL OemUIStubTrue(PVOID, INT, INT, PVOID) { return TRUE; }
