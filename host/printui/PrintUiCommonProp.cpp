/*
 * Runs a plug-in's CommonUIProp twice, as a driver page does. The first call has no item array and
 * only learns cOEMOptItems. For a count of 1 to 256, or a forced count, a second call fills
 * zero-filled items that the returned run owns, and the callback the plug-in set is kept.
 */
#include "host/printui/PrintUiCommonProp.h"

#include <cstring>

namespace {

// No page of Unidrv's asks for more items than it can show.
constexpr DWORD kMaxOemItems = 256;

}  // namespace

PrintUiCommonPropRun RunPrintUiCommonProp(IPrintOemUI2* plugin, DWORD mode, std::vector<OPTITEM>* driverItems,
                                          PDEVMODEW publicDevMode, PVOID oemDevMode, DWORD forcedCount)
{
    PrintUiCommonPropRun run;
    OEMCUIPPARAM& param = run.param;
    param.cbSize = sizeof(OEMCUIPPARAM);
    param.pPublicDM = publicDevMode;
    param.pOEMDM = oemDevMode;
    param.pDrvOptItems = driverItems && !driverItems->empty() ? driverItems->data() : nullptr;
    param.cDrvOptItems = driverItems ? static_cast<DWORD>(driverItems->size()) : 0;
    run.first = plugin->CommonUIProp(mode, &param);
    run.countAsked = param.cOEMOptItems;
    // A failed first call counts as 0 unless a count is forced, and an asked count of 300 returns
    // with secondCalled false.
    DWORD count = forcedCount ? forcedCount : (SUCCEEDED(run.first) ? run.countAsked : 0);
    if (count == 0 || count > kMaxOemItems)
        return run;
    run.oemItems.assign(count, OPTITEM{});
    param.pOEMOptItems = run.oemItems.data();
    param.cOEMOptItems = count;
    run.secondCalled = true;
    run.second = plugin->CommonUIProp(mode, &param);
    run.callback = param.OEMCUIPCallback;
    return run;
}
