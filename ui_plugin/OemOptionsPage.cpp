#include "ui_plugin/OemOptionsPage.h"

#include "ui_plugin/OemOptionsPage_build.h"
#include "ui_plugin/OemPropertySheet.h"
#include "winplat/heap.h"
#include "winplat/registry.h"

namespace {

// DESTROY: the page's own paper names go; the rest goes with the heap.
void DestroyOptionsPage(PPROPSHEETUI_INFO info)
{
    auto* record = reinterpret_cast<OptionsPageRecord*>(info->UserData);
    if (!record)
        return;
    if (record->paperNames)
        HeapFree(record->heap, 0, record->paperNames);
    record->paperNames = nullptr;
    record->paperNameCount = 0;
    info->UserData = 0;
}

}  // namespace

bool OemReadSettingsText(HKEY key, const WCHAR* name, WCHAR* out)
{
    out[0] = 0;
    // One character more than the query may fill, so that a value of 520
    // bytes without terminator still ends inside the buffer.
    WCHAR text[kOemOptTextSize + 1] = {};
    DWORD size = kOemOptTextSize * sizeof(WCHAR);
    if (!key || RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return false;
    DWORD length = size / sizeof(WCHAR);
    text[length <= kOemOptTextSize ? length : kOemOptTextSize] = 0;
    DWORD i = 0;
    for (; text[i] && i + 1 < kOemOptTextSize; ++i)
        out[i] = text[i];
    out[i] = 0;
    return true;
}

HRESULT AddOptionsPage(PPROPSHEETUI_INFO info, LPARAM lParam)
{
    return AnswerOemPropertySheet(info, lParam, BuildOptionsPage, DestroyOptionsPage);
}
