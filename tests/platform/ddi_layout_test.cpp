// The DDI and printer plug-in declarations: binary layouts the plug-ins
// read at fixed offsets, the class identifiers, and the interfaces' slot
// order (a plug-in built against one order cannot serve a caller of another).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "winplat/winplat.h"

// Members the plug-ins read, at their offsets on 64-bit Windows.
static_assert(offsetof(SURFOBJ, dhpdev) == 16 && offsetof(SURFOBJ, sizlBitmap) == 32 &&
                  offsetof(SURFOBJ, cjBits) == 40 && offsetof(SURFOBJ, pvBits) == 48 &&
                  offsetof(SURFOBJ, lDelta) == 64 && offsetof(SURFOBJ, iBitmapFormat) == 72 &&
                  offsetof(SURFOBJ, fjBitmap) == 78,
              "SURFOBJ");
static_assert(offsetof(CLIPOBJ, rclBounds) == 4 && offsetof(CLIPOBJ, iDComplexity) == 20 &&
                  offsetof(CLIPOBJ, iMode) == 22,
              "CLIPOBJ");
static_assert(offsetof(STROBJ, rclBkGround) == 12 && offsetof(STROBJ, pgp) == 32 &&
                  offsetof(STROBJ, pwszOrg) == 40,
              "STROBJ");
static_assert(offsetof(FONTOBJ, sizLogResPpi) == 32 && offsetof(FONTOBJ, pvConsumer) == 48, "FONTOBJ");
static_assert(offsetof(LINEATTRS, elWidth) == 12 && offsetof(LINEATTRS, pstyle) == 24, "LINEATTRS");
static_assert(offsetof(BRUSHOBJ, pvRbrush) == 8 && offsetof(BRUSHOBJ, flColorType) == 16, "BRUSHOBJ");
static_assert(offsetof(GDIINFO, ulLogPixelsX) == 40 && offsetof(GDIINFO, ciDevice) == 108 &&
                  offsetof(GDIINFO, ulPrimaryOrder) == 232 && offsetof(GDIINFO, pHTPatA) == 280,
              "GDIINFO");
static_assert(offsetof(DEVINFO, cFonts) == 280 && offsetof(DEVINFO, iDitherFormat) == 284 &&
                  offsetof(DEVINFO, hpalDefault) == 296 && offsetof(DEVINFO, flGraphicsCaps2) == 304,
              "DEVINFO");
static_assert(offsetof(IPPARAMS, bBlankBand) == 28, "IPPARAMS");
static_assert(offsetof(OEMDMPARAM, pOEMDMIn) == 48 && offsetof(OEMDMPARAM, pOEMDMOut) == 56 &&
                  offsetof(OEMDMPARAM, cbBufSize) == 64,
              "OEMDMPARAM");
static_assert(offsetof(BITMAPINFOHEADER, biSizeImage) == 20, "BITMAPINFOHEADER");
static_assert(offsetof(GLYPHDATA, ptqD) == 48 && offsetof(GLYPHPOS, ptl) == 16, "glyph records");
static_assert(offsetof(DRVENABLEDATA, pdrvfn) == 8 && offsetof(DRVFN, pfn) == 8, "DRVENABLEDATA");

static std::u16string RegistryForm(REFGUID guid)
{
    // StringFromGUID2 returns the characters written including the terminator, so a braced
    // 38-character GUID gives 39. Any other result becomes an empty string, which the comparisons
    // below then fail on.
    WCHAR text[39];
    return StringFromGUID2(guid, text, 39) == 39 ? std::u16string(text) : std::u16string();
}

// Comparing the registry text rather than the GUID bytes makes a failure print a readable form of
// both identifiers.
TEST(PrintOemIds, ClassIdentifiersAreTheDriversOwn)
{
    EXPECT_EQ(RegistryForm(CLSID_OEMRENDER), u"{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
    EXPECT_EQ(RegistryForm(CLSID_OEMUI), u"{ABCE80D7-9F46-11D1-882A-00C04FB961EC}");
}

TEST(PrintOemIds, InterfaceIdentifiersAreDistinct)
{
    // The class identifiers sit in the same list as the interface identifiers, so a class
    // identifier that collides with an interface identifier also fails. Eight entries give 28
    // pairs.
    const GUID ids[] = {IID_IUnknown, IID_IClassFactory, CLSID_OEMRENDER, CLSID_OEMUI,
                        IID_IPrintOemUni2, IID_IPrintOemDriverUni, IID_IPrintOemUI2, IID_IPrintOemDriverUI};
    // Starting j at i + 1 checks each unordered pair once and never compares an entry with itself.
    for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
        for (size_t j = i + 1; j < sizeof ids / sizeof ids[0]; ++j)
            EXPECT_FALSE(IsEqualGUID(ids[i], ids[j])) << i << " and " << j;
    }
}

// The vtable slot of a virtual method: with the Itanium C++ ABI a pointer
// to a virtual member holds 1 + the slot's byte offset in the vtable.
template <typename Method>
static int SlotOf(Method method)
{
    // An Itanium member pointer is a function word plus an adjustment word. That is 16 bytes on a
    // 64-bit target, so this fails to compile where that layout does not hold.
    static_assert(sizeof(Method) == 16, "a member pointer is two words");
    ptrdiff_t words[2];
    // memcpy reads the member pointer's representation without casting it to an unrelated type.
    std::memcpy(words, &method, sizeof words);
    // Example on 64-bit: slot 3 lies 24 bytes into the vtable, so the word holds 25, and (25 - 1)
    // / 8 gives 3.
    return static_cast<int>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

// The interface order starts with IUnknown's three methods, so each listed method's position in
// the array must equal its slot number.
TEST(PrintOemInterfaces, IPrintOemUni2SlotsAreInOrder)
{
    using I = IPrintOemUni2;
    const int slots[] = {
        SlotOf(&I::QueryInterface), SlotOf(&I::AddRef), SlotOf(&I::Release), SlotOf(&I::GetInfo),
        SlotOf(&I::DevMode), SlotOf(&I::EnableDriver), SlotOf(&I::DisableDriver), SlotOf(&I::EnablePDEV),
        SlotOf(&I::DisablePDEV), SlotOf(&I::ResetPDEV), SlotOf(&I::PublishDriverInterface),
        SlotOf(&I::GetImplementedMethod), SlotOf(&I::DriverDMS), SlotOf(&I::CommandCallback),
        SlotOf(&I::ImageProcessing), SlotOf(&I::FilterGraphics), SlotOf(&I::Compression),
        SlotOf(&I::HalftonePattern), SlotOf(&I::MemoryUsage), SlotOf(&I::TTYGetInfo),
        SlotOf(&I::DownloadFontHeader), SlotOf(&I::DownloadCharGlyph), SlotOf(&I::TTDownloadMethod),
        SlotOf(&I::OutputCharStr), SlotOf(&I::SendFontCmd), SlotOf(&I::TextOutAsBitmap),
        SlotOf(&I::WritePrinter)};
    // Checking the count first stops the test before the fixed-bound loop can read past a shorter
    // array.
    ASSERT_EQ(sizeof slots / sizeof slots[0], 27u);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(slots[i], i);
}

TEST(PrintOemInterfaces, DriverServicesSlotsAreInOrder)
{
    using D = IPrintOemDriverUni;
    // The three IUnknown slots come first, so the driver's services start at slot 3.
    const int uni[] = {SlotOf(&D::DrvGetDriverSetting), SlotOf(&D::DrvWriteSpoolBuf), SlotOf(&D::DrvXMoveTo),
                        SlotOf(&D::DrvYMoveTo), SlotOf(&D::DrvGetStandardVariable), SlotOf(&D::DrvGetGPDData),
                        SlotOf(&D::DrvUniTextOut), SlotOf(&D::DrvWriteAbortBuf)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(uni[i], i + 3);
    using U = IPrintOemDriverUI;
    EXPECT_EQ(SlotOf(&U::DrvGetDriverSetting), 3);
    // Slot 4 sits between the two checked methods and is not checked here.
    EXPECT_EQ(SlotOf(&U::DrvUpdateUISetting), 5);
}

TEST(PrintOemInterfaces, IPrintOemUI2SlotsAreInOrder)
{
    using I = IPrintOemUI2;
    // The IUnknown methods are left out of this list, so GetInfo is expected at slot 3 and each
    // later method one further.
    const int slots[] = {
        SlotOf(&I::GetInfo), SlotOf(&I::DevMode), SlotOf(&I::PublishDriverInterface), SlotOf(&I::CommonUIProp),
        SlotOf(&I::DocumentPropertySheets), SlotOf(&I::DevicePropertySheets), SlotOf(&I::DevQueryPrintEx),
        SlotOf(&I::DeviceCapabilities), SlotOf(&I::UpgradePrinter), SlotOf(&I::PrinterEvent),
        SlotOf(&I::DriverEvent), SlotOf(&I::QueryColorProfile), SlotOf(&I::FontInstallerDlgProc),
        SlotOf(&I::UpdateExternalFonts), SlotOf(&I::QueryJobAttributes), SlotOf(&I::HideStandardUI),
        SlotOf(&I::DocumentEvent)};
    ASSERT_EQ(sizeof slots / sizeof slots[0], 17u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(slots[i], i + 3);
}
