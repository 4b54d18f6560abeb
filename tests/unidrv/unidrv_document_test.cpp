// Documents of several pages as GDI drives them, and the page layout the
// host chooses.
#include <gtest/gtest.h>

#include "tests/unidrv/host_fixture.h"

namespace {

using vtest::TestPluginOptions;

// The options (100, 150, 100) give a page 100 wide and 150 high in bands of 100 rows, hence two
// bands a page and two DrvNextBand calls for each page.
TEST(UnidrvDocument, GdiCallsTheDocumentPageAndBandFunctionsInOrder)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions(100, 150, 100)), S_OK) << host.GetErrorText();
    // Clearing the log after the load leaves only the document's calls in it.
    host.GetCallLog().Clear();
    EXPECT_TRUE(host.StartDoc(u"Report", 7));
    UnidrvPageProgram page;
    page.AddFillRect(RECTL{0, 0, 10, 10}, 0);
    EXPECT_EQ(host.PrintPage(page), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.EndDoc());

    std::vector<std::string> onePage = {"DrvStartPage", "DrvStartBanding", "DrvNextBand", "DrvNextBand",
                                        "DrvSendPage"};
    std::vector<std::string> expected = {"DrvStartDoc"};
    expected.insert(expected.end(), onePage.begin(), onePage.end());
    // Index 3 falls after DrvStartDoc, DrvStartPage and DrvStartBanding. The rectangle's rows 0 to
    // 9 lie in the first band, and no DrvBitBlt is expected in the second band or on the empty
    // second page.
    expected.insert(expected.begin() + 3, "DrvBitBlt");  // in the first band of the first page
    expected.insert(expected.end(), onePage.begin(), onePage.end());
    expected.push_back("DrvEndDoc");
    // Describe keeps only the calls made by the given caller, here those that GDI makes.
    EXPECT_EQ(host.GetCallLog().Describe(UnidrvCaller::Gdi), expected);
    std::vector<UnidrvCall> startDoc = host.GetCallLog().Find(UnidrvCaller::Unidrv, INDEX_DrvStartDoc);
    ASSERT_EQ(startDoc.size(), 1u);
    // The document name and job number given to StartDoc reach Unidrv's own DrvStartDoc.
    EXPECT_EQ(startDoc[0].detail, "doc=Report job=7");
    // The band copies are those of the last page.
    EXPECT_EQ(host.GetBandStore().GetBands().size(), 2u);
    // That first band is blank because the last page drew nothing.
    EXPECT_TRUE(host.GetBandStore().GetBands()[0].blank);
}

// The only call Unidrv sees is the ending of the open document with flags=1, and it comes before
// the host disables the device.
TEST(UnidrvDocument, UnloadingWithADocumentOpenAbortsTheDocumentFirst)
{
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions()), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Left open", 3));
    host.GetCallLog().Clear();
    host.Unload();
    std::vector<std::string> unidrv = host.GetCallLog().Describe(UnidrvCaller::Unidrv);
    ASSERT_EQ(unidrv.size(), 1u);
    EXPECT_EQ(unidrv[0], "DrvEndDoc flags=1");
    EXPECT_EQ(host.GetCallLog().Describe(UnidrvCaller::Host).front(), "DisablePDEV");
}

// Without a loaded plug-in every document call fails and sets the error text to say so.
TEST(UnidrvDocument, NothingIsPrintedWithoutAPlugin)
{
    UnidrvHost host;
    EXPECT_FALSE(host.StartDoc(u"Nothing", 1));
    EXPECT_EQ(host.PrintPage(UnidrvPageProgram()), E_UNEXPECTED);
    EXPECT_STREQ(host.GetErrorText(), "no plug-in is loaded");
    EXPECT_FALSE(host.EndDoc());
}

// With image processing not implemented, the two bands are still made and stored, but none of them
// reaches the plug-in or is marked consumed.
TEST(UnidrvDocument, WithoutImageProcessingTheBandsAreNotHandedOver)
{
    TestPluginState state;
    vtest::TestPluginHold hold(&state);
    ASSERT_TRUE(hold.IsValid());
    state.implementImageProcessing = false;
    UnidrvHost host;
    ASSERT_EQ(host.Load(TestPluginOptions(100, 150, 100)), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.PrintPage(UnidrvPageProgram()), S_OK) << host.GetErrorText();
    EXPECT_TRUE(state.bands.empty());
    ASSERT_EQ(host.GetBandStore().GetBands().size(), 2u);
    EXPECT_FALSE(host.GetBandStore().GetBands()[0].consumed);
}

// requested is the band height asked for, where 0 means a tenth of the page; bandHeight and bands
// are what the device then reports.
struct LayoutCase {
    const char* name;
    UnidrvPaper paper;
    SHORT orientation;
    LONG requested;
    SIZEL page;
    LONG bandHeight;
    ULONG bands;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UnidrvLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(UnidrvLayout, ThePageIsTheOrientedPaperInBandsOfTheRequestedHeightOrATenth)
{
    const LayoutCase& c = GetParam();
    UnidrvHostOptions options = TestPluginOptions();
    options.paper = c.paper;
    options.orientation = c.orientation;
    options.bandHeight = c.requested;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.GetDevice().GetPageWidth(), c.page.cx);
    EXPECT_EQ(host.GetDevice().GetPageHeight(), c.page.cy);
    EXPECT_EQ(host.GetDevice().GetBandHeight(), c.bandHeight);
    EXPECT_EQ(host.GetDevice().GetBandCount(), c.bands);
}

// A tenth is rounded up: 3168 / 10 = 316.8 gives 317 rows in 10 bands, and 2381 gives 239. Bands
// of 100 rows need 32 bands for 3168 rows. A band taller than the 40-row page is cut to 40.
// Landscape A4 swaps the paper to 3368 by 2381.
INSTANTIATE_TEST_SUITE_P(
    Papers, UnidrvLayout,
    testing::Values(LayoutCase{"LetterInTenths", kUnidrvPaperLetter, DMORIENT_PORTRAIT, 0, {2448, 3168}, 317, 10},
                    LayoutCase{"LetterIn100Rows", kUnidrvPaperLetter, DMORIENT_PORTRAIT, 100, {2448, 3168}, 100, 32},
                    LayoutCase{"A4Landscape", kUnidrvPaperA4, DMORIENT_LANDSCAPE, 0, {3368, 2381}, 239, 10},
                    LayoutCase{"BandTallerThanThePage", UnidrvPaper{50, 40, 1}, DMORIENT_PORTRAIT, 100, {50, 40}, 40,
                               1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A page of zero width refuses the load, names the sizes in the error text and leaves nothing
// loaded.
TEST(UnidrvLayoutRefused, APageThatCannotBeLaidOutFailsTheLoad)
{
    UnidrvHostOptions options = TestPluginOptions(0, 100, 10);
    UnidrvHost host;
    EXPECT_EQ(host.Load(options), E_INVALIDARG);
    EXPECT_STREQ(host.GetErrorText(), "cannot lay out a page of 0x100 in bands of 10 rows");
    EXPECT_FALSE(host.IsLoaded());
}

}  // namespace

// A paper changed between pages lays the next page out anew in the loaded
// orientation, and the next page is played on it band by band.
TEST(UnidrvPaperChange, TheNextPageIsLaidOutOnTheNewPaper)
{
    // The options give no requested band height, so every layout here uses bands of a tenth of the
    // page height.
    UnidrvHostOptions options = TestPluginOptions(200, 250, 0);
    options.orientation = DMORIENT_LANDSCAPE;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    ASSERT_TRUE(host.StartDoc(u"Papers", 1));
    // Paper 300 by 120, changed inside a document, is laid out in the loaded landscape orientation
    // as a page 120 wide and 300 high. That gives ten bands of 30 rows, and the GDI info and the
    // devmode's paper size follow the change.
    ASSERT_EQ(host.SetPaper(UnidrvPaper{300, 120, 9}), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.GetDevice().GetPageWidth(), 120);
    EXPECT_EQ(host.GetDevice().GetPageHeight(), 300);
    EXPECT_EQ(host.GetDevice().GetBandCount(), 10u);
    EXPECT_EQ(host.GetGdiInfo().ulHorzRes, 120u);
    EXPECT_EQ(host.GetDevMode().GetPublic()->dmPaperSize, 9);
    UnidrvPageProgram page;
    page.AddFillRect(RECTL{0, 0, 120, 300}, 0x00FF0000);
    ASSERT_EQ(host.PrintPage(page), S_OK) << host.GetErrorText();
    EXPECT_EQ(host.GetBandStore().GetBands().size(), 10u);

    // A zero size fails, and the message gives the oriented size, width first. The device keeps
    // the 120 by 300 layout, so the next page still prints.
    EXPECT_EQ(host.SetPaper(UnidrvPaper{0, 120, 9}), E_INVALIDARG);
    EXPECT_STREQ(host.GetErrorText(), "cannot lay out a page of 120x0 in bands of 0 rows");
    EXPECT_EQ(host.GetDevice().GetPageHeight(), 300) << "the old layout stays";
    ASSERT_EQ(host.PrintPage(page), S_OK) << host.GetErrorText();
    EXPECT_TRUE(host.EndDoc());
}
