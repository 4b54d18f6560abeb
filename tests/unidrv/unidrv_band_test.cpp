// Pages in bands: the band geometry the plug-in is handed, band-relative
// drawing, blank bands, and the host's copy of the bands against what the
// plug-in captured.
#include <gtest/gtest.h>

#include <functional>

#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "tests/unidrv/host_fixture.h"

namespace {

using vtest::TestPluginOptions;

class BandFixture
{
public:
    // Members are built in declaration order, so state already exists when hold_ takes its
    // address. loaded stays false unless hold_ is valid and the host loaded the test plug-in with
    // a page of width x height in bands of bandHeight rows; every test asserts it before printing.
    BandFixture(LONG width, LONG height, LONG bandHeight) : hold_(&state)
    {
        loaded = hold_.IsValid() && SUCCEEDED(host.Load(TestPluginOptions(width, height, bandHeight)));
    }

    // Wraps the page in a one-page document. Only the page's HRESULT is returned; StartDoc and
    // EndDoc results are not checked.
    HRESULT Print(const UnidrvPageProgram& page)
    {
        host.StartDoc(u"Bands", 1);
        HRESULT hr = host.PrintPage(page);
        host.EndDoc();
        return hr;
    }

    // The details of Unidrv's own calls of one DDI index, in order.
    std::vector<std::string> UnidrvDetails(ULONG index)
    {
        std::vector<std::string> details;
        // Only calls logged with Unidrv as the caller are kept, so the expectations see the DDI
        // calls Unidrv makes and no calls from other callers.
        for (const UnidrvCall& call : host.GetCallLog().Find(UnidrvCaller::Unidrv, index))
            details.push_back(call.detail);
        return details;
    }

    TestPluginState state;
    UnidrvHost host;
    bool loaded = false;

private:
    vtest::TestPluginHold hold_;
};

// rows holds the expected height of each band, top band first; their sum must equal height.
struct GeometryCase {
    const char* name;
    LONG height;
    LONG bandHeight;
    std::vector<LONG> rows;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class UnidrvBandGeometry : public testing::TestWithParam<GeometryCase>
{
};

TEST_P(UnidrvBandGeometry, EveryBandReachesImageProcessingWithItsSizeAndPlace)
{
    const GeometryCase& c = GetParam();
    // 201 pixels at 3 bytes are 603 bytes, and rows are rounded up to a multiple of 4, giving 604.
    const LONG width = 201;  // rows of 603 bytes, padded to 604
    const LONG stride = 604;
    BandFixture f(width, c.height, c.bandHeight);
    ASSERT_TRUE(f.loaded) << f.host.GetErrorText();
    // An empty program still runs every band, so the geometry is checked with nothing drawn.
    ASSERT_EQ(f.Print(UnidrvPageProgram()), S_OK) << f.host.GetErrorText();

    // The plug-in's captures, the host's band store and the device's own count must all agree on
    // the number of bands.
    ASSERT_EQ(f.state.bands.size(), c.rows.size());
    ASSERT_EQ(f.host.GetBandStore().GetBands().size(), c.rows.size());
    EXPECT_EQ(f.host.GetDevice().GetBandCount(), c.rows.size());
    // top is the sum of the heights of the bands before band i, which is where band i must start
    // on the page.
    LONG top = 0;
    std::vector<std::string> nextBands;
    for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const TestPluginBand& band = f.state.bands[i];
        EXPECT_EQ(band.header.biSize, 40u);
        EXPECT_EQ(band.header.biWidth, width);
        EXPECT_EQ(band.header.biHeight, c.rows[i]);
        EXPECT_EQ(band.header.biPlanes, 1);
        EXPECT_EQ(band.header.biBitCount, 24);
        EXPECT_EQ(band.header.biCompression, static_cast<DWORD>(BI_RGB));
        // The image size is the padded stride times the band's rows, e.g. 604 * 50 = 30200 for the
        // last band of ThreeBands.
        EXPECT_EQ(band.header.biSizeImage, static_cast<DWORD>(stride * c.rows[i]));
        EXPECT_EQ(band.params.dwSize, sizeof(IPPARAMS));
        EXPECT_EQ(band.params.ptOffset.x, 0);
        EXPECT_EQ(band.params.ptOffset.y, top);
        EXPECT_TRUE(band.params.bBanding);
        // The plug-in's own band top has not moved on yet when the band arrives.
        EXPECT_EQ(band.bandTop, top);
        const UnidrvBandCopy& copy = f.host.GetBandStore().GetBands()[i];
        EXPECT_EQ(copy.top, top);
        EXPECT_EQ(copy.height, c.rows[i]);
        EXPECT_EQ(copy.stride, stride);
        EXPECT_TRUE(copy.consumed);
        top += c.rows[i];
        // Each DrvNextBand call reports the band just finished and the origin of the next one;
        // after the last band the next origin is -1,-1. For ThreeBands: "top=0 next=0,100",
        // "top=100 next=0,200", "top=200 next=-1,-1".
        nextBands.push_back(i + 1 < c.rows.size() ? UnidrvFormat("top=%d next=0,%d", top - c.rows[i], top)
                                                  : UnidrvFormat("top=%d next=-1,-1", top - c.rows[i]));
    }
    // The bands together cover the page exactly, with no missing or extra rows.
    EXPECT_EQ(top, c.height);
    EXPECT_EQ(f.UnidrvDetails(INDEX_DrvNextBand), nextBands);
}

// The cases cover a short last band, many bands, a page shorter than one band (a single 60-row
// band) and a height that divides evenly (no short band).
INSTANTIATE_TEST_SUITE_P(Pages, UnidrvBandGeometry,
                         testing::Values(GeometryCase{"ThreeBands", 250, 100, {100, 100, 50}},
                                         GeometryCase{"SevenBands", 650, 100, {100, 100, 100, 100, 100, 100, 50}},
                                         GeometryCase{"OneBand", 60, 100, {60}},
                                         GeometryCase{"EvenBands", 300, 100, {100, 100, 100}}),
                         [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

// draw adds the operations to the page; index selects which DDI's Unidrv calls are compared
// against details.
struct BandRelativeCase {
    const char* name;
    std::function<void(UnidrvPageProgram*)> draw;
    ULONG index;
    std::vector<std::string> details;  // Unidrv's calls of the index, band by band
};

void PrintTo(const BandRelativeCase& c, std::ostream* os) { *os << c.name; }

class UnidrvBandRelative : public testing::TestWithParam<BandRelativeCase>
{
};

TEST_P(UnidrvBandRelative, DrawingIsOffsetAndClippedToEveryBandItTouches)
{
    const BandRelativeCase& c = GetParam();
    // A 200 x 250 page in bands of 100 rows gives bands at page rows 0, 100 and 200, of 100, 100
    // and 50 rows. Each band sees coordinates shifted up by its top, and its clip is cut to the
    // band. A target wholly inside the band keeps a trivial clip.
    BandFixture f(200, 250, 100);
    ASSERT_TRUE(f.loaded) << f.host.GetErrorText();
    UnidrvPageProgram page;
    c.draw(&page);
    ASSERT_EQ(f.Print(page), S_OK) << f.host.GetErrorText();
    EXPECT_EQ(f.UnidrvDetails(c.index), c.details);
}

// Colours are given as COLORREF (0x00BBGGRR) and logged as RRGGBB, so 0x0000FF shows as FF0000. A
// copy mix logs as 0D0D and PATCOPY as F0F0. In the line case the bounds end one pixel past the
// end point (5,95,6,106). In the second band the same line runs from -5 to 5 and is clipped to
// rows 0..6.
INSTANTIATE_TEST_SUITE_P(
    Operations, UnidrvBandRelative,
    testing::Values(
        BandRelativeCase{"RectAcrossABandBoundary",
                         [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 90, 60, 110}, 0x0000FF); },
                         INDEX_DrvBitBlt,
                         {"trg=10,90,60,100 clip=rect 10,90,60,100 brush=solid FF0000 rop4=F0F0",
                          "trg=10,0,60,10 clip=rect 10,0,60,10 brush=solid FF0000 rop4=F0F0"}},
        BandRelativeCase{"RectInsideOneBand",
                         [](UnidrvPageProgram* p) { p->AddFillRect(RECTL{10, 120, 20, 130}, 0x00FF00); },
                         INDEX_DrvBitBlt,
                         {"trg=10,20,20,30 clip=trivial 10,20,20,30 brush=solid 00FF00 rop4=F0F0"}},
        BandRelativeCase{"RectOverThreeBandsWithAClipRegion",
                         [](UnidrvPageProgram* p) {
                             // The fill spans page rows 50..240. In band 0 only the first clip
                             // rectangle meets it, giving a single rect 0,50,10,100. In band 1
                             // both rectangles meet it (0,0,10,100 and 50,50,60,60), so the clip
                             // is a region bounded by 0,0,60,100. Band 2 has only 0,0,10,40 again.
                             UnidrvDrawOp& op = p->AddFillRect(RECTL{0, 50, 100, 240}, 0x000000);
                             op.clip.kind = UnidrvClipKind::Rects;
                             op.clip.rects = {RECTL{0, 0, 10, 250}, RECTL{50, 150, 60, 160}};
                             // An XOR pen turns the brush fill into PATINVERT, logged as 5A5A.
                             op.mix = R2_XORPEN;
                         },
                         INDEX_DrvBitBlt,
                         {"trg=0,50,100,100 clip=rect 0,50,10,100 brush=solid 000000 rop4=5A5A",
                          "trg=0,0,100,100 clip=region 0,0,60,100 brush=solid 000000 rop4=5A5A",
                          "trg=0,0,100,40 clip=rect 0,0,10,40 brush=solid 000000 rop4=5A5A"}},
        BandRelativeCase{"PathAcrossABandBoundary",
                         [](UnidrvPageProgram* p) {
                             // The path itself is shifted, not cut: in the last band it runs from
                             // -50 to 30. Only the clip is limited to the band's rows, 0..30.
                             // fill=2 is the winding mode.
                             p->AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{20, 150, 40, 230}), 0xFF0000)
                                 .fillMode = FP_WINDINGMODE;
                         },
                         INDEX_DrvFillPath,
                         {"path=20,50,40,130 clip=rect 20,50,40,100 brush=solid 0000FF mix=0D0D fill=2",
                          "path=20,-50,40,30 clip=rect 20,0,40,30 brush=solid 0000FF mix=0D0D fill=2"}},
        BandRelativeCase{"StrokeReachesHalfItsPenBeyondThePath",
                         [](UnidrvPageProgram* p) {
                             // The clip reaches 4 pixels beyond the path on every side (16..44 for
                             // x 20..40). So a stroke ending at row 98 still reaches rows 0..2 of
                             // the next band, where the path lies wholly above the band (y
                             // -80..-2).
                             UnidrvDrawOp& op =
                                 p->AddStrokePath(UnidrvPageProgram::RectanglePath(RECTL{20, 20, 40, 98}), 0x123456);
                             op.pen.geometric = true;
                             op.pen.width = 6;
                         },
                         INDEX_DrvStrokePath,
                         {"path=20,20,40,98 clip=rect 16,16,44,100 brush=solid 563412 mix=0D0D",
                          "path=20,-80,40,-2 clip=rect 16,0,44,2 brush=solid 563412 mix=0D0D"}},
        BandRelativeCase{"LineAcrossABandBoundary",
                         [](UnidrvPageProgram* p) { p->AddLine(POINTL{5, 95}, POINTL{5, 105}, 0x0000FF); },
                         INDEX_DrvLineTo,
                         {"from=5,95 to=5,105 bounds=5,95,6,106 clip=rect 5,95,6,100 brush=solid FF0000 mix=0D0D",
                          "from=5,-5 to=5,5 bounds=5,-5,6,6 clip=rect 5,0,6,6 brush=solid FF0000 mix=0D0D"}},
        BandRelativeCase{"PathClipMissingABandIsNotHandedOver",
                         [](UnidrvPageProgram* p) {
                             // The clip path covers only page rows 110..140, so bands 0 and 2 get
                             // no DrvBitBlt at all. Band 1 gets the whole band as target with the
                             // clip path shifted to 30,10,60,40.
                             UnidrvDrawOp& op = p->AddFillRect(RECTL{0, 0, 200, 250}, 0x0000FF);
                             op.clip.kind = UnidrvClipKind::Path;
                             op.clip.path = UnidrvPageProgram::RectanglePath(RECTL{30, 110, 60, 140});
                         },
                         INDEX_DrvBitBlt,
                         {"trg=0,0,200,100 clip=path 30,10,60,40 brush=solid FF0000 rop4=F0F0"}}),
    [](const testing::TestParamInfo<BandRelativeCase>& info) { return info.param.name; });

TEST(UnidrvBands, ARectangleAcrossABoundaryFillsExactlyItsPixelsOfThePage)
{
    BandFixture f(200, 250, 100);
    ASSERT_TRUE(f.loaded) << f.host.GetErrorText();
    UnidrvPageProgram page;
    // Same rectangle as RectAcrossABandBoundary; here the assembled page's pixels are checked
    // instead of the calls.
    page.AddFillRect(RECTL{10, 90, 60, 110}, 0x0000FF);
    ASSERT_EQ(f.Print(page), S_OK) << f.host.GetErrorText();
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    ASSERT_TRUE(f.host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 250);
    // 200 * 3 = 600 bytes is already a multiple of 4, so no padding.
    EXPECT_EQ(stride, 600);
    struct Probe {
        LONG x, y;
        ULONG colour;
    } const probes[] = {{10, 90, 0xFF0000}, {59, 99, 0xFF0000}, {59, 100, 0xFF0000}, {10, 109, 0xFF0000},
                        {9, 95, 0xFFFFFF},  {60, 95, 0xFFFFFF},  {30, 89, 0xFFFFFF},  {30, 110, 0xFFFFFF}};
    for (const Probe& p : probes)
        EXPECT_EQ(vtest::PixelAt(pixels, stride, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(UnidrvBands, ABandNothingWasDrawnOnIsFlaggedBlank)
{
    BandFixture f(200, 250, 100);
    ASSERT_TRUE(f.loaded) << f.host.GetErrorText();
    UnidrvPageProgram page;
    // The rectangle lies wholly inside band 1, leaving bands 0 and 2 untouched.
    page.AddFillRect(RECTL{10, 120, 20, 130}, 0x0000FF);
    ASSERT_EQ(f.Print(page), S_OK) << f.host.GetErrorText();
    ASSERT_EQ(f.state.bands.size(), 3u);
    std::vector<BOOL> blank;
    std::vector<bool> copied;
    for (const TestPluginBand& band : f.state.bands)
        blank.push_back(band.params.bBlankBand);
    for (const UnidrvBandCopy& band : f.host.GetBandStore().GetBands())
        copied.push_back(band.blank);
    // The plug-in's IPPARAMS flag and the host's copy mark the same bands blank.
    EXPECT_EQ(blank, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
    EXPECT_EQ(copied, (std::vector<bool>{true, false, true}));
    // A blank band is still handed over white.
    EXPECT_EQ(f.state.bands[0].bits, std::vector<BYTE>(600 * 100, 0xFF));
}

TEST(UnidrvBands, TheHostsCopyOfTheBandsEqualsWhatThePluginCaptured)
{
    // 301 * 3 = 903 bytes, padded to 904. 333 rows in bands of 64 make five full bands and a last
    // one of 13 rows.
    BandFixture f(301, 333, 64);  // padded rows and a short last band
    ASSERT_TRUE(f.loaded) << f.host.GetErrorText();
    UnidrvPageProgram page;
    page.AddFillRect(RECTL{0, 0, 301, 333}, 0x00C0FF);
    // The XOR colour 0x804020 is the pixel 0x204080, so over the first fill's pixel 0xFFC000 it
    // yields 0xFFC000 ^ 0x204080.
    page.AddFillRect(RECTL{20, 40, 280, 300}, 0x804020).mix = R2_XORPEN;
    UnidrvDrawOp& clipped = page.AddFillPath(UnidrvPageProgram::RectanglePath(RECTL{50, 60, 250, 320}), 0x00FF00);
    clipped.clip.kind = UnidrvClipKind::Rects;
    // The green fill shows only where the path and these rectangles meet, e.g. row 110; row 150
    // lies between them and keeps the XOR result.
    clipped.clip.rects = {RECTL{0, 100, 301, 130}, RECTL{0, 200, 120, 260}};
    // The outline is black and the inside magenta; the probe at 50,300 lies inside the outline.
    page.AddStrokeAndFillPath(UnidrvPageProgram::RectanglePath(RECTL{5, 250, 90, 330}), 0, 0xFF00FF);
    ASSERT_EQ(f.Print(page), S_OK) << f.host.GetErrorText();

    const std::vector<UnidrvBandCopy>& copies = f.host.GetBandStore().GetBands();
    ASSERT_EQ(copies.size(), 6u);
    ASSERT_EQ(f.state.bands.size(), copies.size());
    std::vector<BYTE> captured;
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(f.state.bands[i].bits, copies[i].bits) << "band " << i;
        captured.insert(captured.end(), f.state.bands[i].bits.begin(), f.state.bands[i].bits.end());
    }
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    ASSERT_TRUE(f.host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    // The assembled page equals the captured bands laid end to end, padding included, so
    // AssemblePage stacks the band bits unchanged.
    EXPECT_EQ(pixels, captured);
    EXPECT_EQ(height, 333);
    EXPECT_EQ(vtest::PixelAt(pixels, stride, 10, 10), 0xFFC000u);
    EXPECT_EQ(vtest::PixelAt(pixels, stride, 100, 110), 0x00FF00u);
    EXPECT_EQ(vtest::PixelAt(pixels, stride, 100, 150), 0xFFC000u ^ 0x204080u);
    EXPECT_EQ(vtest::PixelAt(pixels, stride, 50, 300), 0xFF00FFu);
}

}  // namespace
