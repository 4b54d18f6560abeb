// Unidrv's items (CommonUIProp and the document page's callback), the
// device page, the string table and the printer-page helpers.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/LUserSettings.h"
#include "ui_plugin/OemCommonUIProp.h"
#include "ui_plugin/OemDevicePage.h"
#include "ui_plugin/OemPrinterValue.h"
#include "ui_support.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"
#include "winplat/testing.h"
#include "winplat/winspool.h"

namespace {

// Gives n items with their size set and only OPTIF_COLLAPSE in Flags, so any OPTIF_HIDE that the
// call adds can be seen.
std::vector<OPTITEM> DriverItems(size_t n)
{
    std::vector<OPTITEM> items(n);
    for (OPTITEM& item : items) {
        item.cbSize = sizeof(OPTITEM);
        item.Flags = OPTIF_COLLAPSE;
    }
    return items;
}

TEST(CommonUIProp, FirstDocumentCallAsksForNoItemsAndHidesNothing)
{
    std::vector<OPTITEM> driver = DriverItems(4);
    OEMCUIPPARAM param{};
    param.pDrvOptItems = driver.data();
    param.cDrvOptItems = 4;
    // Starts at 5 so the test can see that the first document call overwrites it with 0.
    param.cOEMOptItems = 5;
    EXPECT_EQ(OemCommonUIProp(OEMCUIP_DOCPROP, &param), S_OK);
    EXPECT_EQ(param.cOEMOptItems, 0u);
    EXPECT_EQ(param.OEMCUIPCallback, nullptr);
    for (const OPTITEM& item : driver)
        EXPECT_EQ(item.Flags, static_cast<DWORD>(OPTIF_COLLAPSE));
}

TEST(CommonUIProp, SecondDocumentCallShowsOnlyTheOrientation)
{
    std::vector<OPTITEM> driver = DriverItems(4);
    std::vector<OPTITEM> oem(2);
    for (OPTITEM& item : oem) {
        // Junk flags and DMPubID show that the second call resets the OEM items it is handed.
        item.Flags = 0xFF;
        item.DMPubID = 9;
    }
    OEMCUIPPARAM param{};
    param.pDrvOptItems = driver.data();
    param.cDrvOptItems = 4;
    param.pOEMOptItems = oem.data();
    param.cOEMOptItems = 2;
    EXPECT_EQ(OemCommonUIProp(OEMCUIP_DOCPROP, &param), S_OK);
    EXPECT_EQ(param.OEMCUIPCallback, &DocUiItemCallback);
    for (size_t i = 0; i < driver.size(); ++i)
        EXPECT_EQ((driver[i].Flags & OPTIF_HIDE) != 0, i != 1) << i;
    for (const OPTITEM& item : oem) {
        EXPECT_EQ(item.cbSize, 88);
        EXPECT_EQ(item.Flags, 0u);
        EXPECT_EQ(item.DMPubID, 0);
    }
}

TEST(CommonUIProp, PrinterPageHidesEveryDriverItem)
{
    std::vector<OPTITEM> driver = DriverItems(3);
    OEMCUIPPARAM param{};
    param.pDrvOptItems = driver.data();
    param.cDrvOptItems = 3;
    EXPECT_EQ(OemCommonUIProp(OEMCUIP_PRNPROP, &param), S_OK);
    for (const OPTITEM& item : driver)
        EXPECT_NE(item.Flags & OPTIF_HIDE, 0u);
    // A param with no driver array and a count of 0 still gives S_OK.
    OEMCUIPPARAM empty{};
    EXPECT_EQ(OemCommonUIProp(OEMCUIP_PRNPROP, &empty), S_OK);
    SetLastError(0);
    // 3 is neither DOCPROP nor PRNPROP. It gives E_FAIL and sets ERROR_INVALID_PARAMETER, and a
    // null param also gives E_FAIL.
    EXPECT_EQ(OemCommonUIProp(3, &param), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(OemCommonUIProp(OEMCUIP_DOCPROP, nullptr), E_FAIL);
}

// One row per callback case. selection goes into driver item 1, but only when there are at least
// two driver items.
struct CallbackCase {
    const char* name;
    WORD reason;
    LONG selection;
    DWORD driverItems;  // 0: no array
    bool devMode;
    SHORT orientation;           // dmOrientation after the call
    const char16_t* landscape;   // Landscape's text afterwards, null: not written
};

// Lets gtest print only the case name when it reports a parameter.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class DocUiItemCallbackTest : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(DocUiItemCallbackTest, WritesTheOrientationOnlyForAnOrientation)
{
    const CallbackCase& c = GetParam();
    // Keeps at least one item, so the vector always has storage even when the param is given no
    // array.
    std::vector<OPTITEM> driver = DriverItems(c.driverItems ? c.driverItems : 1);
    if (c.driverItems > 1)
        driver[1].Sel = c.selection;
    DEVMODEW devMode{};
    // 7 is a marker: it stays 7 whenever the callback writes no orientation.
    devMode.dmOrientation = 7;
    OEMCUIPPARAM param{};
    param.pDrvOptItems = c.driverItems ? driver.data() : nullptr;
    param.cDrvOptItems = c.driverItems;
    param.pPublicDM = c.devMode ? &devMode : nullptr;
    CPSUICBPARAM callback{};
    callback.cbSize = sizeof callback;
    callback.Reason = c.reason;
    // Every case returns ACTION_NONE, whether or not anything was written.
    EXPECT_EQ(DocUiItemCallback(&callback, &param), CPSUICB_ACTION_NONE);
    EXPECT_EQ(devMode.dmOrientation, c.orientation);
    uitest::RawValue landscape = uitest::ReadValue(u"Landscape");
    EXPECT_EQ(landscape.present, c.landscape != nullptr);
    if (c.landscape) {
        EXPECT_EQ(landscape.bytes, uitest::TextBytes(c.landscape));
    }
}

// Only KILLACTIVE with item 1 at 0 or 1, a devmode and at least two items writes anything:
// orientation 1 with Landscape "1", or orientation 2 with Landscape "2". Selection 5 or -1, too
// few items, no devmode or another reason leave 7 and write no value.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DocUiItemCallbackTest,
    ::testing::Values(CallbackCase{"portrait", CPSUICB_REASON_KILLACTIVE, 0, 4, true, 1, u"1"},
                      CallbackCase{"landscape", CPSUICB_REASON_KILLACTIVE, 1, 4, true, 2, u"2"},
                      CallbackCase{"selection_5_changes_nothing", CPSUICB_REASON_KILLACTIVE, 5, 4, true, 7, nullptr},
                      CallbackCase{"negative_selection", CPSUICB_REASON_KILLACTIVE, -1, 4, true, 7, nullptr},
                      CallbackCase{"no_driver_items", CPSUICB_REASON_KILLACTIVE, 1, 0, true, 7, nullptr},
                      CallbackCase{"one_driver_item", CPSUICB_REASON_KILLACTIVE, 1, 1, true, 7, nullptr},
                      CallbackCase{"no_devmode", CPSUICB_REASON_KILLACTIVE, 1, 4, false, 7, nullptr},
                      CallbackCase{"other_reason", CPSUICB_REASON_SEL_CHANGED, 1, 4, true, 7, nullptr}),
    [](const ::testing::TestParamInfo<CallbackCase>& info) { return info.param.name; });

TEST(DocUiItemCallback, SetActiveUnlocksTheLayout)
{
    // The lock is set first, so the test sees SETACTIVE clear it to "0", even with an empty param.
    LUserSettings::WriteBool(u"Settings", u"LayoutLock", true);
    CPSUICBPARAM callback{};
    callback.Reason = CPSUICB_REASON_SETACTIVE;
    OEMCUIPPARAM param{};
    EXPECT_EQ(DocUiItemCallback(&callback, &param), CPSUICB_ACTION_NONE);
    EXPECT_EQ(uitest::ReadValue(u"LayoutLock").bytes, uitest::TextBytes(u"0"));
}

// What pfnComPropSheet was asked.
struct SheetRecord {
    std::vector<PROPSHEETPAGEW> pages;
    UINT function = 0;
};
// RecordSheet is passed as a plain function pointer with no user data, so it reaches the test's
// record through this global.
SheetRecord* g_sheet = nullptr;

// Keeps the last function code and a copy of each page passed in. 4242 is an arbitrary return
// value the test expects to find in info.Result.
LONG_PTR CALLBACK RecordSheet(HANDLE, UINT function, LPARAM lParam1, LPARAM)
{
    g_sheet->function = function;
    g_sheet->pages.push_back(*reinterpret_cast<PROPSHEETPAGEW*>(lParam1));
    return 4242;
}

TEST(DevicePage, InitAddsOnePageAndTakesItsAnswer)
{
    HINSTANCE instance = uitest::UseTestInstance();
    SheetRecord record;
    g_sheet = &record;
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.pfnComPropSheet = RecordSheet;
    EXPECT_EQ(AddDevicePage(&info, 0), S_OK);
    EXPECT_EQ(info.Result, 4242u);
    ASSERT_EQ(record.pages.size(), 1u);
    EXPECT_EQ(record.function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
    EXPECT_EQ(record.pages[0].dwSize, 96u);
    EXPECT_EQ(record.pages[0].dwFlags, 0u);
    EXPECT_EQ(record.pages[0].hInstance, instance);
    // pszTemplate carries the dialog's resource id 106, not a pointer, and that dialog resource
    // must exist in the instance.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(record.pages[0].pszTemplate), 106u);
    EXPECT_EQ(record.pages[0].pfnDlgProc, &DevicePageDlgProc);
    EXPECT_NE(winplat::FindDialogResource(instance, 106), nullptr);
}

// GET_INFO_HEADER and DESTROY set Result to 1. SET_RESULT copies 31 through. GET_ICON and the
// unknown reason 9 overwrite the 5 with 0. A wrong Version or a null info gives E_FAIL.
TEST(DevicePage, ReasonsSetTheResult)
{
    PROPSHEETUI_INFO info{};
    info.Version = PROPSHEETUI_INFO_VERSION;
    PROPSHEETUI_INFO_HEADER header{};
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    EXPECT_EQ(AddDevicePage(&info, reinterpret_cast<LPARAM>(&header)), S_OK);
    EXPECT_EQ(info.Result, 1u);
    EXPECT_EQ(std::u16string(header.pTitle), u"Qorvel PDF Page");
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    EXPECT_EQ(AddDevicePage(&info, 0), S_OK);
    EXPECT_EQ(info.Result, 1u);
    SETRESULT_INFO result{};
    result.Result = 31;
    info.Reason = PROPSHEETUI_REASON_SET_RESULT;
    EXPECT_EQ(AddDevicePage(&info, reinterpret_cast<LPARAM>(&result)), S_OK);
    EXPECT_EQ(info.Result, 31u);
    for (WORD reason : {WORD(PROPSHEETUI_REASON_GET_ICON), WORD(9)}) {
        info.Result = 5;
        info.Reason = reason;
        EXPECT_EQ(AddDevicePage(&info, 0), S_OK);
        EXPECT_EQ(info.Result, 0u);
    }
    info.Version = 0x0200;
    EXPECT_EQ(AddDevicePage(&info, 0), E_FAIL);
    EXPECT_EQ(AddDevicePage(nullptr, 0), E_FAIL);
}

TEST(DevicePage, TheButtonShowsTheCalibrationMessage)
{
    uitest::UseTestInstance();
    winplat::ResetDialogScript();
    HWND page = winplat::CreateFakeWindow(nullptr, u"page", DevicePageDlgProc);
    // INITDIALOG returns FALSE. Two BN_CLICKED commands from 1001 and 1002 are each handled with
    // TRUE. Notification code 1 and WM_NOTIFY are not handled.
    EXPECT_EQ(winplat::SendDialogMessage(page, WM_INITDIALOG, 0, 0), FALSE);
    EXPECT_EQ(winplat::SendDialogMessage(page, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0), TRUE);
    EXPECT_EQ(winplat::SendDialogMessage(page, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0), TRUE);
    EXPECT_EQ(winplat::SendDialogMessage(page, WM_COMMAND, MAKEWPARAM(1001, 1), 0), FALSE);
    EXPECT_EQ(winplat::SendDialogMessage(page, WM_NOTIFY, 0, 0), FALSE);
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    // Across all of these messages exactly one message box is shown, owned by the page, with a
    // single OK button.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, winplat::DialogKind::MessageBox);
    EXPECT_EQ(shown[0].owner, page);
    EXPECT_EQ(shown[0].text, u"Printer has been calibrated.");
    EXPECT_EQ(shown[0].caption, u"Qorvel PDF");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
    DestroyWindow(page);
}

TEST(StringTable, LoadsEveryStringByNumber)
{
    HINSTANCE instance = uitest::UseTestInstance();
    struct Case {
        UINT id;
        const char16_t* text;
    } cases[] = {{1, u"PDF Format"},   {2, u"Printer has been calibrated."},
                 {3, u"Qorvel PDF"},   {4, u"There are no items to select"},
                 {5, u"Always prompt me for a filename before saving"},
                 {6, u"Paper size"},   {10, u"Advanced OEM UI Added Item"},
                 {11, u"Advanced"},    {12, u"Filename"},
                 {13, u"Browse..."},   {97, u"Save As"},
                 {98, u"Text format"}, {99, u"Image format"}};
    // Each id loads its whole text, and LoadStringW returns the number of characters copied.
    for (const Case& c : cases) {
        WCHAR buffer[260];
        EXPECT_EQ(LoadStringW(instance, c.id, buffer, 260), static_cast<int>(std::u16string(c.text).size()));
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    WCHAR buffer[4];
    // A 4-character buffer takes 3 characters plus the terminator, so the count is 3.
    EXPECT_EQ(LoadStringW(instance, 3, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Qor");
    // Id 7 has no string, which gives 0 and leaves an empty buffer.
    EXPECT_EQ(LoadStringW(instance, 7, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(StoreOemPrinterValue, WritesTheFirstItemOnApplyNow)
{
    winplat::AddFakePrinter(u"Vellum");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer, nullptr));
    std::vector<OPTITEM> oem(1);
    oem[0].Sel = 3;
    OEMCUIPPARAM param{};
    param.hPrinter = printer;
    param.pOEMOptItems = oem.data();
    param.cOEMOptItems = 1;
    CPSUICBPARAM callback{};
    callback.Reason = CPSUICB_REASON_SEL_CHANGED;
    // SEL_CHANGED writes nothing, so the value is still absent afterwards.
    EXPECT_EQ(StoreOemPrinterValue(&callback, &param), 0);
    DWORD type = 0, value = 0, needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMUI_VALUE"), &type, reinterpret_cast<LPBYTE>(&value),
                              4, &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    callback.Reason = CPSUICB_REASON_APPLYNOW;
    // APPLYNOW stores the first OEM item's Sel as a REG_DWORD.
    EXPECT_EQ(StoreOemPrinterValue(&callback, &param), 0);
    EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMUI_VALUE"), &type, reinterpret_cast<LPBYTE>(&value),
                              4, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 3u);
    param.cOEMOptItems = 0;
    oem[0].Sel = 9;
    // With a count of 0 nothing is written, so the 3 stored earlier remains despite Sel 9.
    EXPECT_EQ(StoreOemPrinterValue(&callback, &param), 0);
    GetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMUI_VALUE"), &type, reinterpret_cast<LPBYTE>(&value), 4, &needed);
    EXPECT_EQ(value, 3u);
    EXPECT_TRUE(OemUIStubTrue(nullptr, 0, 0, nullptr));
    ClosePrinter(printer);
}

}  // namespace
