// Text printed by vellum-print as a user prints it, read back from the PDF
// by the real readers: pdftotext gives every run's text once and in order,
// in every face and style the face map covers and in a face it does not
// know, upright and turned, across bands, merged or not; pdffonts lists
// each standard font once, none embedded; qpdf and mutool accept the file.
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/text_pdf_support.h"
#include "tests/print/print_fixture.h"

namespace {

using texttest::TextOp;

// Every WinAnsi character the text writer must give back that is not plain
// ASCII, and the characters PDF strings escape.
const char kSpecials[] = "( ) \\ , é ß ÿ, € „ … ‰ Œ ‘ ’ “ ” – — ™ Ÿ";

struct Style {
    const char* name;
    int weight;
    bool italic;
};
const Style kStyles[] = {{"regular", 400, false}, {"bold", 700, false}, {"italic", 400, true}, {"bold italic", 700, true}};

struct FaceRow {
    const char* face;
    const char* fonts[4];  // the standard font of each style, in kStyles' order
};
// The faces the face map covers, and one it does not: the faces it maps
// to a standard family are written in it, the others (null) embedded as
// TrueType subsets of the face the font engine gives them.
const FaceRow kFaces[] = {
    {"Arial", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Times New Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Courier New", {nullptr, nullptr, nullptr, nullptr}},
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Nonesuch Grotesk", {nullptr, nullptr, nullptr, nullptr}},
};

// A4 is 3368 rows at 288 dpi in bands of 337 rows (84.25 points): rows a
// quarter band apart put every fourth row across a band's edge.
constexpr double kBand = 337 / 4.0;
constexpr double kRowStep = kBand / 4;
constexpr double kFirstRow = kBand - 4;

class TextReadback : public vtest::PrintTest
{
protected:
    // The job printed to a PDF of its own, checked by qpdf and mutool.
    std::string PrintPdf(const std::string& job)
    {
        const std::string output = dir_.Join("text" + std::to_string(++files_) + ".pdf");
        vtest::PrintRun run = Print(job, "--output '" + output + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        pdftest::ExpectQpdfClean(output);
        pdftest::ExpectMutoolRenders(output);
        return output;
    }

    int files_ = 0;
};

TEST_F(TextReadback, EveryRunOnceInOrderInEveryFaceAndStyle)
{
    pdftest::ExpectReadersPresent();
    std::vector<std::string> drawing, expected;
    std::set<std::string> standardFonts;
    int row = 0, acrossBands = 0;
    for (const FaceRow& face : kFaces) {
        for (int s = 0; s < 4; ++s) {
            TextOp op;
            op.face = face.face;
            op.weight = kStyles[s].weight;
            op.italic = kStyles[s].italic;
            op.size = 8 + 2 * (row % 4);
            // Within A4's width at 14 pt even in a monospaced face.
            op.x = 24;
            op.y = kFirstRow + kRowStep * row;
            op.text = std::string(face.face) + " " + kStyles[s].name + ": " + kSpecials;
            // A cell is about 1.15 em high.
            const int firstBand = static_cast<int>(op.y / kBand);
            acrossBands += static_cast<int>((op.y + op.size * 1.15) / kBand) != firstBand;
            drawing.push_back(texttest::ToJson(op));
            expected.push_back(op.text);
            if (face.fonts[s])
                standardFonts.insert(face.fonts[s]);
            ++row;
        }
    }
    ASSERT_GE(acrossBands, 5);
    for (const char* document : {"Faces", "Report.pdf"}) {
        SCOPED_TRACE(document);
        const std::string pdf = PrintPdf(texttest::Job(document, {drawing}));
        EXPECT_EQ(texttest::TextLines(pdf), expected);
        // Each standard font once, a non-embedded Type 1 font in WinAnsi.
        std::set<std::string> listed;
        for (const texttest::FontRow& font : texttest::Fonts(pdf)) {
            EXPECT_TRUE(listed.insert(font.name).second) << font.name << " listed twice";
            const std::string row =
                font.type + " " + font.encoding + " " + font.embedded + " " + font.subset + " " + font.unicode;
            if (row == "CID TrueType Identity-H yes yes yes")
                continue;  // an embedded face
            EXPECT_EQ(row, "Type 1 WinAnsi no no no") << font.name;
        }
        for (const std::string& name : standardFonts)
            EXPECT_EQ(listed.count(name), 1u) << name;
    }
}

// Runs turned by their escapement, each on a page of its own (pdftotext
// sorts turned text by its angle), some long enough to reach across
// several bands: pdftotext -raw gives each once. Turned off the axes it
// spaces letters apart as it likes, so spaces are not compared.
TEST_F(TextReadback, TurnedRunsOnceEach)
{
    pdftest::ExpectReadersPresent();
    struct Turned {
        const char* face;
        int escapement;
        double x, y;
        const char* text;
    };
    const Turned turned[] = {
        {"Arial", 900, 60, 700, "Upward through four bands: ( ) \\ é ß ÿ € „ … ‰"},
        {"Times New Roman", 2700, 540, 120, "Downward through four bands: Œ ‘ ’ “ ” – — ™ Ÿ"},
        {"Courier", 1800, 500, 400, "Upside down ( ) \\"},
        {"Helvetica", 300, 150, 620, "Turned by thirty degrees, café"},
        {"Nonesuch Grotesk", -450, 150, 180, "Down the slope, Straße"},
    };
    std::vector<std::vector<std::string>> pages;
    for (const Turned& t : turned) {
        TextOp op;
        op.face = t.face;
        op.escapement = t.escapement;
        op.x = t.x;
        op.y = t.y;
        op.size = 14;
        op.text = t.text;
        pages.push_back({texttest::ToJson(op)});
    }
    for (const char* document : {"Turned", "Report.pdf"}) {
        SCOPED_TRACE(document);
        const std::string pdf = PrintPdf(texttest::Job(document, pages));
        for (size_t p = 0; p < pages.size(); ++p) {
            std::string shown;
            for (const std::string& line : texttest::TextLines(pdf, true, static_cast<int>(p + 1), static_cast<int>(p + 1)))
                shown += line;
            EXPECT_EQ(texttest::WithoutSpaces(shown), texttest::WithoutSpaces(turned[p].text)) << turned[p].escapement;
        }
    }
}

// Characters WinAnsi cannot encode: each is one "?" in the standard font,
// and the rest of its run is kept. (Embedded fonts will show them.)
// Characters outside WinAnsi come back from the embedded faces; what no
// face has (中 in Liberation Mono) is drawn as outlines and gives no text,
// parting the run where it stood. A pair beyond the BMP is two missing
// glyphs of the face, read back as its character, joined to what follows.
// Nothing else is lost.
TEST_F(TextReadback, CharactersOutsideWinAnsiComeBackFromTheEmbeddedFaces)
{
    pdftest::ExpectReadersPresent();
    struct Row {
        const char* face;
        const char* text;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        {"Arial", "arrow → kept", {"arrow → kept"}},
        {"Times New Roman", "Cyrillic Ж kept", {"Cyrillic Ж kept"}},
        {"Courier", "Han 中 kept", {"Han", "kept"}},
        {"Nonesuch Grotesk", "beyond the BMP 😀 kept", {"beyond the BMP 😀 kept"}},
        {"Arial", "→Ж中😀 at the start, é€ after", {"→Ж 😀 at the start, é€ after"}},
    };
    std::vector<std::string> drawing, expected;
    int row = 0;
    for (const Row& r : rows) {
        TextOp op;
        op.face = r.face;
        op.y = kFirstRow + 2 * kRowStep * row++;
        op.text = r.text;
        drawing.push_back(texttest::ToJson(op));
        expected.insert(expected.end(), r.shown.begin(), r.shown.end());
    }
    for (const char* document : {"Others", "Report.pdf"}) {
        SCOPED_TRACE(document);
        const std::string pdf = PrintPdf(texttest::Job(document, {drawing}));
        EXPECT_EQ(texttest::TextLines(pdf), expected);
        for (const texttest::FontRow& font : texttest::Fonts(pdf)) {
            const std::string kind = font.type + " " + font.embedded;
            EXPECT_TRUE(kind == "Type 1 no" || kind == "CID TrueType yes") << font.name << ": " << kind;
        }
    }
}

}  // namespace
