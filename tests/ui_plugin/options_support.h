#pragma once
// The options page as the document properties hold it: an OEM heap, a
// common-UI sheet and the PROPSHEETUI_INFO that INIT and DESTROY share.
#include <gtest/gtest.h>

#include <vector>

#include "ui_plugin/OemOptionsPage.h"
#include "ui_support.h"
#include "winplat/compstui_sheet.h"
#include "winplat/heap.h"

namespace uitest {

class OptionsPage
{
public:
    OptionsPage()
    {
        heap = HeapCreate(0, 0, 0);
        sheet = winplat::CreateComPropSheet();
        psParam.cbSize = sizeof psParam;
        psParam.hOEMHeap = heap;
        info.cbSize = sizeof info;
        info.Version = PROPSHEETUI_INFO_VERSION;
        info.hComPropSheet = sheet;
        info.pfnComPropSheet = winplat::ComPropSheetFunction;
        info.lParamInit = reinterpret_cast<LPARAM>(&psParam);
    }
    ~OptionsPage() { Close(); }

    HRESULT Init()
    {
        info.Reason = PROPSHEETUI_REASON_INIT;
        HRESULT hr = AddOptionsPage(&info, 0);
        std::vector<HANDLE> pages = winplat::GetComPropSheetPages(sheet);
        page = pages.empty() ? nullptr : pages.back();
        return hr;
    }
    std::vector<winplat::ComPropItemView> Items()
    {
        std::vector<winplat::ComPropItemView> items;
        EXPECT_TRUE(winplat::ReadComPropItems(page, &items));
        return items;
    }
    // DESTROY, then the common UI forgets the page and the heap goes.
    void Close()
    {
        if (!heap)
            return;
        info.Reason = PROPSHEETUI_REASON_DESTROY;
        AddOptionsPage(&info, 0);
        winplat::DestroyComPropSheet(sheet);
        HeapDestroy(heap);
        heap = nullptr;
    }

    HANDLE heap = nullptr;
    HANDLE sheet = nullptr;
    HANDLE page = nullptr;
    OEMUIPSPARAM psParam{};
    PROPSHEETUI_INFO info{};
};

}  // namespace uitest
