// EnablePDEV, DisablePDEV and ResetPDEV: the device vellumdrv declares, the
// orientation it records, the OemPdev it makes with Unidrv's entry points,
// and a capture carried over to a new device context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/unidrv/UnidrvDdi.h"
#include "tests/render_plugin/failing_new.h"
#include "tests/render_plugin/render_fixture.h"
#include "pdf/PdfDriverWriter.h"
#include "tests/pdf/pdf_support.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPdev.h"
#include "winplat/engine.h"
#include "winplat/testing.h"

namespace {

// A byte that Unidrv's structures are filled with, to see what changed.
constexpr BYTE kUnidrvFill = 0xEE;

// One EnablePDEV call of the plug-in's own code with Unidrv's arguments.
class DeviceContext
{
public:
    // Filling both output structures with kUnidrvFill lets ExpectOnlyChanged tell the bytes
    // EnablePDEV wrote from those it left alone.
    DeviceContext()
    {
        memset(&gdiInfo, kUnidrvFill, sizeof gdiInfo);
        memset(&devInfo, kUnidrvFill, sizeof devInfo);
        // Only the fields read here are set. The public DEVMODE carries the orientation that the
        // orientation cases vary.
        devMode.dmSize = sizeof devMode;
        devMode.dmOrientation = DMORIENT_PORTRAIT;
        devobj.dwSize = sizeof devobj;
        devobj.pPublicDM = &devMode;
        // table is passed to EnablePDEV as Unidrv's own DDI table, the source of the hooks OemPdev
        // keeps.
        table = UnidrvDdi::GetTable();
    }
    // Runs DisablePDEV, then drops the plug-in's reference as the device context ends.
    ~DeviceContext()
    {
        plugin->DisablePDEV(&devobj);
        plugin->Release();
        // The palette is deleted only when EnablePDEV replaced the fill with a real handle. After
        // a failed Enable the field still equals unidrvPalette() and is left alone.
        if (devInfo.hpalDefault != unidrvPalette())
            EngDeletePalette(devInfo.hpalDefault);
    }

    // As Unidrv does, the object answered becomes the DEVOBJ's pdevOEM.
    HRESULT Enable()
    {
        // The device name literal is cast to PWSTR because the call takes a non-const pointer.
        HRESULT hr = plugin->EnablePDEV(&devobj, const_cast<PWSTR>(u"Vellum"), 0, nullptr, sizeof gdiInfo, &gdiInfo,
                                        sizeof devInfo, &devInfo, &table, &pdevOem);
        // DisablePDEV and ResetPDEV are handed only the DEVOBJ, so the object answered is stored
        // there.
        devobj.pdevOEM = pdevOem;
        return hr;
    }
    // Null until Enable succeeds.
    OemPdev* Pdev() { return static_cast<OemPdev*>(pdevOem); }
    // A handle made of fill bytes, the value hpalDefault keeps if EnablePDEV never writes it.
    static HPALETTE unidrvPalette()
    {
        HPALETTE palette;
        memset(&palette, kUnidrvFill, sizeof palette);
        return palette;
    }

    // Created holding a reference, which the destructor gives up through Release.
    COemUni2* plugin = new COemUni2;
    DEVOBJ devobj{};
    DEVMODEW devMode{};
    GDIINFO gdiInfo;
    DEVINFO devInfo;
    DRVENABLEDATA table{};
    // EnablePDEV's out parameter. It stays null when the object cannot be made.
    PDEVOEM pdevOem = nullptr;
};

// Every byte of a structure is Unidrv's fill but those of the fields named.
template <typename T>
void ExpectOnlyChanged(const T& value, std::vector<std::pair<size_t, size_t>> fields)
{
    // Walks every byte of T, padding included, and checks that bytes outside the (offset, size)
    // ranges still hold kUnidrvFill. An empty list demands that the whole structure is untouched.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bool inField = false;
        for (const auto& field : fields)
            inField = inField || (i >= field.first && i < field.first + field.second);
        if (!inField) {
            EXPECT_EQ(bytes[i], kUnidrvFill) << "byte " << i;
        }
    }
}

// Gives an (offset, size) pair for ExpectOnlyChanged. FIELD(GDIINFO, cPlanes) covers just the
// bytes of cPlanes.
#define FIELD(type, member) std::make_pair(offsetof(type, member), sizeof(type::member))

void ExpectDeviceDeclared(const DeviceContext& d)
{
    // The plug-in must declare a raster printer of 288 dots per inch both ways, with 24 bits in
    // one plane and ulNumColors all ones. Every other GDIINFO byte must stay as filled.
    EXPECT_EQ(d.gdiInfo.ulTechnology, static_cast<ULONG>(DT_RASPRINTER));
    EXPECT_EQ(d.gdiInfo.ulLogPixelsX, 288u);
    EXPECT_EQ(d.gdiInfo.ulLogPixelsY, 288u);
    EXPECT_EQ(d.gdiInfo.cBitsPixel, 24u);
    EXPECT_EQ(d.gdiInfo.cPlanes, 1u);
    EXPECT_EQ(d.gdiInfo.ulNumColors, 0xFFFFFFFFu);
    EXPECT_EQ(d.gdiInfo.ulPrimaryOrder, static_cast<ULONG>(PRIMARY_ORDER_ABC));
    ExpectOnlyChanged(d.gdiInfo, {FIELD(GDIINFO, ulTechnology), FIELD(GDIINFO, ulLogPixelsX),
                                  FIELD(GDIINFO, ulLogPixelsY), FIELD(GDIINFO, cBitsPixel), FIELD(GDIINFO, cPlanes),
                                  FIELD(GDIINFO, ulNumColors), FIELD(GDIINFO, ulPrimaryOrder)});
    // The written DEVINFO fields are checked for exact values. hpalDefault must be a real handle,
    // neither null nor the fill.
    EXPECT_EQ(d.devInfo.flGraphicsCaps, 0x3000001Du);
    EXPECT_EQ(d.devInfo.flGraphicsCaps2, 0u);
    EXPECT_EQ(d.devInfo.cFonts, 0u);
    EXPECT_EQ(d.devInfo.iDitherFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_NE(d.devInfo.hpalDefault, DeviceContext::unidrvPalette());
    EXPECT_NE(d.devInfo.hpalDefault, nullptr);
    ExpectOnlyChanged(d.devInfo, {FIELD(DEVINFO, flGraphicsCaps), FIELD(DEVINFO, flGraphicsCaps2),
                                  FIELD(DEVINFO, cFonts), FIELD(DEVINFO, iDitherFormat),
                                  FIELD(DEVINFO, hpalDefault)});
#undef FIELD
}

// One orientation case. The version and SysWow64 folder set up the platform, tcf and layoutLock
// the settings beforehand, and orientation the DEVMODE. The last two fields are the settings
// expected after Enable, with "<missing>" standing for an absent setting.
struct OrientationCase {
    const char* name;
    DWORD major, minor;
    bool sysWow64;           // C:\Windows\SysWow64 exists
    const WCHAR* tcf;        // null: not set
    const WCHAR* layoutLock; // null: not set
    SHORT orientation;
    std::u16string landscape;   // afterwards
    std::u16string layoutLockAfter;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class PdevOrientation : public testing::TestWithParam<OrientationCase>
{
protected:
    // Restores version 10.0 so the 6.1 and 6.2 cases do not reach later tests.
    ~PdevOrientation() override { winplat::test::SetWindowsVersion(10, 0); }
};

TEST_P(PdevOrientation, TheFirstDeviceContextAfterAnUnlockRecordsTheOrientation)
{
    const OrientationCase& c = GetParam();
    // The platform and settings are all put in place before the DeviceContext exists, because
    // Enable is where the orientation is recorded.
    winplat::test::SetWindowsVersion(c.major, c.minor);
    if (c.sysWow64)
        vtest::MakeFolders(u"C:\\Windows\\SysWow64");
    if (c.tcf)
        vtest::PutSetting(u"Tcf", c.tcf);
    if (c.layoutLock)
        vtest::PutSetting(u"LayoutLock", c.layoutLock);
    DeviceContext d;
    d.devMode.dmOrientation = c.orientation;
    ASSERT_EQ(d.Enable(), S_OK);
    // Landscape is expected as "2" and portrait as "1". A recording also sets LayoutLock to "1",
    // so only the first device context after an unlock records.
    EXPECT_EQ(vtest::GetSetting(u"Landscape"), c.landscape);
    EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), c.layoutLockAfter);
    // Whatever happened to the orientation, the device is declared and has
    // its object.
    ASSERT_NE(d.Pdev(), nullptr);
    EXPECT_EQ(d.Pdev()->GetUnidrvHook(INDEX_DrvBitBlt), UnidrvDdi::GetOwnEntry(INDEX_DrvBitBlt));
    ExpectDeviceDeclared(d);
}

// LayoutLock "0", or text such as "0ff", unlocks, while "1" or an absent setting records nothing.
// On Windows 7 without SysWow64, Tcf "1" also holds recording back and leaves LayoutLock at "0".
// Tcf "0", a present SysWow64 or Windows 8 record as usual.
INSTANTIATE_TEST_SUITE_P(
    Settings, PdevOrientation,
    testing::Values(
        OrientationCase{"UnlockedLandscape", 10, 0, false, nullptr, u"0", DMORIENT_LANDSCAPE, u"2", u"1"},
        OrientationCase{"UnlockedPortrait", 10, 0, false, nullptr, u"0", DMORIENT_PORTRAIT, u"1", u"1"},
        OrientationCase{"UnlockedByAnyTextFromZero", 10, 0, false, nullptr, u"0ff", DMORIENT_LANDSCAPE, u"2", u"1"},
        OrientationCase{"Locked", 10, 0, false, nullptr, u"1", DMORIENT_LANDSCAPE, u"<missing>", u"1"},
        OrientationCase{"LockedByDefault", 10, 0, false, nullptr, nullptr, DMORIENT_LANDSCAPE, u"<missing>",
                        u"<missing>"},
        OrientationCase{"Windows7Of32BitsWhileAJobRenders", 6, 1, false, u"1", u"0", DMORIENT_LANDSCAPE,
                        u"<missing>", u"0"},
        OrientationCase{"Windows7Of32BitsBetweenJobs", 6, 1, false, u"0", u"0", DMORIENT_LANDSCAPE, u"2", u"1"},
        OrientationCase{"Windows7Of64BitsWhileAJobRenders", 6, 1, true, u"1", u"0", DMORIENT_LANDSCAPE, u"2", u"1"},
        OrientationCase{"Windows8Of32BitsWhileAJobRenders", 6, 2, false, u"1", u"0", DMORIENT_LANDSCAPE, u"2",
                        u"1"}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

TEST(Pdev, TheLoadedPluginDeclaresTheDeviceToUnidrv)
{
    UnidrvHost host;
    // The 200 and 250 given here come back as ulHorzRes and ulVertRes: the plug-in writes its own
    // fields and leaves Unidrv's.
    ASSERT_EQ(host.Load(vtest::RenderOptions(200, 250, 100)), S_OK) << host.GetErrorText();
    const GDIINFO& gdi = host.GetGdiInfo();
    EXPECT_EQ(gdi.ulPrimaryOrder, static_cast<ULONG>(PRIMARY_ORDER_ABC));
    EXPECT_EQ(gdi.ulLogPixelsX, 288u);
    EXPECT_EQ(gdi.ulHorzRes, 200u) << "Unidrv's own fields stay";
    EXPECT_EQ(gdi.ulVertRes, 250u);
    const DEVINFO& dev = host.GetDevInfo();
    EXPECT_EQ(dev.flGraphicsCaps, 0x3000001Du);
    EXPECT_NE(dev.hpalDefault, host.GetDevice().GetPalette()) << "the plug-in's own BGR palette";
    OemPdev* pdev = vtest::PdevOf(host);
    ASSERT_NE(pdev, nullptr);
    // Every hookable index must hold Unidrv's own entry for it, taken from the table Unidrv
    // passed.
    for (ULONG index : UnidrvDdi::GetHookableIndices())
        EXPECT_EQ(pdev->GetUnidrvHook(index), UnidrvDdi::GetOwnEntry(index)) << UnidrvDdi::GetName(index);
    EXPECT_EQ(pdev->GetCaptureBufferSize(), 12317184u);
    EXPECT_FALSE(pdev->IsCaptureOn());
    // Unloading must delete the plug-in's BGR palette, leaving no palette alive.
    host.Unload();
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Palette), 0u);
}

TEST(Pdev, OnlyTheHookedIndicesOfUnidrvsTableAreKept)
{
    PFN a = UnidrvDdi::GetOwnEntry(INDEX_DrvBitBlt);
    PFN b = UnidrvDdi::GetOwnEntry(INDEX_DrvPaint);
    // Six entries: two unhooked indices (DrvEnableSurface, DrvCompletePDEV), the unknown index
    // 200, DrvBitBlt twice with different entries, and DrvQueryDeviceSupport. DrvPaint is absent.
    DRVFN entries[] = {{INDEX_DrvEnableSurface, a}, {200, a}, {INDEX_DrvBitBlt, a}, {INDEX_DrvBitBlt, b},
                       {INDEX_DrvQueryDeviceSupport, b}, {INDEX_DrvCompletePDEV, b}};
    DRVENABLEDATA table{0x30100, sizeof entries / sizeof entries[0], entries};
    OemPdev pdev;
    // Only hooked indices are stored, with the last entry for an index winning. Indices absent
    // from the table stay null.
    pdev.StoreUnidrvHooks(&table);
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvBitBlt), b) << "a later entry replaces an earlier one";
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvQueryDeviceSupport), b);
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvEnableSurface), nullptr);
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvCompletePDEV), nullptr);
    EXPECT_EQ(pdev.GetUnidrvHook(200), nullptr);
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvPaint), nullptr) << "not in Unidrv's table";
    // A null table leaves the stored hooks as they were.
    pdev.StoreUnidrvHooks(nullptr);
    EXPECT_EQ(pdev.GetUnidrvHook(INDEX_DrvBitBlt), b);
}

TEST(Pdev, AnObjectThatCannotBeMadeFailsTheDeviceContextWithNothingChanged)
{
    // The setting is unlocked, so a successful Enable would write Landscape. Its absence
    // afterwards shows the failed call recorded nothing.
    vtest::PutSetting(u"LayoutLock", u"0");
    DeviceContext d;
    d.devMode.dmOrientation = DMORIENT_LANDSCAPE;
    HRESULT hr;
    {
        // While failing is alive, allocations fail and the OemPdev cannot be made. The block ends
        // it before the retry.
        vtest::FailingNew failing;
        hr = d.Enable();
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(d.pdevOem, nullptr);
    // An empty field list means no byte of either structure may have been written.
    ExpectOnlyChanged(d.gdiInfo, {});
    ExpectOnlyChanged(d.devInfo, {});
    EXPECT_EQ(vtest::GetSetting(u"LayoutLock"), u"0") << "the next device context still records the orientation";
    EXPECT_EQ(vtest::GetSetting(u"Landscape"), u"<missing>");
    // Unidrv then calls nothing else; a second attempt succeeds.
    ASSERT_EQ(d.Enable(), S_OK);
    EXPECT_EQ(vtest::GetSetting(u"Landscape"), u"2");
}

TEST(Pdev, DisablePdevDeletesTheObjectAndForgetsIt)
{
    DeviceContext d;
    ASSERT_EQ(d.Enable(), S_OK);
    ASSERT_NE(d.devobj.pdevOEM, nullptr);
    // DisablePDEV must delete the object and clear pdevOEM. A second call, or a null DEVOBJ, then
    // has nothing to do and still answers S_OK.
    EXPECT_EQ(d.plugin->DisablePDEV(&d.devobj), S_OK);
    EXPECT_EQ(d.devobj.pdevOEM, nullptr);
    EXPECT_EQ(d.plugin->DisablePDEV(&d.devobj), S_OK) << "nothing left to delete";
    EXPECT_EQ(d.plugin->DisablePDEV(nullptr), S_OK);
}

// One ResetPDEV case. result is what ResetPDEV must answer, and carried says whether the new
// context ends up holding the old capture.
struct ResetCase {
    const char* name;
    int oldBands;       // bands the old device context captured
    bool oldLost;       // its page was lost
    bool sameObject;    // old and new are one device context
    bool failAllocation;
    HRESULT result;
    bool carried;       // the new one holds the old capture afterwards
};

TEST(Pdev, ResetPdevCarriesACaptureUnderWayOverToTheNewDeviceContext)
{
    const ResetCase cases[] = {
        {"nothing captured", 0, false, false, false, S_OK, false},
        {"two bands", 2, false, false, false, S_OK, true},
        {"the same device context", 2, false, true, false, S_OK, false},
        {"a lost page", 2, true, false, false, S_OK, true},
        {"no memory for the new buffer", 2, false, false, true, E_FAIL, false},
    };
    // Each case builds its own plug-in and objects and frees them at the end, so no state passes
    // between cases.
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        COemUni2* plugin = new COemUni2;
        OemPdev* oldPdev = new OemPdev;
        OemPdev* newPdev = c.sameObject ? oldPdev : new OemPdev;
        DEVOBJ oldDevobj{};
        DEVOBJ newDevobj{};
        oldDevobj.pdevOEM = oldPdev;
        newDevobj.pdevOEM = newPdev;
        // Capture is switched on for the old object, and a band top and one hook are set on it.
        // The band top and hook must not reach the new object.
        oldPdev->SetCaptureOn(true);
        oldPdev->SetBandTop(77);
        oldPdev->SetUnidrvHook(INDEX_DrvBitBlt, UnidrvDdi::GetOwnEntry(INDEX_DrvBitBlt));
        // Each band is 101 pixels by 10 rows of 24-bit pixels: 303 bytes a row padded to 304, so
        // 3,040 bytes a band. Two bands make the 20 rows and 6,080 bytes checked below.
        for (int i = 0; i < c.oldBands; ++i) {
            vtest::SolidBand band(101, 10, static_cast<BYTE>(0x10 + i));
            ASSERT_TRUE(oldPdev->CaptureBand(band.bits.data(), &band.header, false));
        }
        if (c.oldLost) {
            // A band 100 wide does not match the first band's 101, so CaptureBand refuses it. The
            // page counts as lost, yet the two captured bands stay.
            vtest::SolidBand narrow(100, 10, 0);
            EXPECT_FALSE(oldPdev->CaptureBand(narrow.bits.data(), &narrow.header, false));
        }
        HRESULT hr;
        {
            // A null pointer leaves allocation working, so only the failing case holds a
            // FailingNew during ResetPDEV.
            std::unique_ptr<vtest::FailingNew> failing(c.failAllocation ? new vtest::FailingNew : nullptr);
            hr = plugin->ResetPDEV(&oldDevobj, &newDevobj);
        }
        EXPECT_EQ(hr, c.result);
        if (c.carried) {
            EXPECT_TRUE(newPdev->IsCaptureOn());
            EXPECT_TRUE(newPdev->IsCaptureStarted());
            // A lost page is carried as lost, so its data is compared with the old capture only
            // when it was not lost.
            EXPECT_EQ(newPdev->HasCapturedPage(), !c.oldLost);
            EXPECT_EQ(newPdev->GetCaptureRows(), 20u);
            EXPECT_EQ(newPdev->GetCaptureBytes(), 6080u);
            EXPECT_EQ(newPdev->GetCaptureWritten(), 6080u);
            EXPECT_EQ(newPdev->GetFirstBandHeader().biWidth, 101);
            if (!c.oldLost) {
                EXPECT_EQ(memcmp(newPdev->GetCaptureData(), oldPdev->GetCaptureData(), 6080), 0);
            }
            // Only the capture moves, so the new object's band top and Unidrv hooks stay at their
            // defaults.
            EXPECT_EQ(newPdev->GetBandTop(), 0) << "not carried";
            EXPECT_EQ(newPdev->GetUnidrvHook(INDEX_DrvBitBlt), nullptr) << "not carried";
        } else if (!c.sameObject) {
            EXPECT_FALSE(newPdev->IsCaptureOn());
            EXPECT_FALSE(newPdev->IsCaptureStarted());
            EXPECT_EQ(newPdev->GetCaptureBytes(), 0u);
            EXPECT_EQ(newPdev->GetCaptureBufferSize(), 0u);
        } else {
            EXPECT_EQ(oldPdev->GetCaptureBytes(), 6080u);
        }
        // A null DEVOBJ on either side is answered with S_OK.
        EXPECT_EQ(plugin->ResetPDEV(nullptr, &newDevobj), S_OK);
        EXPECT_EQ(plugin->ResetPDEV(&oldDevobj, nullptr), S_OK);
        // When old and new are one object, it is deleted only once.
        if (newPdev != oldPdev)
            delete newPdev;
        delete oldPdev;
        plugin->Release();
    }
}

// A document that no EndDoc finished belongs to the device context whose
// page started it: it is finished when that context goes, and passes to the
// context that takes its place (ResetPDEV) before the old one goes.
TEST(DisablePdev, FinishesTheDocumentOfItsDeviceOnly)
{
    // Its destructor finishes any open document and removes the file, folder and settings, even
    // when an ASSERT ends the test early.
    struct Leftovers {
        ~Leftovers()
        {
            OemJob::FinishDocument();
            DeleteFileW(u"C:\\ResetPdev\\reset.pdf");
            RemoveDirectoryW(u"C:\\ResetPdev");
            SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
        }
    } leftovers;
    vtest::MakeFolders(u"C:\\ResetPdev");
    vtest::PutSetting(u"FileName", u"C:\\ResetPdev\\reset.pdf");
    DeviceContext first, second, other;
    // There are three device contexts. The document is created for first, second takes first's
    // place through ResetPDEV, and other is unrelated.
    ASSERT_EQ(first.Enable(), S_OK);
    ASSERT_EQ(second.Enable(), S_OK);
    ASSERT_EQ(other.Enable(), S_OK);
    OemJob::StartJob(u"reset");
    OemJob::CreateDocument(first.Pdev());
    PdfDriverWriter* document = OemJob::GetDocument();
    ASSERT_NE(document, nullptr);
    // One page is begun and drawn on but never ended, so the finished file must keep that open
    // page ("/Count 1").
    OemJob::BeginPdfPage(*document);
    document->FillRectangle(0, 0, 1, 10, 10, 100, 100);

    // other did not start the document, so disabling it must leave the document open.
    EXPECT_EQ(other.plugin->DisablePDEV(&other.devobj), S_OK);
    EXPECT_EQ(OemJob::GetDocument(), document) << "not its document";
    // ResetPDEV hands the document to second before first is disabled, so disabling first leaves
    // it open as well.
    EXPECT_EQ(first.plugin->ResetPDEV(&first.devobj, &second.devobj), S_OK);
    EXPECT_EQ(first.plugin->DisablePDEV(&first.devobj), S_OK);
    EXPECT_EQ(OemJob::GetDocument(), document) << "handed on";
    // Disabling the owner finishes the document.
    EXPECT_EQ(second.plugin->DisablePDEV(&second.devobj), S_OK);
    EXPECT_EQ(OemJob::GetDocument(), nullptr);
    // WINPLAT_ROOT is the host folder behind the emulated drive, so C:\ResetPdev lives under its
    // drive_c.
    const std::string file = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/ResetPdev/reset.pdf";
    pdftest::ExpectQpdfClean(file);
    EXPECT_NE(pdftest::ReadHostFile(file).find("/Count 1"), std::string::npos) << "the open page kept";
}

// A page that came without a device object starts a document no device
// owns: the first device that goes finishes it, so that it never outlives
// them all.
TEST(DisablePdev, FinishesADocumentNoDeviceStarted)
{
    struct Leftovers {
        ~Leftovers()
        {
            OemJob::FinishDocument();
            DeleteFileW(u"C:\\Ownerless\\ownerless.pdf");
            RemoveDirectoryW(u"C:\\Ownerless");
            SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
        }
    } leftovers;
    vtest::MakeFolders(u"C:\\Ownerless");
    vtest::PutSetting(u"FileName", u"C:\\Ownerless\\ownerless.pdf");
    DeviceContext device;
    ASSERT_EQ(device.Enable(), S_OK);
    OemJob::StartJob(u"ownerless");
    // Created with no device object, the document belongs to no device context.
    OemJob::CreateDocument(nullptr);
    PdfDriverWriter* document = OemJob::GetDocument();
    ASSERT_NE(document, nullptr);
    OemJob::BeginPdfPage(*document);
    // The only device going away finishes the ownerless document, which must then be a valid file.
    EXPECT_EQ(device.plugin->DisablePDEV(&device.devobj), S_OK);
    EXPECT_EQ(OemJob::GetDocument(), nullptr);
    pdftest::ExpectQpdfClean(std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Ownerless/ownerless.pdf");
}

}  // namespace
