// The job's DEVMODE as the rendering plug-in gets it: both plug-ins' parts,
// from the printer's document defaults and the job's own settings; and the
// defaults as the registry keeps them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/printui/devmode_parts.h"
#include "host/printui/PrintUiDevMode.h"
#include "host/printui/PrintUiDocumentDefaults.h"
#include "host/printui/PrintUiPlugin.h"
#include "host/unidrv/UnidrvHost.h"
#include "winplat/registry.h"

namespace {

using vtest::kRenderSignature;
using vtest::kUiSignature;
using vtest::PartBytes;

std::u16string Setting(const WCHAR* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return u"";
    WCHAR text[16] = {};
    DWORD size = sizeof text - sizeof(WCHAR);
    LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(text) : u"";
}

// Document defaults holding only the UI plug-in's part, with data words a
// merge keeps (100 and below), in landscape.
std::vector<BYTE> UiOnlyDefaults()
{
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + 20, 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = 20;
    dm->dmFields = DM_ORIENTATION;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmCopies = 2;
    const DWORD part[5] = {20, kUiSignature, 1, 50, 7};
    std::memcpy(bytes.data() + sizeof(DEVMODEW), part, sizeof part);
    return bytes;
}

TEST(PrintUiJobDevMode, TheRenderingPluginGetsBothPartsAndTheDefaultsOrientation)
{
    PrintUiPlugin ui;
    std::string error;
    ASSERT_EQ(ui.Load(u"vellumui", &error), S_OK) << error;
    IPrintOemUI2* u = ui.GetObject();
    std::vector<BYTE> defaults = UiOnlyDefaults();

    UnidrvHostOptions options;
    options.devMode = reinterpret_cast<const DEVMODEW*>(defaults.data());
    options.orientation = GetPrintUiOrientation(defaults, DMORIENT_PORTRAIT);
    options.uiDevModes.push_back({"vellumui", [u](DWORD mode, POEMDMPARAM p) { return u->DevMode(mode, p); }});
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();

    const DEVMODEW* dm = host.GetDevMode().GetPublic();
    EXPECT_EQ(dm->dmDriverExtra, 16 + 20);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm->dmCopies, 2);  // the defaults' public fields stay
    EXPECT_EQ(dm->dmPaperSize, options.paper.paperSize);
    // The rendering plug-in's own part is the one it is handed.
    DEVOBJ* devobj = host.GetDevice().GetDevObj();
    EXPECT_EQ(devobj->pPublicDM, dm);
    ASSERT_NE(devobj->pOEMDM, nullptr);
    EXPECT_EQ(devobj->pOEMDM, host.GetDevMode().GetPrivate());
    EXPECT_EQ(static_cast<const OEM_DMEXTRAHEADER*>(devobj->pOEMDM)->dwSignature, kRenderSignature);
    EXPECT_EQ(host.GetDevMode().GetPrivateSize(), 16u);
    // What the UI plug-in stored in its part travels with the job.
    EXPECT_EQ(PartBytes(dm, kUiSignature),
              (std::vector<BYTE>{0x14, 0, 0, 0, 0x53, 0x44, 0x4E, 0x57, 1, 0, 0, 0, 50, 0, 0, 0, 7, 0, 0, 0}));
    // The rendering plug-in took the orientation from the job's DEVMODE.
    EXPECT_EQ(Setting(u"Landscape"), u"2");
    host.Unload();
}

TEST(PrintUiJobDevMode, WithoutTheUiHalfTheDevModeHoldsTheRenderingPartAlone)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(UnidrvHostOptions{}), S_OK) << host.GetErrorText();
    const DEVMODEW* dm = host.GetDevMode().GetPublic();
    EXPECT_EQ(dm->dmDriverExtra, 16);
    EXPECT_EQ(PartBytes(dm, kUiSignature).size(), 0u);
    EXPECT_EQ(PartBytes(dm, kRenderSignature).size(), 16u);
    EXPECT_EQ(Setting(u"Landscape"), u"1");
}

// The stored defaults are outside data: only a DEVMODE whose parts lie
// within the bytes is handed on.
TEST(PrintUiDocumentDefaults, OnlyBytesHoldingTheirWholeDevModeAreADevMode)
{
    constexpr WORD kPublic = sizeof(DEVMODEW);
    constexpr WORD kHeader = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
    struct Case {
        const char* name;
        size_t size;
        WORD dmSize;
        WORD dmDriverExtra;
        bool accepted;
    };
    const Case cases[] = {
        {"public part alone", kPublic, kPublic, 0, true},
        {"public part and 36 private bytes", kPublic + 36, kPublic, 36, true},
        {"more bytes than it counts", kPublic + 40, kPublic, 36, true},
        {"an older, shorter public part", kHeader + 20, kHeader, 20, true},
        {"private bytes past the end", kPublic + 35, kPublic, 36, false},
        {"public part past the end", kPublic - 1, kPublic, 0, false},
        {"dmSize short of dmDriverExtra", kPublic, kHeader - 1, 0, false},
        {"dmSize 0", kPublic, 0, 0, false},
        {"too short for dmDriverExtra", kHeader - 1, kHeader, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes(c.size < kHeader ? kHeader : c.size, 0);
        std::memcpy(bytes.data() + offsetof(DEVMODEW, dmSize), &c.dmSize, sizeof(WORD));
        std::memcpy(bytes.data() + offsetof(DEVMODEW, dmDriverExtra), &c.dmDriverExtra, sizeof(WORD));
        EXPECT_EQ(CheckPrintUiDevModeBytes(bytes.data(), c.size), c.accepted) << c.name;
    }
}

TEST(PrintUiDocumentDefaults, KeptPerPrinterAndAStoredValueThatIsNoDevModeIsNone)
{
    std::vector<BYTE> devMode;
    EXPECT_FALSE(LoadPrintUiDocumentDefaults(u"Vellum", &devMode));
    std::vector<BYTE> saved = UiOnlyDefaults();
    ASSERT_TRUE(SavePrintUiDocumentDefaults(u"Vellum", saved));
    ASSERT_TRUE(LoadPrintUiDocumentDefaults(u"vellum", &devMode));  // printer names ignore case
    EXPECT_EQ(devMode, saved);
    EXPECT_EQ(GetPrintUiOrientation(devMode, DMORIENT_PORTRAIT), DMORIENT_LANDSCAPE);
    EXPECT_FALSE(LoadPrintUiDocumentDefaults(u"Other", &devMode));
    EXPECT_TRUE(devMode.empty());

    // A value cut short, or of another type, is no DEVMODE.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Cut", 0, REG_BINARY, saved.data(), static_cast<DWORD>(saved.size() - 1)),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, saved.data(), static_cast<DWORD>(saved.size())), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(LoadPrintUiDocumentDefaults(u"Cut", &devMode));
    EXPECT_FALSE(LoadPrintUiDocumentDefaults(u"Text", &devMode));
    std::vector<BYTE> tooShort(saved.begin(), saved.begin() + 10);
    EXPECT_FALSE(SavePrintUiDocumentDefaults(u"Vellum", tooShort));

    // An orientation that is neither, or not marked in dmFields, gives the fallback.
    auto* dm = reinterpret_cast<DEVMODEW*>(saved.data());
    dm->dmOrientation = 3;
    EXPECT_EQ(GetPrintUiOrientation(saved, DMORIENT_PORTRAIT), DMORIENT_PORTRAIT);
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmFields = 0;
    EXPECT_EQ(GetPrintUiOrientation(saved, DMORIENT_PORTRAIT), DMORIENT_PORTRAIT);
}

}  // namespace
