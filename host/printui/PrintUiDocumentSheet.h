#pragma once
// The document properties as Unidrv's UI half shows them for the UI
// plug-in's page: an OEM heap and an OEMUIPSPARAM for the page provider,
// the common UI's sheet (winplat/compstui_sheet.h), the plug-in's
// DocumentPropertySheets with INIT and GET_INFO_HEADER; then a user's
// actions on the page (items found by their UserItemID), OK, and at Close
// DESTROY, the sheet forgotten and the heap destroyed whole.
//
//   PrintUiDocumentSheet sheet;
//   if (SUCCEEDED(sheet.Open(plugin, devMode, oemPart, &error))) {
//       sheet.SelectValue(213, 6);    // the paper item's A5
//       sheet.Ok();
//   }
//   sheet.Close();                    // also done by the destructor
#include <string>
#include <vector>

#include "winplat/compstui_sheet.h"
#include "winplat/printoem_ui.h"

class PrintUiDocumentSheet
{
public:
    PrintUiDocumentSheet() = default;
    ~PrintUiDocumentSheet() { Close(); }
    PrintUiDocumentSheet(const PrintUiDocumentSheet&) = delete;
    PrintUiDocumentSheet& operator=(const PrintUiDocumentSheet&) = delete;

    // S_OK with the plug-in's page; its failure, or E_FAIL when it added no
    // page, with *error saying which.
    HRESULT Open(IPrintOemUI2* plugin, PDEVMODEW publicDevMode, PVOID oemDevMode, std::string* error);
    void Close();

    // The page's items as the sheet shows them.
    std::vector<winplat::ComPropItemView> ReadItems() const;
    // The index of the item of a UserItemID; -1 when there is none.
    int FindItem(BYTE userItemId) const;
    bool SetText(BYTE userItemId, const WCHAR* text);
    bool Select(BYTE userItemId, LONG sel);
    // Selects the state whose OPTPARAM lParam is value.
    bool SelectValue(BYTE userItemId, LPARAM value);
    // The button's callback action; -1 without one.
    LONG Push(BYTE userItemId);
    // APPLYNOW; the SET_RESULT answers the page gave, oldest first.
    std::vector<LRESULT> Ok();

    const std::u16string& GetTitle() const { return title_; }
    HANDLE GetPage() const { return page_; }
    HANDLE GetHeap() const { return heap_; }

private:
    IPrintOemUI2* plugin_ = nullptr;
    HANDLE heap_ = nullptr;
    HANDLE sheet_ = nullptr;
    HANDLE page_ = nullptr;
    OEMUIPSPARAM psParam_{};
    PROPSHEETUI_INFO info_{};
    std::u16string title_;
};
