#pragma once
// CommonUIProp as Unidrv's UI half calls it for one of its pages: first
// with no item array, so that the plug-in says how many items it adds
// (cOEMOptItems), then, only for a count above 0 (or when forced, as a
// driver that always hands its items over), with that many zero-filled
// items. The driver's own items are the caller's.
#include <vector>

#include "winplat/printoem_ui.h"

struct PrintUiCommonPropRun {
    HRESULT first = E_FAIL;
    DWORD countAsked = 0;     // cOEMOptItems after the first call
    bool secondCalled = false;
    HRESULT second = E_FAIL;  // when secondCalled
    std::vector<OPTITEM> oemItems;
    OEMCUIPCALLBACK callback = nullptr;  // what the plug-in set for its items
    OEMCUIPPARAM param{};  // as the last call left it (its item pointers are this run's)
};

// mode OEMCUIP_DOCPROP or OEMCUIP_PRNPROP; publicDevMode and oemDevMode
// may be null. forcedCount: the items of a forced second call (0: none).
PrintUiCommonPropRun RunPrintUiCommonProp(IPrintOemUI2* plugin, DWORD mode, std::vector<OPTITEM>* driverItems,
                                          PDEVMODEW publicDevMode, PVOID oemDevMode, DWORD forcedCount = 0);
