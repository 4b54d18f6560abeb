// Unidrv's UI half over the real UI plug-in: loading it, the job's DEVMODE
// with both plug-ins' private parts, CommonUIProp's two calls and the
// device page run as a dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/printui/devmode_parts.h"
#include "host/printui/PrintUiCommonProp.h"
#include "host/printui/PrintUiDevMode.h"
#include "host/printui/PrintUiDevicePages.h"
#include "host/printui/PrintUiPlugin.h"
#include "host/unidrv/UnidrvCallLog.h"
#include "host/unidrv/UnidrvPlugin.h"
#include "winplat/dialogs.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace {

using vtest::kRenderSignature;
using vtest::kUiSignature;
using vtest::PartBytes;

// Holds both plug-ins for one test; the lambdas in DevModePlugins capture raw interface pointers,
// so this object must outlive every DEVMODE build that uses them.
struct Plugins {
    PrintUiPlugin ui;
    UnidrvPlugin render;
    UnidrvCallLog log;

    // Callers wrap this call in ASSERT_NO_FATAL_FAILURE, because the ASSERTs here end only this
    // helper and would otherwise let the test go on with an unloaded plug-in.
    void Load()
    {
        std::string error;
        ASSERT_EQ(ui.Load(u"vellumui", &error), S_OK) << error;
        ASSERT_EQ(render.Load(u"vellumdrv", &log, &error), S_OK) << error;
    }

    // The list order is the call order: GetCalls shows the rendering plug-in asked before the UI
    // plug-in in each phase.
    std::vector<PrintUiDevModePlugin> DevModePlugins()
    {
        IPrintOemUni2* r = render.GetObject();
        IPrintOemUI2* u = ui.GetObject();
        return {{"vellumdrv", [r](DWORD mode, POEMDMPARAM p) { return r->DevMode(mode, p); }},
                {"vellumui", [u](DWORD mode, POEMDMPARAM p) { return u->DevMode(mode, p); }}};
    }
};

TEST(PrintUiPlugin, LoadsThePluginAndUnloadsItWhole)
{
    PrintUiPlugin plugin;
    std::string error;
    ASSERT_EQ(plugin.Load(u"vellumui", &error), S_OK) << error;
    ASSERT_NE(plugin.GetObject(), nullptr);
    plugin.Unload();
    EXPECT_EQ(plugin.GetUnloadAnswer(), S_OK);
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);

    PrintUiPlugin missing;
    EXPECT_TRUE(FAILED(missing.Load(u"no_such_plugin", &error)));
    EXPECT_NE(error.find("LoadLibraryW"), std::string::npos);
}

TEST(PrintUiDevMode, HoldsBothPluginsPartsEachFoundByItsHeader)
{
    Plugins plugins;
    ASSERT_NO_FATAL_FAILURE(plugins.Load());
    PrintUiDevMode devMode;
    std::string error;
    ASSERT_EQ(devMode.Build(plugins.DevModePlugins(), u"Vellum", 9, DMORIENT_PORTRAIT, nullptr, &error), S_OK)
        << error;
    DEVMODEW* dm = devMode.GetPublic();
    // The 36 private bytes are the rendering plug-in's 16 plus the UI plug-in's 20, and the whole
    // block is the public DEVMODEW followed directly by them.
    EXPECT_EQ(dm->dmDriverExtra, 16 + 20);
    EXPECT_EQ(devMode.GetBytes().size(), sizeof(DEVMODEW) + 36);
    EXPECT_EQ(PartBytes(dm, kUiSignature),
              (std::vector<BYTE>{0x14, 0, 0, 0, 0x53, 0x44, 0x4E, 0x57, 1, 0, 0, 0, 0xDA, 7, 0, 0, 0, 0, 0, 0}));
    std::vector<BYTE> render = PartBytes(dm, kRenderSignature);
    ASSERT_EQ(render.size(), 16u);
    EXPECT_EQ(render[0], 16);
    // A signature that no part carries gives an empty vector rather than a failure.
    EXPECT_EQ(PartBytes(dm, 0x12345678).size(), 0u);
    EXPECT_EQ(devMode.GetCalls(),
              (std::vector<std::string>{"vellumdrv OEMDM_SIZE 0x00000000", "vellumui OEMDM_SIZE 0x00000000",
                                        "vellumdrv OEMDM_DEFAULT 0x00000000", "vellumui OEMDM_DEFAULT 0x00000000"}));

    // A DEVMODE built over the first converts and merges each plug-in's own
    // part: the UI part's 2010 is above 100 and becomes 0.
    std::vector<BYTE> first = devMode.GetBytes();
    PrintUiDevMode again;
    ASSERT_EQ(again.Build(plugins.DevModePlugins(), u"Vellum", 9, DMORIENT_LANDSCAPE,
                          reinterpret_cast<const DEVMODEW*>(first.data()), &error),
              S_OK)
        << error;
    EXPECT_EQ(PartBytes(again.GetPublic(), kUiSignature),
              (std::vector<BYTE>{0x14, 0, 0, 0, 0x53, 0x44, 0x4E, 0x57, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(again.GetPublic()->dmOrientation, DMORIENT_LANDSCAPE);
    // Building over an existing DEVMODE makes twice the first build's four calls, one extra call
    // per plug-in in each of two further phases.
    EXPECT_EQ(again.GetCalls().size(), 8u);
}

// Private bytes are outside data: every header is checked against what is
// left before it is believed.
TEST(PrintUiDevMode, FindingAPartStaysWithinThePrivateBytes)
{
    // Each word is one DWORD, so a header reads as size, signature, then a third word, and a
    // 12-byte part is exactly those three words; in "second part" the first size of 16 skips four
    // words and the next header starts with 12 and 0xBBBB.
    struct Case {
        const char* name;
        std::vector<DWORD> words;  // the private bytes
        DWORD signature;
        DWORD found;               // the size found; 0 for none
    };
    const Case cases[] = {
        {"first part", {12, 0xAAAA, 1}, 0xAAAA, 12},
        {"second part", {16, 0xAAAA, 1, 0, 12, 0xBBBB, 1}, 0xBBBB, 12},
        {"size below the header", {4, 0xAAAA, 1}, 0xAAAA, 0},
        {"zero size would loop", {0, 0xAAAA, 1, 0}, 0xBBBB, 0},
        {"size past the private bytes", {4096, 0xAAAA, 1}, 0xAAAA, 0},
        {"second part's size past the end", {12, 0xAAAA, 1, 20, 0xBBBB, 1}, 0xBBBB, 0},
        {"header cut short", {12, 0xAAAA, 1, 12}, 0xBBBB, 0},
        {"no private bytes", {}, 0xAAAA, 0},
    };
    for (const Case& c : cases) {
        // A bare DEVMODEW with the private bytes placed right after it; dmSize sets where they
        // start and dmDriverExtra how many bytes the search may read.
        std::vector<BYTE> block(sizeof(DEVMODEW) + c.words.size() * 4, 0);
        auto* dm = reinterpret_cast<DEVMODEW*>(block.data());
        dm->dmSize = sizeof(DEVMODEW);
        dm->dmDriverExtra = static_cast<WORD>(c.words.size() * 4);
        if (!c.words.empty())
            std::memcpy(block.data() + sizeof(DEVMODEW), c.words.data(), c.words.size() * 4);
        DWORD size = 0;
        const OEM_DMEXTRAHEADER* part = FindPrintUiDevModePart(dm, c.signature, &size);
        // Counted only when a part is returned, so a size left behind on a miss does not pass as
        // found.
        EXPECT_EQ(part ? size : 0u, c.found) << c.name;
    }
}

TEST(PrintUiCommonProp, SecondCallOnlyForACountAboveZeroOrWhenForced)
{
    Plugins plugins;
    ASSERT_NO_FATAL_FAILURE(plugins.Load());
    struct Case {
        const char* name;
        DWORD mode;
        DWORD forced;
        bool second;
        std::vector<bool> hidden;  // the driver's four items afterwards
    };
    const Case cases[] = {
        {"document page", OEMCUIP_DOCPROP, 0, false, {false, false, false, false}},
        {"document page, forced", OEMCUIP_DOCPROP, 2, true, {true, false, true, true}},
        {"printer page", OEMCUIP_PRNPROP, 0, false, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Each driver item carries its cbSize, and the hidden flags are read back from these same
        // items after the run.
        std::vector<OPTITEM> driver(4);
        for (OPTITEM& item : driver)
            item.cbSize = sizeof(OPTITEM);
        PrintUiCommonPropRun run =
            RunPrintUiCommonProp(plugins.ui.GetObject(), c.mode, &driver, nullptr, nullptr, c.forced);
        EXPECT_EQ(run.first, S_OK) << c.name;
        EXPECT_EQ(run.secondCalled, c.second) << c.name;
        for (size_t i = 0; i < driver.size(); ++i)
            EXPECT_EQ((driver[i].Flags & OPTIF_HIDE) != 0, c.hidden[i]) << c.name << " item " << i;
        if (c.second) {
            EXPECT_EQ(run.second, S_OK) << c.name;
            EXPECT_NE(run.callback, nullptr) << c.name;
            for (const OPTITEM& item : run.oemItems)
                EXPECT_EQ(item.cbSize, sizeof(OPTITEM)) << c.name;
        } else {
            // Without a second call the plug-in was never asked for a count, so countAsked stays
            // 0.
            EXPECT_EQ(run.countAsked, 0u) << c.name;
        }
    }
}

// The callback the plug-in set on the forced call writes the orientation
// the user chose into the job's DEVMODE and into Landscape.
TEST(PrintUiCommonProp, ItemCallbackMovesTheOrientationIntoTheJobsDevMode)
{
    Plugins plugins;
    ASSERT_NO_FATAL_FAILURE(plugins.Load());
    PrintUiDevMode devMode;
    std::string error;
    ASSERT_EQ(devMode.Build(plugins.DevModePlugins(), u"Vellum", 9, DMORIENT_PORTRAIT, nullptr, &error), S_OK);
    std::vector<OPTITEM> driver(3);
    PrintUiCommonPropRun run = RunPrintUiCommonProp(plugins.ui.GetObject(), OEMCUIP_DOCPROP, &driver,
                                                    devMode.GetPublic(), nullptr, 1);
    ASSERT_NE(run.callback, nullptr);
    // Selecting item 1 and sending the kill-active notice is what makes the callback copy the
    // choice into the DEVMODE and the registry.
    driver[1].Sel = 1;
    CPSUICBPARAM notice{};
    notice.cbSize = sizeof notice;
    notice.Reason = CPSUICB_REASON_KILLACTIVE;
    EXPECT_EQ(run.callback(&notice, &run.param), CPSUICB_ACTION_NONE);
    EXPECT_EQ(devMode.GetPublic()->dmOrientation, DMORIENT_LANDSCAPE);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    WCHAR text[8] = {};
    // The buffer is zeroed and the size handed over is 16 - 2 = 14 bytes, so at most seven
    // characters are read and the last WCHAR stays the terminator for the u16string comparison.
    DWORD size = sizeof text - sizeof(WCHAR);
    EXPECT_EQ(RegQueryValueExW(key, u"Landscape", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::u16string(text), u"2");
}

TEST(PrintUiDevicePages, TheDevicePageRunsAsADialog)
{
    Plugins plugins;
    ASSERT_NO_FATAL_FAILURE(plugins.Load());
    winplat::ResetDialogScript();
    PrintUiDeviceSheet sheet = RunPrintUiDevicePages(plugins.ui.GetObject(), {1001, 1002});
    EXPECT_EQ(sheet.init, S_OK);
    EXPECT_EQ(sheet.initResult, 1u);  // the page's handle
    EXPECT_EQ(sheet.title, u"Qorvel PDF Page");
    EXPECT_EQ(sheet.destroy, S_OK);
    EXPECT_EQ(sheet.destroyResult, 1u);
    ASSERT_EQ(sheet.pages.size(), 1u);
    const PrintUiSheetPage& page = sheet.pages[0];
    EXPECT_EQ(page.page.dwSize, 96u);
    EXPECT_EQ(page.page.hInstance, plugins.ui.GetModule());
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(page.page.pszTemplate), 106u);
    // One answer for each message the page received, in the order they arrived.
    EXPECT_EQ(page.answers, (std::vector<INT_PTR>{FALSE, TRUE, TRUE}));
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    // Only the calibration button opens a message box, so any other shown dialog would make this
    // count wrong.
    ASSERT_EQ(shown.size(), 1u);  // only the calibration button shows one
    EXPECT_EQ(shown[0].kind, winplat::DialogKind::MessageBox);
    EXPECT_EQ(shown[0].text, u"Printer has been calibrated.");
    EXPECT_EQ(shown[0].caption, u"Qorvel PDF");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
}

}  // namespace
