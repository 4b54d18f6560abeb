/*
 * Adjusts Unidrv's own property-sheet items. For document properties it installs a callback,
 * prepares the plug-in's item array and hides every driver item but orientation; for printer
 * properties it hides every driver item. The callback then runs as the document page becomes
 * active or inactive. On activation it clears the layout lock. On deactivation it copies the
 * chosen orientation into the public DEVMODE and the user settings.
 */
#include "ui_plugin/OemCommonUIProp.h"

#include <cstring>

#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"

namespace {

// Unidrv's document page lists the orientation as its second item.
constexpr DWORD kOrientationItem = 1;

}  // namespace

void InitOptItems(POPTITEM items, DWORD n)
{
    if (!items)
        return;
    std::memset(items, 0, sizeof(OPTITEM) * n);
    for (DWORD i = 0; i < n; ++i) {
        items[i].cbSize = sizeof(OPTITEM);
        items[i].DMPubID = 0;
    }
}

void SetupDocPropItems(POEMCUIPPARAM param)
{
    if (!param->pOEMOptItems) {
        param->cOEMOptItems = 0;
        return;
    }
    param->OEMCUIPCallback = DocUiItemCallback;
    InitOptItems(param->pOEMOptItems, param->cOEMOptItems);
    for (DWORD i = 0; param->pDrvOptItems && i < param->cDrvOptItems; ++i)
        if (i != kOrientationItem)
            param->pDrvOptItems[i].Flags |= OPTIF_HIDE;
}

void HideDriverPrinterItems(POEMCUIPPARAM param)
{
    for (DWORD i = 0; param->pDrvOptItems && i < param->cDrvOptItems; ++i)
        param->pDrvOptItems[i].Flags |= OPTIF_HIDE;
}

HRESULT OemCommonUIProp(DWORD mode, POEMCUIPPARAM param)
{
    if (!param || (mode != OEMCUIP_DOCPROP && mode != OEMCUIP_PRNPROP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    if (mode == OEMCUIP_DOCPROP)
        SetupDocPropItems(param);
    else
        HideDriverPrinterItems(param);
    return S_OK;
}

LONG CALLBACK DocUiItemCallback(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param)
{
    if (!callbackParam)
        return CPSUICB_ACTION_NONE;
    if (callbackParam->Reason == CPSUICB_REASON_SETACTIVE) {
        LUserSettings::WriteBool(kOemSettingsSection, kOemLayoutLock, false);
    } else if (callbackParam->Reason == CPSUICB_REASON_KILLACTIVE && param && param->pPublicDM &&
               param->pDrvOptItems && param->cDrvOptItems > kOrientationItem) {
        // Only portrait (0) and landscape (1) are orientations; anything
        // else in the item would become a DEVMODE code no one knows.
        LONG selection = param->pDrvOptItems[kOrientationItem].Sel;
        if (selection == 0 || selection == 1) {
            // The +1 maps the item's index to the DEVMODE code: selection 0 gives
            // DMORIENT_PORTRAIT (1) and selection 1 gives DMORIENT_LANDSCAPE (2). The same code is
            // stored as the Landscape setting.
            param->pPublicDM->dmOrientation = static_cast<SHORT>(selection + 1);
            LUserSettings::WriteInt(kOemSettingsSection, kOemLandscape, selection + 1);
        }
    }
    return CPSUICB_ACTION_NONE;
}
