/*
 * Shared handling for the plug-in's property-sheet providers. It checks the PROPSHEETUI_INFO,
 * passes INIT to the page's init and DESTROY to its destroy, and answers the remaining reasons
 * itself with a fixed title or a Result value.
 */
#include "ui_plugin/OemPropertySheet.h"

#include "winplat/errors.h"
#include "winplat/kernel.h"

namespace {

constexpr WCHAR kOemPageTitle[] = u"Qorvel PDF Page";

}  // namespace

HRESULT AnswerOemPropertySheet(PPROPSHEETUI_INFO info, LPARAM lParam, OemPropertySheetInit init,
                               OemPropertySheetDestroy destroy)
{
    if (!info || info->Version != PROPSHEETUI_INFO_VERSION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
        // init's HRESULT is returned unchanged, and setting Result is left to init.
        return init(info);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        // A null header pointer is accepted: no title is set, but Result is still 1.
        if (auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam))
            header->pTitle = kOemPageTitle;
        info->Result = 1;
        break;
    case PROPSHEETUI_REASON_DESTROY:
        if (destroy)
            destroy(info);
        info->Result = 1;
        break;
    case PROPSHEETUI_REASON_SET_RESULT: {
        auto* result = reinterpret_cast<PSETRESULT_INFO>(lParam);
        info->Result = result ? static_cast<ULONG_PTR>(result->Result) : 0;
        break;
    }
    default:
        info->Result = 0;
        break;
    }
    return S_OK;
}
