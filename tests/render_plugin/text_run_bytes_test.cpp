// The files of text pages the text hook records keep their bytes: a page
// of Arial 10 runs and a page of runs in Arial, Times New Roman and Courier
// New from 8 to 24 points (bold, italic, underlined, turned, with characters
// only the embedded subsets show), each laid out by the engine as GDI hands
// it to DrvTextOut (with the underlines' bars), written plain and deflated.
// Each file is pinned by its size and FNV-1a hash; every deflated piece is
// zlib's own level-9 deflate.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemPendingText.h"
#include "render_plugin/OemTextRecording.h"
#include "tests/pdf/pdf_support.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/registry.h"

namespace {

constexpr LONG kTextPageWidth = 2381, kTextPageHeight = 3368;  // A4 at 288 dpi

const char16_t* const kPageWords[] = {u"Quarterly", u"report:", u"sales", u"rose",   u"(again)", u"by",
                                  u"12.5%",     u"café",    u"naïve", u"Straße", u"€100",    u"“quoted”",
                                  u"a→b",       u"Ωmega",   u"Привет"};
constexpr int kPageWordCount = sizeof kPageWords / sizeof kPageWords[0];

struct Face {
    const char16_t* name;
    LONG height;  // device units: four a point
    LONG weight;
    bool italic;
    bool underline;
    LONG escapement;  // tenths of a degree
};

// One engine font and its runs, laid out once.
struct FontRuns {
    FONTOBJ* font = nullptr;
    std::vector<STROBJ*> runs;
};

class TextPages
{
public:
    // Arial 10 throughout, or the mixed faces.
    explicit TextPages(bool mixed)
    {
        const Face arial10[] = {{u"Arial", -40, 400, false, false, 0}};
        const Face faces[] = {
            {u"Arial", -32, 400, false, false, 0},          {u"Times New Roman", -48, 400, false, false, 0},
            {u"Courier New", -40, 400, false, false, 0},    {u"Arial", -96, 700, false, false, 0},
            {u"Times New Roman", -56, 400, true, false, 0}, {u"Courier New", -72, 700, true, false, 0},
            {u"Arial", -44, 400, false, true, 0},           {u"Times New Roman", -64, 700, false, false, 0},
            {u"Arial", -40, 400, false, false, 900},
        };
        const Face* used = mixed ? faces : arial10;
        const int count = mixed ? static_cast<int>(sizeof faces / sizeof faces[0]) : 1;
        int word = 0;
        for (int line = 0; line < 24; ++line) {
            LONG x = 200;
            for (int k = 0; k < 6; ++k, ++word) {
                const Face& face = used[word % count];
                FontRuns& runs = FontFor(face);
                if (!runs.font)
                    return;
                const std::u16string text = kPageWords[word % kPageWordCount];
                winplat::engine::TextRunLayout layout;
                if (!winplat::engine::LayOutTextRun(runs.font, text.c_str(), static_cast<ULONG>(text.size()),
                                                    POINTL{x, 200 + line * 130}, &layout))
                    return;
                order_.push_back({&runs, runs.runs.size(), layout.extraRects});
                if (!order_.back().bars.empty())
                    order_.back().bars.push_back(RECTL{0, 0, 0, 0});
                runs.runs.push_back(winplat::engine::CreateStrObj(layout.glyphs.data(),
                                                                  static_cast<ULONG>(layout.glyphs.size()),
                                                                  text.c_str(), layout.background, 0));
                x = layout.background.right + 40;
            }
        }
        ok_ = true;
    }
    ~TextPages()
    {
        for (Made& made : made_) {
            for (STROBJ* run : made.runs.runs)
                winplat::engine::DeleteStrObj(run);
            if (made.runs.font)
                winplat::engine::DeleteFontObj(made.runs.font);
        }
    }
    TextPages(const TextPages&) = delete;
    TextPages& operator=(const TextPages&) = delete;

    bool IsReady() const { return ok_; }

    // Two pages of the runs, in their order, into a document at path.
    void Write(const std::u16string& path) const
    {
        OemClearPendingText();
        BRUSHOBJ* black = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 0));
        BRUSHOBJ* blue = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 160));
        CLIPOBJ* clip = winplat::engine::CreateTrivialClip(RECTL{0, 0, kTextPageWidth, kTextPageHeight});
        {
            PdfDriverWriter document(path.c_str(), 9);
            for (int page = 0; page < 2; ++page) {
                document.BeginPage();
                for (size_t i = 0; i < order_.size(); ++i) {
                    const FontRuns& runs = *order_[i].runs;
                    OemRecordTextRun(document, 0, kTextPageWidth, kTextPageHeight, runs.runs[order_[i].index], runs.font,
                                     clip, nullptr, i % 7 == 3 ? blue : black, nullptr, false,
                                     order_[i].bars.empty() ? nullptr : order_[i].bars.data());
                }
                document.EndPage();
            }
        }
        winplat::engine::DeleteBrushObj(black);
        winplat::engine::DeleteBrushObj(blue);
        winplat::engine::DeleteClipObj(clip);
    }

private:
    struct Made {
        Face face;
        FontRuns runs;
    };
    struct Placed {
        const FontRuns* runs;
        size_t index;
        std::vector<RECTL> bars;  // prclExtra, closed by its empty rectangle
    };

    FontRuns& FontFor(const Face& face)
    {
        for (Made& made : made_) {
            if (made.face.name == face.name && made.face.height == face.height && made.face.weight == face.weight &&
                made.face.italic == face.italic && made.face.underline == face.underline &&
                made.face.escapement == face.escapement)
                return made.runs;
        }
        made_.reserve(16);
        made_.push_back(Made{face, {}});
        LOGFONTW logFont{};
        logFont.lfHeight = face.height;
        logFont.lfWeight = face.weight;
        logFont.lfItalic = face.italic ? 1 : 0;
        logFont.lfUnderline = face.underline ? 1 : 0;
        logFont.lfEscapement = face.escapement;
        logFont.lfOrientation = face.escapement;
        std::u16string name = face.name;
        name.copy(logFont.lfFaceName, name.size());
        made_.back().runs.font = winplat::engine::CreateFontObjForLogFont(logFont);
        return made_.back().runs;
    }

    std::vector<Made> made_;
    std::vector<Placed> order_;
    bool ok_ = false;
};

// The zlib DLL registered, or not, for the writer made next.
void SetZlibRegistered(bool registered)
{
    if (registered) {
        pdftest::RegisterHostZlib();
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\Components\\zlib1x64", 0, KEY_SET_VALUE,
                      &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, u"Path");
        RegCloseKey(key);
    }
}

struct BytesCase {
    const char* name;
    bool mixed;
    bool deflated;
    size_t bytes;
    uint64_t hash;
};

const BytesCase kTextPageCases[] = {
    {"ArialPlain", false, false, 126361, 0x42cb94862f118c65ull},
    {"ArialDeflated", false, true, 89685, 0x32c150a45164f16aull},
    {"MixedFacesPlain", true, false, 483273, 0x3d9fb712fc600b5dull},
    {"MixedFacesDeflated", true, true, 241706, 0xd3700c09cf84699cull},
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class TextRunBytes : public testing::TestWithParam<BytesCase>
{
};

TEST_P(TextRunBytes, StayByteForByte)
{
    const BytesCase& c = GetParam();
    TextPages pages(c.mixed);
    ASSERT_TRUE(pages.IsReady()) << "the engine cannot lay out the runs";
    pdftest::OutputFile out = pdftest::MakeOutputFile("text-runs.pdf");
    SetZlibRegistered(c.deflated);
    pages.Write(out.windowsPath);
    // Later tests of the program find zlib as the others leave it.
    SetZlibRegistered(true);
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectMutoolRenders(out.hostPath);
    const std::string file = pdftest::ReadHostFile(out.hostPath);
    ASSERT_FALSE(file.empty());

    int texts = 0;
    int pieces = 0;
    int missing = 0;
    for (int number = 1; missing < 8; ++number) {
        const std::string object = pdftest::ObjectText(file, number);
        if (object.empty()) {
            ++missing;
            continue;
        }
        missing = 0;
        if (object.find("stream\r\n") == std::string::npos)
            continue;
        SCOPED_TRACE(number);
        const std::string data = pdftest::StreamData(file, number);
        std::string piece = data;
        if (object.find("/FlateDecode") != std::string::npos) {
            ASSERT_TRUE(c.deflated);
            ASSERT_TRUE(pdftest::Inflate(data, &piece));
            EXPECT_TRUE(data == pdftest::DeflatedByZlib(piece)) << "piece " << piece.substr(0, 80);
        }
        if (piece.find(" Tj\r\n") != std::string::npos)
            ++texts;
        ++pieces;
    }
    // Two pages of 144 runs, a run a piece at least.
    EXPECT_GE(texts, 2 * 144);
    EXPECT_GE(pieces, texts);
    // The embedded subsets and the standard fonts both show text.
    EXPECT_NE(file.find("/FNT_EMD_Arial"), std::string::npos);
    EXPECT_NE(file.find("/FNT_Helvetica"), std::string::npos);
    if (c.mixed) {
        EXPECT_NE(file.find("/FNT_Times_Roman"), std::string::npos);
        EXPECT_NE(file.find("/FNT_EMD_TimesNewRoman"), std::string::npos);
        // Courier New has no standard font of its own: all of it is embedded.
        EXPECT_NE(file.find("/FNT_EMD_CourierNew"), std::string::npos);
    }
    // The whole file only under the zlib release and fonts it was recorded with.
    if (!pdftest::ZlibMakesPinnedBytes())
        return;
    EXPECT_EQ(file.size(), c.bytes);
    EXPECT_EQ(pdftest::Fnv1a(file), c.hash) << std::hex << pdftest::Fnv1a(file);
}

INSTANTIATE_TEST_SUITE_P(Pages, TextRunBytes, testing::ValuesIn(kTextPageCases),
                         [](const testing::TestParamInfo<BytesCase>& info) { return info.param.name; });

}  // namespace
