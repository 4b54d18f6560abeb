// The property-sheet stand-ins: private heaps with failures on demand, the
// common UI's checks of a page's records, dialog items, BSTR and VARIANT.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winplat/compstui_sheet.h"
#include "winplat/dialog_items.h"
#include "winplat/errors.h"
#include "winplat/heap.h"
#include "winplat/kernel.h"
#include "winplat/hresult.h"
#include "winplat/loader.h"
#include "winplat/oleauto.h"
#include "winplat/resources.h"

namespace {

// One heap's blocks are traced through zero-fill, ownership, growing, injected failures and
// destroy, with a second heap used only to hold blocks that are not its own.
TEST(PrivateHeap, BlocksBelongToTheirHeapAndFailOnDemand)
{
    HANDLE a = HeapCreate(0, 0, 0);
    HANDLE b = HeapCreate(0, 0, 0);
    ASSERT_NE(a, nullptr);
    // HEAP_ZERO_MEMORY makes all 16 bytes zero, which the loop checks byte by byte.
    auto* block = static_cast<BYTE*>(HeapAlloc(a, HEAP_ZERO_MEMORY, 16));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(block[i], 0);
    EXPECT_EQ(HeapSize(a, 0, block), 16u);
    // Freeing a's block through b is refused, so the block stays live in a and can still be
    // reallocated below.
    EXPECT_FALSE(HeapFree(b, 0, block));  // not b's
    // The last byte of the old size is marked so the grow can be checked. Byte 15 must keep its 7,
    // while byte 31, past the old 16 bytes, must be zero because the flag asks for it.
    block[15] = 7;
    auto* grown = static_cast<BYTE*>(HeapReAlloc(a, HEAP_ZERO_MEMORY, block, 32));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[15], 7);
    EXPECT_EQ(grown[31], 0);
    // With reallocation failing on demand, a shrink to 8 returns null and leaves the block alone.
    // Its size is still 32 once failures are turned off.
    winplat::test::FailHeapReAlloc(true);
    EXPECT_EQ(HeapReAlloc(a, 0, grown, 8), nullptr);
    winplat::test::FailHeapReAlloc(false);
    EXPECT_EQ(HeapSize(a, 0, grown), 32u);

    // FailHeapAllocation(2) fails only the second allocation that follows. Of the next three
    // calls, the first and third succeed, so heap a holds grown plus two 4-byte blocks, which is
    // the 3 counted below.
    winplat::test::FailHeapAllocation(2);
    EXPECT_NE(HeapAlloc(a, 0, 4), nullptr);
    EXPECT_EQ(HeapAlloc(a, 0, 4), nullptr);
    EXPECT_NE(HeapAlloc(a, 0, 4), nullptr);  // only the one fails
    EXPECT_EQ(winplat::test::CountHeapBlocks(a), 3u);
    // The heap count is taken just before the destroy, so the check depends on no heaps that other
    // tests leave behind.
    size_t heaps = winplat::test::CountHeaps();
    EXPECT_TRUE(HeapDestroy(a));  // every block goes with it
    EXPECT_EQ(winplat::test::CountHeaps(), heaps - 1);
    // A destroyed handle is dead. A second destroy fails, and an allocation from it returns null
    // with ERROR_INVALID_HANDLE as the last error.
    EXPECT_FALSE(HeapDestroy(a));
    EXPECT_EQ(HeapAlloc(a, 0, 4), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A null block is accepted by HeapFree, which returns TRUE even on heap b.
    EXPECT_TRUE(HeapFree(b, 0, nullptr));
    HeapDestroy(b);
}

// A page of one edit item and one list item, as a provider hands it.
struct PageRecords {
    // Each item type gets two parameters, which matches the count of 2 written into each OPTTYPE
    // below.
    OPTPARAM editParams[2] = {};
    OPTPARAM listParams[2] = {};
    OPTTYPE editType{};
    OPTTYPE listType{};
    EXTPUSH push{};
    // items[0] is the edit box, with a text buffer and a push extension. items[1] is the two-state
    // item with neither.
    OPTITEM items[2] = {};
    DLGPAGE page{};
    COMPROPSHEETUI ui{};
    // This is the edit item's selection buffer. Its 8 characters hold 7 of text plus the NUL, as
    // the text check in the test shows.
    WCHAR text[8] = {};

    // The constructor builds a page that passes every check, and each case in the test then spoils
    // one field. Every record gets its own cbSize, because each size is checked separately.
    PageRecords()
    {
        for (OPTPARAM& p : editParams)
            p.cbSize = sizeof(OPTPARAM);
        for (OPTPARAM& p : listParams)
            p.cbSize = sizeof(OPTPARAM);
        editParams[1].IconID = 8;
        // In the OPTTYPE initialisers, the 2 after the type is the parameter count, and the
        // pointer after it is the array the count covers.
        editType = {sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 0, editParams, 0, {}, {}};
        listType = {sizeof(OPTTYPE), TVOT_2STATES, 0, 2, 0, listParams, 0, {}, {}};
        push.cbSize = sizeof(EXTPUSH);
        for (OPTITEM& item : items)
            item.cbSize = sizeof(OPTITEM);
        items[0].pOptType = &editType;
        items[0].pSel = text;
        // This flag is what makes pExt an EXTPUSH, so the push record's cbSize is checked too, as
        // the "EXTPUSH size" case shows.
        items[0].Flags = OPTIF_EXT_IS_EXTPUSH;
        items[0].pExt = &push;
        items[1].pOptType = &listType;
        page.cbSize = sizeof(DLGPAGE);
        ui.cbSize = sizeof(COMPROPSHEETUI);
        ui.pOptItem = items;
        ui.cOptItem = 2;
        ui.pDlgPage = &page;
        ui.cDlgPage = 1;
        // Both versions are 0x0100, which is accepted. The cases show that a caller version of
        // 0x0200 and an item version of 0 are refused.
        ui.CallerVersion = 0x0100;
        ui.OptItemVersion = 0x0100;
    }
};

TEST(ComPropSheet, AddChecksEverySizeAndVersion)
{
    // Each case pairs a name with a function that spoils one field of a fresh PageRecords, plus
    // the answer the add must give.
    struct Case {
        const char* name;
        void (*spoil)(PageRecords&);
        LONG_PTR answer;  // 0: taken
    };
    // The answer names the kind of record whose check fails. For example, an edit box whose pSel
    // is null fails as an OPTTYPE error, not as an OPTITEM error.
    const Case cases[] = {
        {"whole", [](PageRecords&) {}, 0},
        {"COMPROPSHEETUI size", [](PageRecords& r) { r.ui.cbSize = 120; }, ERR_CPSUI_INVALID_PDATA},
        {"caller version", [](PageRecords& r) { r.ui.CallerVersion = 0x0200; }, ERR_CPSUI_INVALID_PDATA},
        {"item version", [](PageRecords& r) { r.ui.OptItemVersion = 0; }, ERR_CPSUI_INVALID_PDATA},
        {"OPTITEM size", [](PageRecords& r) { r.items[1].cbSize = 80; }, ERR_CPSUI_INVALID_OPTITEM},
        {"no OPTTYPE", [](PageRecords& r) { r.items[1].pOptType = nullptr; }, ERR_CPSUI_INVALID_OPTTYPE},
        {"OPTTYPE size", [](PageRecords& r) { r.listType.cbSize = 40; }, ERR_CPSUI_INVALID_OPTTYPE},
        {"OPTPARAM size", [](PageRecords& r) { r.listParams[1].cbSize = 0; }, ERR_CPSUI_INVALID_OPTPARAM},
        {"EXTPUSH size", [](PageRecords& r) { r.push.cbSize = 60; }, ERR_CPSUI_INVALID_EXTPUSH},
        {"DLGPAGE size", [](PageRecords& r) { r.page.cbSize = 0; }, ERR_CPSUI_INVALID_DLGPAGE},
        {"edit box without text", [](PageRecords& r) { r.items[0].pSel = nullptr; }, ERR_CPSUI_INVALID_OPTTYPE},
    };
    for (const Case& c : cases) {
        // Each case gets fresh records and a fresh sheet, so a spoilt field never carries over
        // into the next case.
        PageRecords records;
        c.spoil(records);
        HANDLE sheet = winplat::CreateComPropSheet();
        LONG_PTR out = 0;
        // The UI record and the out slot travel as LPARAMs. When the add is taken, the same
        // positive value is both returned and written to out.
        LONG_PTR answer = winplat::ComPropSheetFunction(sheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                        reinterpret_cast<LPARAM>(&records.ui),
                                                        reinterpret_cast<LPARAM>(&out));
        if (c.answer == 0) {
            EXPECT_GT(answer, 0) << c.name;
            EXPECT_EQ(out, answer) << c.name;
            ASSERT_EQ(winplat::GetComPropSheetPages(sheet).size(), 1u);
            HANDLE page = winplat::GetComPropSheetPages(sheet)[0];
            // The edit box takes what its 8-character buffer holds.
            EXPECT_TRUE(winplat::SetComPropItemText(page, 0, u"abcdefghijk"));
            // "abcdefghijk" has 11 characters, and the 8-character buffer keeps the first 7 plus
            // the NUL.
            EXPECT_EQ(std::u16string(records.text), u"abcdefg");
            // Item 1 is a two-state item, not an edit box, so text cannot be set on it.
            EXPECT_FALSE(winplat::SetComPropItemText(page, 1, u"x"));
            // A two-state item takes selections 0 and 1, so 2 is out of range.
            EXPECT_TRUE(winplat::SelectComPropItem(page, 1, 1));
            EXPECT_FALSE(winplat::SelectComPropItem(page, 1, 2));
            EXPECT_EQ(winplat::PushComPropItemButton(page, 1), -1);  // no button
        } else {
            EXPECT_EQ(answer, c.answer) << c.name;
            // A refused add leaves no page on the sheet.
            EXPECT_TRUE(winplat::GetComPropSheetPages(sheet).empty()) << c.name;
        }
        winplat::DestroyComPropSheet(sheet);
    }
}

TEST(DialogItems, ButtonsAndTextsOfADialogsControls)
{
    // The edit control with id 10 starts with text. The buttons 11 to 13 serve as one radio group.
    static const winplat::DialogControlResource controls[] = {
        {10, u"Edit", u"start"}, {11, u"Button", u"A"}, {12, u"Button", u"B"}, {13, u"Button", u"C"}};
    // Dialog 5 holds the four controls, and the resource table lists it as the only dialog, with
    // its other slots null or 0.
    static const winplat::DialogResource dialogs[] = {{5, u"Test", controls, 4}};
    static const winplat::ModuleResources resources = {nullptr, 0, dialogs, 1, nullptr, nullptr};
    // The resources are registered under this instance value, and the dialog is then found through
    // it.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x7A600000));
    winplat::RegisterModuleResources(instance, &resources);
    // The variable is static so that the capture-free lambda, which must convert to a dialog
    // procedure pointer, can still write it.
    static UINT initialised = 0;
    // The last argument, 42, reaches the procedure as the lParam of WM_INITDIALOG, which is how
    // initialised becomes 42.
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(5), nullptr,
                                     [](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
                                         if (message == WM_INITDIALOG)
                                             initialised = static_cast<UINT>(lParam);
                                         return TRUE;
                                     },
                                     42);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(initialised, 42u);
    EXPECT_EQ(winplat::GetDialogItemText(dialog, 10), u"start");
    // Checking 12 in the range 11 to 13 sets it, and checking 13 afterwards clears 12.
    EXPECT_TRUE(CheckRadioButton(dialog, 11, 13, 12));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(CheckRadioButton(dialog, 11, 13, 13));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), static_cast<UINT>(BST_UNCHECKED));
    // A button outside the range is refused, and so is an id with no control at all.
    EXPECT_FALSE(CheckRadioButton(dialog, 11, 13, 14));
    EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_TRUE(SetDlgItemTextW(dialog, 10, u"longer text"));
    WCHAR text[6];
    // The 6-character buffer takes 5 characters plus the NUL. The result counts only the
    // characters copied, not the NUL.
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 6), 5u);
    EXPECT_EQ(std::u16string(text), u"longe");
    // No dialog 6 is among the resources, so creation returns null.
    EXPECT_EQ(CreateDialogParamW(instance, MAKEINTRESOURCEW(6), nullptr, nullptr, 0), nullptr);
    DestroyWindow(dialog);
    // Registering null takes the instance's resources away again.
    winplat::RegisterModuleResources(instance, nullptr);
}

TEST(Automation, BstrsAreCountedAndForeignFreesCaught)
{
    // The live count is a baseline, so the checks only compare against what this test adds.
    size_t live = winplat::test::CountLiveBstrs();
    BSTR text = SysAllocString(u"abc");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(winplat::test::CountLiveBstrs(), live + 1);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_BSTR;
    value.bstrVal = text;
    // Clearing a VT_BSTR variant frees its string and resets vt to VT_EMPTY. The live count
    // returns to the baseline, which shows the string was freed.
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(winplat::test::CountLiveBstrs(), live);
    size_t foreign = winplat::test::CountForeignBstrFrees();
    // This plain array never came from SysAllocString, so freeing it adds one to the foreign-free
    // count.
    WCHAR own[] = u"not a BSTR";
    SysFreeString(own);
    EXPECT_EQ(winplat::test::CountForeignBstrFrees(), foreign + 1);
    // A null source gives a null BSTR, while SysAllocStringLen(nullptr, 0) gives a real string of
    // length 0 that still has to be freed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    BSTR empty = SysAllocStringLen(nullptr, 0);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

}  // namespace
