// Loading, enabling and tearing down a plug-in: the steps in order, what
// the plug-in is handed, and that nothing is left behind.
#include <gtest/gtest.h>

#include <cstring>

#include "host/unidrv/UnidrvDdi.h"
#include "tests/unidrv/host_fixture.h"
#include "winplat/testing.h"

namespace {

using vtest::TestPluginOptions;

// This is the host's own log of one load and unload. It covers the module and its exports, the
// driver info, the class factory and instance, the published services, the info and
// optional-method queries, the devmode, the driver and the device. Each is then taken down in
// turn, and the module is freed last.
std::vector<std::string> ExpectedLoadAndUnload()
{
    std::vector<std::string> steps = {
        "LoadLibraryW vellum_test_plugin",       "GetProcAddress DllGetClassObject",
        "GetProcAddress DllCanUnloadNow",        "GetProcAddress EnableDriver",
        "GetProcAddress DisableDriver",          "GetProcAddress DrvQueryDriverInfo",
        "DrvQueryDriverInfo DRVQUERY_USERMODE",  "DllGetClassObject CLSID_OEMRENDER",
        "CreateInstance IID_IPrintOemUni2",      "IClassFactory::Release",
        "PublishDriverInterface IPrintOemDriverUni", "GetInfo OEMGI_GETSIGNATURE",
        "GetInfo OEMGI_GETVERSION",
    };
    // There is one query for each optional method, in the order of kOptionalMethods.
    for (size_t i = 0; i < UnidrvHost::kOptionalMethodCount; ++i)
        steps.push_back(std::string("GetImplementedMethod ") + UnidrvHost::kOptionalMethods[i]);
    // entries=30 matches the 30 hookable indices checked further down.
    const char* rest[] = {"DevMode OEMDM_SIZE",   "DevMode OEMDM_DEFAULT",       "EnableDriver version=30100 entries=30",
                          "EnablePDEV Vellum",    "DisablePDEV",                 "DisableDriver",
                          "Release IPrintOemUni2", "ReleaseDriverServices",      "DllCanUnloadNow",
                          "FreeLibrary vellum_test_plugin"};
    steps.insert(steps.end(), std::begin(rest), std::end(rest));
    return steps;
}

// Returns the result of the first host call with exactly that name. When there is none, it records
// a failure and returns -1, so the test goes on.
LONG_PTR ResultOf(UnidrvCallLog& log, const std::string& name)
{
    for (const UnidrvCall& call : log.GetCalls()) {
        if (call.caller == UnidrvCaller::Host && call.name == name)
            return call.result;
    }
    ADD_FAILURE() << "no call " << name;
    return -1;
}

// After Unload no module stays loaded and no engine object of any listed kind is left alive. On a
// failure the kind is printed as a number.
TEST(UnidrvLoad, LoadAndUnloadRunEveryStepInOrderAndLeaveNothingBehind)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.IsLoaded());
    host.Unload();
    EXPECT_FALSE(host.IsLoaded());

    EXPECT_EQ(host.GetCallLog().Describe(UnidrvCaller::Host), ExpectedLoadAndUnload());
    UnidrvCallLog& log = host.GetCallLog();
    EXPECT_EQ(ResultOf(log, "Release"), 0);                // the host held the last reference
    EXPECT_EQ(ResultOf(log, "ReleaseDriverServices"), 0);  // the plug-in let go at DisableDriver
    EXPECT_EQ(ResultOf(log, "DllCanUnloadNow"), S_OK);
    EXPECT_EQ(ResultOf(log, "FreeLibrary"), TRUE);
    EXPECT_EQ(winplat::test::CountLoadedModules(), 0u);
    using Kind = winplat::test::EngineObjectKind;
    for (Kind kind : {Kind::Surface, Kind::Palette, Kind::Device, Kind::Path, Kind::Clip, Kind::Brush, Kind::Xform})
        EXPECT_EQ(winplat::test::CountLiveEngineObjects(kind), 0u) << static_cast<int>(kind);
}

// The plug-in's own record holds only its methods, so the module loading and the class factory
// steps do not appear in it.
TEST(UnidrvLoad, ThePluginSeesTheSameSequenceOfItsMethods)
{
    TestPluginState state;
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    {
        UnidrvHost host;
        ASSERT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    }
    std::vector<std::string> expected = {"PublishDriverInterface", "GetInfo 1", "GetInfo 3"};
    for (size_t i = 0; i < UnidrvHost::kOptionalMethodCount; ++i)
        expected.push_back(std::string("GetImplementedMethod ") + UnidrvHost::kOptionalMethods[i]);
    for (const char* step : {"DevMode 1", "DevMode 2", "EnableDriver", "EnablePDEV", "DisablePDEV", "DisableDriver"})
        expected.push_back(step);
    EXPECT_EQ(state.methods, expected);
    // By the end the plug-in no longer holds the services.
    EXPECT_FALSE(state.servicesHeld);
}

// The host keeps the signature and version 1, and which optional methods exist, only
// ImageProcessing here. It also keeps the table EnableDriver gave: version 0x30100, 30 entries,
// each one hooked in the device's router.
TEST(UnidrvLoad, AnswersOfGetInfoGetImplementedMethodAndEnableDriverAreKept)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.GetPluginSignature(), kTestPluginSignature);
    EXPECT_EQ(host.GetPluginVersion(), 1u);
    for (size_t i = 0; i < UnidrvHost::kOptionalMethodCount; ++i) {
        const char* name = UnidrvHost::kOptionalMethods[i];
        EXPECT_EQ(host.IsMethodImplemented(name), strcmp(name, "ImageProcessing") == 0) << name;
    }
    EXPECT_EQ(host.GetPluginTable().iDriverVersion, 0x30100u);
    ASSERT_EQ(host.GetPluginTable().c, 30u);
    for (ULONG index : UnidrvDdi::GetHookableIndices())
        EXPECT_TRUE(host.GetDevice().GetRouter().IsHooked(index)) << UnidrvDdi::GetName(index);
}

// Options of 640 by 480 reach the plug-in as ulHorzRes and ulVertRes. The DEVOBJ carries the
// engine device, the plug-in module, a printer handle and both parts of the devmode.
TEST(UnidrvLoad, EnablePdevHandsOverTheDeviceAsUnidrvFillsIt)
{
    TestPluginState state;
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions(640, 480, 100)), S_OK) << host.GetErrorText();
    UnidrvDevice& device = host.GetDevice();

    EXPECT_EQ(state.devobj.dwSize, sizeof(DEVOBJ));
    EXPECT_EQ(state.devobj.hEngine, static_cast<HANDLE>(device.GetHdev()));
    EXPECT_EQ(state.devobj.hOEM, static_cast<HANDLE>(host.GetPluginModule()));
    EXPECT_NE(state.devobj.hPrinter, nullptr);
    EXPECT_EQ(state.devobj.pPublicDM, host.GetDevMode().GetPublic());
    EXPECT_EQ(state.devobj.pOEMDM, host.GetDevMode().GetPrivate());
    EXPECT_EQ(state.printerName, u"Vellum");
    // The plug-in's per-device object is in the DEVOBJ, which every surface's
    // dhpdev points to.
    EXPECT_NE(device.GetDevObj()->pdevOEM, nullptr);
    EXPECT_EQ(device.GetPageSurface()->dhpdev, reinterpret_cast<DHPDEV>(device.GetDevObj()));

    EXPECT_EQ(state.gdiInfo.ulTechnology, static_cast<ULONG>(DT_RASPRINTER));
    EXPECT_EQ(state.gdiInfo.ulLogPixelsX, 288u);
    EXPECT_EQ(state.gdiInfo.ulLogPixelsY, 288u);
    EXPECT_EQ(state.gdiInfo.cBitsPixel, 24u);
    EXPECT_EQ(state.gdiInfo.cPlanes, 1u);
    EXPECT_EQ(state.gdiInfo.ulHorzRes, 640u);
    EXPECT_EQ(state.gdiInfo.ulVertRes, 480u);
    EXPECT_EQ(state.devInfo.iDitherFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_EQ(state.devInfo.hpalDefault, device.GetPalette());

    // Unidrv's own table: every hookable index, and functions a plug-in may
    // not hook, such as DrvEnableSurface.
    std::vector<ULONG> indices;
    // Each entry of Unidrv's table must point at Unidrv's own function for that index.
    for (const DRVFN& entry : state.unidrvTable) {
        indices.push_back(entry.iFunc);
        EXPECT_EQ(entry.pfn, UnidrvDdi::GetOwnEntry(entry.iFunc));
    }
    for (ULONG index : UnidrvDdi::GetHookableIndices())
        EXPECT_NE(std::find(indices.begin(), indices.end(), index), indices.end()) << UnidrvDdi::GetName(index);
    EXPECT_NE(std::find(indices.begin(), indices.end(), INDEX_DrvEnableSurface), indices.end());
    // 30 hookable indices, the same count as the plug-in table's entries.
    EXPECT_EQ(UnidrvDdi::GetHookableIndices().size(), 30u);
}

struct OrientationCase {
    const char* name;
    SHORT orientation;
    LONG pageWidth;
    LONG pageHeight;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class UnidrvOrientation : public testing::TestWithParam<OrientationCase>
{
};

// Letter in portrait is 2448 by 3168, and landscape swaps the two. The devmode carries the
// orientation, a 16-byte private part and the paper size.
TEST_P(UnidrvOrientation, TheDevModeAndThePageFollowTheOrientation)
{
    const OrientationCase& c = GetParam();
    UnidrvHostOptions options = TestPluginOptions();
    options.paper = kUnidrvPaperLetter;
    options.orientation = c.orientation;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    const DEVMODEW* dm = host.GetDevMode().GetPublic();
    EXPECT_EQ(dm->dmOrientation, c.orientation);
    EXPECT_EQ(dm->dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(dm->dmDriverExtra, 16);
    EXPECT_EQ(dm->dmPaperSize, 1);
    EXPECT_TRUE(dm->dmFields & DM_ORIENTATION);
    EXPECT_EQ(host.GetDevice().GetPageWidth(), c.pageWidth);
    EXPECT_EQ(host.GetDevice().GetPageHeight(), c.pageHeight);
    EXPECT_EQ(host.GetGdiInfo().ulHorzRes, static_cast<ULONG>(c.pageWidth));
    // The private part is four DWORDs: its size 16, which matches dmDriverExtra, then the
    // plug-in's signature, version 1 and a reserved 0.
    const DWORD* part = static_cast<const DWORD*>(host.GetDevMode().GetPrivate());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], 16u);
    EXPECT_EQ(part[1], kTestPluginSignature);
    EXPECT_EQ(part[2], 1u);
    EXPECT_EQ(part[3], 0u);
}

INSTANTIATE_TEST_SUITE_P(Letter, UnidrvOrientation,
                         testing::Values(OrientationCase{"Portrait", DMORIENT_PORTRAIT, 2448, 3168},
                                         OrientationCase{"Landscape", DMORIENT_LANDSCAPE, 3168, 2448}),
                         [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

struct PreviousDevModeCase {
    const char* name;
    DWORD signature;
    DWORD reserved;
    DWORD expectedReserved;  // what the plug-in kept of the earlier part
};

void PrintTo(const PreviousDevModeCase& c, std::ostream* os) { *os << c.name; }

class UnidrvPreviousDevMode : public testing::TestWithParam<PreviousDevModeCase>
{
};

// The plug-in is asked DevMode 3 and 4 for an earlier devmode. The result always bears the
// plug-in's own signature, but the reserved DWORD survives only from a part with that same
// signature: 0x55 is kept, and a foreign part gives 0.
TEST_P(UnidrvPreviousDevMode, AnEarlierDevModeIsConvertedAndMerged)
{
    const PreviousDevModeCase& c = GetParam();
    // The private part follows the DEVMODEW directly, and dmDriverExtra gives its 16 bytes; {}
    // zeroes every other field.
    struct {
        DEVMODEW dm;
        DWORD part[4];
    } previous{};
    previous.dm.dmSize = sizeof(DEVMODEW);
    previous.dm.dmDriverExtra = sizeof(previous.part);
    previous.dm.dmCopies = 3;
    previous.part[0] = 16;
    previous.part[1] = c.signature;
    previous.part[2] = 1;
    previous.part[3] = c.reserved;

    TestPluginState state;
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    UnidrvHostOptions options = TestPluginOptions();
    options.devMode = &previous.dm;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    EXPECT_NE(std::find(state.methods.begin(), state.methods.end(), "DevMode 3"), state.methods.end());
    EXPECT_NE(std::find(state.methods.begin(), state.methods.end(), "DevMode 4"), state.methods.end());
    const DWORD* part = static_cast<const DWORD*>(host.GetDevMode().GetPrivate());
    EXPECT_EQ(part[1], kTestPluginSignature);
    EXPECT_EQ(part[3], c.expectedReserved);
    EXPECT_EQ(host.GetDevMode().GetPublic()->dmCopies, 3);  // the earlier public fields stay
}

INSTANTIATE_TEST_SUITE_P(Parts, UnidrvPreviousDevMode,
                         testing::Values(PreviousDevModeCase{"OwnSignature", kTestPluginSignature, 0x55, 0x55},
                                         PreviousDevModeCase{"ForeignSignature", 0x12345678, 0x55, 0}),
                         [](const testing::TestParamInfo<PreviousDevModeCase>& info) { return info.param.name; });

// A second Load answers E_UNEXPECTED and sets an error text, but leaves the first plug-in loaded.
TEST(UnidrvLoad, LoadingTwiceIsRefusedAndTheFirstPluginStays)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.Load(TestPluginOptions()), E_UNEXPECTED);
    EXPECT_TRUE(host.IsLoaded());
    EXPECT_STRNE(host.GetErrorText(), "");
}

}  // namespace
