// The page vellumdrv captures from Unidrv's rendered bands: pages played
// through the Unidrv stand-in against the host's own copy of their bands,
// and single bands handed to ImageProcessing, blank, rejected or too large
// for the memory there is.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/unidrv/UnidrvDdi.h"
#include "tests/render_plugin/render_fixture.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemPdev.h"
#include "tests/foundation/forced_memory.h"

namespace {

struct PageCase {
    const char* name;
    LONG width;
    LONG height;
    LONG bandHeight;
    ULONG bands;
    // Drawing clips everything at row 180. With 100-row bands, every band that starts at row 200
    // or later stays blank. A 250-row page has one such band and a 650-row page has five.
    ULONG blankBands;  // nothing is drawn below row 180
};

// Google Test calls this to print a parameter, so failure messages show the case name instead of
// the struct's raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class CapturedPage : public testing::TestWithParam<PageCase>
{
};

// Colours across a band boundary, and nothing from row 180 down.
UnidrvPageProgram Drawing(LONG width, LONG height, COLORREF colour)
{
    // Short pages clip at their own height. For example, the 60-row page gets a first rectangle
    // that ends at row 60, not 100.
    const LONG bottom = height < 180 ? height : 180;
    UnidrvPageProgram page;
    // The first rectangle ends at row 100, which crosses the first band boundary when bands are
    // 100 rows high.
    page.AddFillRect(RECTL{0, 0, width, bottom < 100 ? bottom : 100}, colour);
    // The XOR rectangle overlaps the first one. Its pixels therefore depend on mixing with what is
    // already drawn, and not only on the fill colour.
    page.AddFillRect(RECTL{width / 3, 20, width, bottom}, 0x00123456).mix = R2_XORPEN;
    page.AddLine(POINTL{1, bottom - 1}, POINTL{width - 1, 0}, 0x000000FF);
    return page;
}

// Routes DrvSendPage to Unidrv's own function: the plug-in's page end
// consumes the captured page, which this test reads after the page instead.
void KeepCapturedPages(UnidrvHost& host)
{
    // Scans Unidrv's own function table. Every DrvSendPage entry is installed alone, as a
    // one-entry table, over the router's current hook.
    const DRVENABLEDATA& unidrv = UnidrvDdi::GetTable();
    for (ULONG i = 0; i < unidrv.c; ++i) {
        if (unidrv.pdrvfn[i].iFunc != INDEX_DrvSendPage)
            continue;
        DRVENABLEDATA sendPage{unidrv.iDriverVersion, 1, &unidrv.pdrvfn[i]};
        // The strings InstallHooks reports are collected but not checked.
        std::vector<std::string> ignored;
        host.GetDevice().GetRouter().InstallHooks(sendPage, &ignored);
    }
}

TEST_P(CapturedPage, EqualsTheBandsUnidrvRenderedByteForByte)
{
    const PageCase& c = GetParam();
    UnidrvHost host;
    // The arguments are page width, page height and band height, in pixels.
    ASSERT_EQ(host.Load(vtest::RenderOptions(c.width, c.height, c.bandHeight)), S_OK) << host.GetErrorText();
    KeepCapturedPages(host);
    OemPdev* pdev = vtest::PdevOf(host);
    ASSERT_NE(pdev, nullptr);
    // Capture is switched on before the document starts. With it off, bands are consumed but
    // nothing is kept, as a later test shows.
    pdev->SetCaptureOn(true);
    ASSERT_TRUE(host.StartDoc(u"Capture", 1));

    // Two pages with different colours. A captured page left over from the first page would
    // therefore not match the second page's bands.
    const COLORREF colours[2] = {0x000000FF, 0x0000FF00};
    for (COLORREF colour : colours) {
        SCOPED_TRACE(colour);
        ASSERT_EQ(host.PrintPage(Drawing(c.width, c.height, colour)), S_OK) << host.GetErrorText();
        std::vector<BYTE> pixels;
        LONG width = 0, height = 0, stride = 0;
        // Joins the host's own copies of the bands into one page with padded rows. For a width of
        // 201, each row is 604 bytes (603 rounded up to a multiple of 4), so the 250-row page is
        // 151,000 bytes.
        ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
        ASSERT_EQ(host.GetBandStore().GetBands().size(), c.bands);
        ULONG blank = 0;
        for (const UnidrvBandCopy& band : host.GetBandStore().GetBands()) {
            EXPECT_TRUE(band.consumed);
            blank += band.blank ? 1 : 0;
        }
        // Blank bands are counted among the bands but still fill their rows: the capture has as
        // many rows as the page is high.
        EXPECT_EQ(blank, c.blankBands);

        ASSERT_TRUE(pdev->HasCapturedPage());
        EXPECT_EQ(pdev->GetCaptureRows(), static_cast<DWORD>(c.height));
        EXPECT_EQ(pdev->GetCaptureBytes(), pixels.size());
        EXPECT_EQ(pdev->GetCaptureWritten(), pixels.size());
        EXPECT_EQ(pdev->GetFirstBandHeader().biWidth, c.width);
        EXPECT_EQ(pdev->GetFirstBandHeader().biBitCount, 24);
        EXPECT_EQ(pdev->GetFirstBandHeader().biXPelsPerMeter, 11339) << "288 dpi";
        // The buffer may be larger than the page, so only the page's bytes are compared.
        ASSERT_GE(pdev->GetCaptureBufferSize(), pixels.size());
        EXPECT_EQ(std::vector<BYTE>(pdev->GetCaptureData(), pdev->GetCaptureData() + pixels.size()), pixels);
        // What the page's end does: the next band starts a new page.
        pdev->EndCapturedPage();
    }
    host.EndDoc();
}

// Widths of 201 and 203 pixels leave padding at the end of every row.
INSTANTIATE_TEST_SUITE_P(Pages, CapturedPage,
                         testing::Values(PageCase{"ThreeBands", 201, 250, 100, 3, 1},
                                         PageCase{"SevenBands", 203, 650, 100, 7, 5},
                                         PageCase{"OneBand", 200, 60, 100, 1, 0}),
                         [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// A page larger than the reserved buffer (15 MB) once grew band by band to
// twice what it needed, copying what it held; the page's first band sizes
// the buffer for the page's rows, once, and later pages reuse it.
TEST(Capture, ThePagesFirstBandSizesTheBufferForTheWholePage)
{
    // At 24 bits, 1000 pixels take 3000 bytes per row, which needs no padding. A page of 5000 rows
    // is therefore 15,000,000 bytes.
    constexpr LONG kWidth = 1000, kHeight = 5000;
    constexpr uint64_t kPageBytes = 3000u * kHeight;
    static_assert(kPageBytes > OemPdev::kReservedBufferBytes, "a page the reservation does not hold");
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions(kWidth, kHeight, 100)), S_OK) << host.GetErrorText();
    KeepCapturedPages(host);
    OemPdev* pdev = vtest::PdevOf(host);
    ASSERT_NE(pdev, nullptr);
    pdev->SetCaptureOn(true);
    ASSERT_TRUE(host.StartDoc(u"Capture", 1));
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(host.PrintPage(Drawing(kWidth, kHeight, 0x000000FF)), S_OK) << host.GetErrorText();
        ASSERT_TRUE(pdev->HasCapturedPage());
        EXPECT_EQ(pdev->GetCaptureBytes(), kPageBytes);
        // An exact match on both pages shows that the buffer was sized once from the first band,
        // and that the second page reused it without growing.
        EXPECT_EQ(pdev->GetCaptureBufferSize(), kPageBytes);
        std::vector<BYTE> pixels;
        LONG width = 0, height = 0, stride = 0;
        ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
        ASSERT_EQ(pixels.size(), kPageBytes);
        EXPECT_EQ(memcmp(pdev->GetCaptureData(), pixels.data(), pixels.size()), 0);
        pdev->EndCapturedPage();
    }
    host.EndDoc();
}

TEST(Capture, BandsArrivingWhileCaptureIsOffAreConsumedAndNotKept)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(vtest::RenderOptions(200, 250, 100)), S_OK) << host.GetErrorText();
    OemPdev* pdev = vtest::PdevOf(host);
    ASSERT_NE(pdev, nullptr);
    host.StartDoc(u"Capture", 1);
    ASSERT_EQ(host.PrintPage(Drawing(200, 250, 0x00FF0000)), S_OK) << host.GetErrorText();
    for (const UnidrvBandCopy& band : host.GetBandStore().GetBands())
        EXPECT_TRUE(band.consumed);
    // Capture was never switched on for this device, so no page was ever started.
    EXPECT_FALSE(pdev->IsCaptureStarted());
    EXPECT_FALSE(pdev->HasCapturedPage());
    EXPECT_EQ(pdev->GetCaptureBytes(), 0u);
    EXPECT_EQ(pdev->GetCaptureBufferSize(), 12317184u) << "the reserved buffer is untouched";
    host.EndDoc();
}

// One device context of the plug-in's own code, fed bands directly.
class BandFeed
{
public:
    // The members are initialised in declaration order before this body runs, so plugin and pdev
    // already exist when devobj is pointed at pdev.
    BandFeed()
    {
        devobj.pdevOEM = pdev;
        pdev->SetCaptureOn(true);
    }
    ~BandFeed()
    {
        // The device is disabled through the plug-in before the plug-in is released, because
        // Release may end the plug-in object.
        plugin->DisablePDEV(&devobj);
        plugin->Release();
    }

    // ImageProcessing of a band; true when it was consumed with S_OK.
    bool Hand(const BYTE* bits, const BITMAPINFOHEADER* header, bool blank)
    {
        // Only the banding and blank flags are set. Everything else in IPPARAMS is zero.
        IPPARAMS params{};
        params.dwSize = sizeof params;
        params.bBanding = TRUE;
        params.bBlankBand = blank ? TRUE : FALSE;
        PBYTE result = nullptr;
        HRESULT hr = plugin->ImageProcessing(&devobj, const_cast<PBYTE>(bits),
                                             const_cast<PBITMAPINFOHEADER>(header), nullptr, 0, &params, &result);
        // A band counts as consumed only if the plug-in returned S_OK and also handed back a
        // non-null result.
        return hr == S_OK && result != nullptr;
    }

    std::vector<BYTE> Captured() const
    {
        return std::vector<BYTE>(pdev->GetCaptureData(), pdev->GetCaptureData() + pdev->GetCaptureBytes());
    }

    COemUni2* plugin = new COemUni2;
    OemPdev* pdev = new OemPdev;
    DEVOBJ devobj{};
};

TEST(Capture, APageOfMoreRowsThanTheDeviceDeclaredStillGrows)
{
    BandFeed feed;
    // Declares 10 rows, and the first band fills them. At 304 bytes per row (101 × 3 = 303,
    // padded), that is 3040 bytes.
    feed.pdev->SetPageRows(10);
    vtest::SolidBand first(101, 10, 0x11);
    vtest::SolidBand more(101, 5, 0x22);
    ASSERT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
    EXPECT_EQ(feed.pdev->GetCaptureBufferSize(), 3040u) << "sized for the declared rows";
    ASSERT_TRUE(feed.Hand(more.bits.data(), &more.header, false));
    // The page now holds 15 rows of 304 bytes, which is 4560 bytes. The buffer may grow beyond
    // that, so only a lower bound is checked.
    EXPECT_GE(feed.pdev->GetCaptureBufferSize(), 4560u);
    std::vector<BYTE> expected(3040, 0x11);
    expected.insert(expected.end(), 1520, 0x22);
    EXPECT_EQ(feed.Captured(), expected);
    EXPECT_TRUE(feed.pdev->HasCapturedPage());
}

TEST(Capture, ABandOfWidth101AndHeight10Adds10RowsOf304Bytes)
{
    BandFeed feed;
    vtest::SolidBand first(101, 10, 0x11);
    vtest::SolidBand second(101, 7, 0x22);
    ASSERT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
    EXPECT_EQ(feed.pdev->GetCaptureRows(), 10u);
    EXPECT_EQ(feed.pdev->GetCaptureBytes(), 3040u);
    ASSERT_TRUE(feed.Hand(second.bits.data(), &second.header, false));
    EXPECT_EQ(feed.pdev->GetCaptureRows(), 17u);
    // Seven more rows of 304 bytes add 2128 bytes, appended directly after the first band's bytes.
    EXPECT_EQ(feed.pdev->GetCaptureBytes(), 3040u + 2128u);
    std::vector<BYTE> expected(3040, 0x11);
    expected.insert(expected.end(), 2128, 0x22);
    EXPECT_EQ(feed.Captured(), expected);
    EXPECT_TRUE(feed.pdev->HasCapturedPage());
}

TEST(Capture, ABlankBandIsStoredWhiteAndUnidrvsBitsAreLeftAlone)
{
    BandFeed feed;
    vtest::SolidBand drawn(101, 10, 0x33);
    vtest::SolidBand blank(101, 5, 0x44);  // whatever a blank band's bits hold
    ASSERT_TRUE(feed.Hand(drawn.bits.data(), &drawn.header, false));
    // A blank band is stored as white rows (0xFF) for its full height, whatever its bits hold.
    ASSERT_TRUE(feed.Hand(blank.bits.data(), &blank.header, true));
    vtest::SolidBand withoutBits(101, 2, 0);
    // Even with no bits at all, a blank band still adds its 2 rows of white.
    ASSERT_TRUE(feed.Hand(nullptr, &withoutBits.header, true)) << "a blank band's bits are not read";
    std::vector<BYTE> expected(3040, 0x33);
    expected.insert(expected.end(), 5 * 304 + 2 * 304, 0xFF);
    EXPECT_EQ(feed.Captured(), expected);
    EXPECT_EQ(blank.bits, std::vector<BYTE>(5 * 304, 0x44)) << "Unidrv's band is not written";
    EXPECT_TRUE(feed.pdev->HasCapturedPage());
}

TEST(Capture, TheFirstBandAfterThePageEndsStartsANewPage)
{
    BandFeed feed;
    vtest::SolidBand first(101, 10, 0x11);
    vtest::SolidBand next(61, 4, 0x55);
    ASSERT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
    feed.pdev->EndCapturedPage();
    ASSERT_TRUE(feed.Hand(next.bits.data(), &next.header, false));
    EXPECT_EQ(feed.pdev->GetCaptureRows(), 4u);
    // A width of 61 needs 183 bytes per row, padded to 184. The new page's stride therefore comes
    // from its own first band, not from the previous page.
    EXPECT_EQ(feed.pdev->GetCaptureBytes(), 4u * 184u);
    EXPECT_EQ(feed.pdev->GetCaptureWritten(), 4u * 184u);
    EXPECT_EQ(feed.pdev->GetFirstBandHeader().biWidth, 61);
    EXPECT_EQ(feed.Captured(), std::vector<BYTE>(4 * 184, 0x55));
}

struct RejectCase {
    const char* name;
    void (*spoil)(vtest::SolidBand* band);
    bool nullBits;
};

TEST(Capture, ABandThatDoesNotDescribeThePageLosesThePage)
{
    const RejectCase cases[] = {
        {"8 bits", [](vtest::SolidBand* b) { b->header.biBitCount = 8; }, false},
        {"32 bits", [](vtest::SolidBand* b) { b->header.biBitCount = 32; }, false},
        {"no rows", [](vtest::SolidBand* b) { b->header.biHeight = 0; }, false},
        {"top-down rows", [](vtest::SolidBand* b) { b->header.biHeight = -10; }, false},
        {"another width", [](vtest::SolidBand* b) { b->header.biWidth = 100; }, false},
        {"a width of 2^31 - 1", [](vtest::SolidBand* b) { b->header.biWidth = 0x7FFFFFFF; }, false},
        {"one byte short", [](vtest::SolidBand* b) { b->header.biSizeImage -= 1; }, false},
        {"rows beyond its bytes", [](vtest::SolidBand* b) { b->header.biHeight = 0x7FFFFFFF; }, false},
        {"no bits", [](vtest::SolidBand*) {}, true},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device for each case, so a page lost in one case cannot affect the next.
        BandFeed feed;
        vtest::SolidBand first(101, 10, 0x11);
        vtest::SolidBand bad(101, 10, 0x22);
        vtest::SolidBand after(101, 10, 0x33);
        c.spoil(&bad);
        ASSERT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
        // Rejected bands are still consumed: Unidrv has nothing to print.
        EXPECT_TRUE(feed.Hand(c.nullBits ? nullptr : bad.bits.data(), &bad.header, false));
        EXPECT_TRUE(feed.Hand(after.bits.data(), &after.header, false));
        EXPECT_FALSE(feed.pdev->HasCapturedPage()) << "the page is not taken whole";
        // The band after the rejected one is well-formed but is still dropped, because the page
        // stays lost until it ends.
        EXPECT_EQ(feed.pdev->GetCaptureRows(), 10u) << "nothing after the rejected band is stored";
        EXPECT_EQ(feed.pdev->GetCaptureBytes(), 3040u);
        // The next page is captured again.
        feed.pdev->EndCapturedPage();
        EXPECT_TRUE(feed.Hand(after.bits.data(), &after.header, false));
        EXPECT_TRUE(feed.pdev->HasCapturedPage());
        // The new page holds only the 10 rows of the band given after EndCapturedPage.
        EXPECT_EQ(feed.Captured(), std::vector<BYTE>(3040, 0x33));
    }
}

TEST(Capture, AFirstBandThatDoesNotDescribeAPageLosesIt)
{
    // A bad first band leaves the page without a width or stride, so nothing from it is stored,
    // but capture is still marked as started.
    const RejectCase cases[] = {
        {"no width", [](vtest::SolidBand* b) { b->header.biWidth = 0; }, false},
        {"a negative width", [](vtest::SolidBand* b) { b->header.biWidth = -101; }, false},
        {"16 bits", [](vtest::SolidBand* b) { b->header.biBitCount = 16; }, false},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        BandFeed feed;
        vtest::SolidBand first(101, 10, 0x11);
        c.spoil(&first);
        EXPECT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
        EXPECT_TRUE(feed.pdev->IsCaptureStarted());
        EXPECT_FALSE(feed.pdev->HasCapturedPage());
        EXPECT_EQ(feed.pdev->GetCaptureBytes(), 0u);
    }
    BandFeed feed;
    // Even a call with neither bits nor header is consumed with S_OK.
    EXPECT_TRUE(feed.Hand(nullptr, nullptr, false)) << "a band without a header";
    EXPECT_TRUE(feed.pdev->IsCaptureStarted());
    EXPECT_FALSE(feed.pdev->HasCapturedPage());
}

TEST(Capture, OnlyRowsTimesStrideBytesAreTakenFromALargerBand)
{
    BandFeed feed;
    vtest::SolidBand first(101, 10, 0x11);
    // The band declares 5000 bytes but holds 10 rows of 304. The second band must still land at
    // offset 3040, which makes the total written 3040 + 304 = 3344 bytes.
    first.header.biSizeImage = 5000;  // more than the band's 3040 bytes
    vtest::SolidBand second(101, 1, 0x22);
    ASSERT_TRUE(feed.Hand(first.bits.data(), &first.header, false));
    ASSERT_TRUE(feed.Hand(second.bits.data(), &second.header, false));
    std::vector<BYTE> expected(3040, 0x11);
    expected.insert(expected.end(), 304, 0x22);
    EXPECT_EQ(feed.Captured(), expected);
    EXPECT_EQ(feed.pdev->GetCaptureWritten(), 3344u);
}

TEST(Capture, APageTheBufferCannotGrowForIsNotCaptured)
{
    BandFeed feed;  // no reserved buffer
    vtest::SolidBand small(101, 10, 0x11);
    // 5000 rows of 304 bytes is 1,520,000 bytes, which with the first band's 3040 bytes gives
    // 1,523,040.
    vtest::SolidBand large(101, 5000, 0x22);  // the buffer would grow to twice 1,523,040 bytes
    ASSERT_TRUE(feed.Hand(small.bits.data(), &small.header, false));
    {
        // The forced scarcity lasts only for this block, so the later bands are handed with
        // ordinary memory again.
        vtest::ForcedMemory scarce(vtest::kScarceMemory, vtest::kScarceMemory);
        EXPECT_TRUE(feed.Hand(large.bits.data(), &large.header, false));
    }
    EXPECT_FALSE(feed.pdev->HasCapturedPage());
    EXPECT_EQ(feed.pdev->GetCaptureBufferSize(), 0u) << "the failed growth emptied the buffer";
    // The rows captured before the failed growth are still counted, even though their buffer is
    // gone.
    EXPECT_EQ(feed.pdev->GetCaptureRows(), 10u);
    // Nothing of the lost page is stored any more.
    EXPECT_TRUE(feed.Hand(small.bits.data(), &small.header, false));
    EXPECT_FALSE(feed.pdev->HasCapturedPage());
    EXPECT_EQ(feed.pdev->GetCaptureBufferSize(), 0u);
    feed.pdev->EndCapturedPage();
    EXPECT_TRUE(feed.Hand(small.bits.data(), &small.header, false));
    EXPECT_TRUE(feed.pdev->HasCapturedPage());
}

TEST(Capture, FreeingTheBufferLosesAPageStillBeingCaptured)
{
    BandFeed feed;
    vtest::SolidBand band(101, 10, 0x11);
    ASSERT_TRUE(feed.Hand(band.bits.data(), &band.header, false));
    // Freeing the buffer in the middle of a page leaves no captured page behind.
    feed.pdev->FreeCaptureBuffer();
    EXPECT_EQ(feed.pdev->GetCaptureBufferSize(), 0u);
    EXPECT_FALSE(feed.pdev->HasCapturedPage());
}

TEST(Capture, ImageProcessingWithoutAPerDeviceObjectFailsCleanly)
{
    COemUni2* plugin = new COemUni2;
    vtest::SolidBand band(101, 10, 0x11);
    IPPARAMS params{};
    params.dwSize = sizeof params;
    // A DEVOBJ whose pdevOEM is null, so there is no per-device object to capture into.
    DEVOBJ devobj{};
    // The result starts non-null, so the check can show that a failing call resets it to nullptr.
    PBYTE result = reinterpret_cast<PBYTE>(&band);
    EXPECT_EQ(plugin->ImageProcessing(&devobj, band.bits.data(), &band.header, nullptr, 0, &params, &result), E_FAIL);
    EXPECT_EQ(result, nullptr);
    result = reinterpret_cast<PBYTE>(&band);
    EXPECT_EQ(plugin->ImageProcessing(nullptr, band.bits.data(), &band.header, nullptr, 0, &params, &result), E_FAIL);
    EXPECT_EQ(result, nullptr);
    // A null result pointer is reported as E_POINTER, and not as E_FAIL.
    EXPECT_EQ(plugin->ImageProcessing(&devobj, band.bits.data(), &band.header, nullptr, 0, &params, nullptr),
              E_POINTER);
    // No PDEV was enabled, so the plug-in is only released, never disabled.
    plugin->Release();
}

}  // namespace
