// The job format's text operation: what its reader refuses, with the page
// and operation named, and what a well-formed run becomes in the page
// program.
#include <gtest/gtest.h>

#include <string>

#include "host/print/PrintJobReader.h"

namespace {

// Builds a job whose first page is empty and whose second holds a fill-rect before the given op,
// so the op sits at page 2, drawing 2; it returns the reader's error, or an empty string when the
// job parses.
std::string TextOpError(const std::string& op)
{
    PrintJob job;
    std::string error;
    const std::string text = "{\"pages\": [{}, {\"drawing\": [{\"op\": \"fill-rect\", \"x\": 0, \"y\": 0, \"width\": 1, "
                             "\"height\": 1, \"colour\": \"#000000\"}, " +
                             op + "]}]}";
    return ParsePrintJob(text, "job.json", &job, &error) ? "" : error;
}

// A text operation with the given fields after its text and place.
std::string Text(const std::string& fields) { return R"({"op": "text", "x": 10, "y": 20, )" + fields + "}"; }

// A valid font object, so each refused case differs from a good run in the one field it tests.
const char* const kFont = R"("font": {"face": "Arial", "size": 12})";

// Each bad run must yield an error that starts with the file, page and drawing position and names
// the operation, and that holds the case's phrase somewhere after it.
TEST(PrintTextOps, WrongRunsAreRefusedNamingPageAndOperation)
{
    // The size cases after the first check only the shared start of the message, since the first
    // already pins its whole text.
    const struct {
        std::string op;
        const char* says;
    } cases[] = {
        {Text(R"("text": "Hi", "font": {"face": "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", "size": 12}, "colour": "#000000")"),
         "\"font\": \"face\" must be at most 31 characters"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 0}, "colour": "#000000")"),
         "\"font\": \"size\" must be a number of points above 0 and at most 1000"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": -3}, "colour": "#000000")"), "\"size\" must be"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 1001}, "colour": "#000000")"), "\"size\" must be"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": "12"}, "colour": "#000000")"), "\"size\" must be"},
        {Text(R"("text": "Hi", "font": {"face": "Arial"}, "colour": "#000000")"), "\"size\" must be"},
        {Text(R"("text": "two\nlines", )" + std::string(kFont) + R"(, "colour": "#000000")"),
         "\"text\" must be one line without control characters"},
        {Text(R"("text": "tab\there", )" + std::string(kFont) + R"(, "colour": "#000000")"),
         "\"text\" must be one line without control characters"},
        {Text(R"("text": "del\u007f", )" + std::string(kFont) + R"(, "colour": "#000000")"),
         "\"text\" must be one line without control characters"},
        {Text(R"("text": "c1\u0085", )" + std::string(kFont) + R"(, "colour": "#000000")"),
         "\"text\" must be one line without control characters"},
        {Text(R"("text": "Hi", "font": {"face": "Ari\u0001al", "size": 12}, "colour": "#000000")"),
         "\"face\" must not hold a control character"},
        {Text(R"("text": "", )" + std::string(kFont) + R"(, "colour": "#000000")"),
         "\"text\" must hold 1 to 10000 characters"},
        {Text(R"("text": 5, )" + std::string(kFont) + R"(, "colour": "#000000")"), "\"text\" must be a text"},
        {Text(R"("text": "Hi", "colour": "#000000")"), "\"font\" must be an object"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 12, "bold": true}, "colour": "#000000")"),
         "\"font\": unknown field \"bold\""},
        {Text(R"("text": "Hi", "font": {"face": 3, "size": 12}, "colour": "#000000")"), "\"face\" must be a text"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 12, "weight": 1001}, "colour": "#000000")"),
         "\"weight\" must be a whole number from 1 to 1000"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 12, "weight": 400.5}, "colour": "#000000")"),
         "\"weight\" must be a whole number"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 12, "escapement": 3601}, "colour": "#000000")"),
         "\"escapement\" must be a whole number from -3600 to 3600"},
        {Text(R"("text": "Hi", "font": {"face": "Arial", "size": 12, "italic": 1}, "colour": "#000000")"),
         "\"italic\" must be true or false"},
        {Text(R"("text": "Hi", )" + std::string(kFont)), "\"colour\" must be a colour"},
        {Text(R"("text": "Hi", )" + std::string(kFont) + R"(, "colour": "#000000", "background": "red")"),
         "\"background\" must be a colour"},
        {Text(R"("text": "Hi", )" + std::string(kFont) + R"(, "colour": "#000000", "opaque-rect": [0, 0, 5, 5])"),
         "an \"opaque-rect\" needs a \"background\""},
        {Text(R"("text": "Hi", )" + std::string(kFont) +
              R"(, "colour": "#000000", "background": "#FFFFFF", "opaque-rect": [0, 0, -5, 5])"),
         "\"opaque-rect\" must be [x, y, width, height]"},
        {Text(R"("text": "Hi", )" + std::string(kFont) + R"(, "colour": "#000000", "glyph-index": "yes")"),
         "\"glyph-index\" must be true or false"},
        {Text(R"("text": "Hi", )" + std::string(kFont) + R"(, "colour": "#000000", "clip": {"rects": [[0, 0]]})"),
         "every rectangle must be [x, y, width, height]"},
        {Text(R"("text": "Hi", )" + std::string(kFont) + R"(, "colour": "#000000", "size": 3)"),
         "unknown field \"size\""},
        {R"({"op": "text", "text": "Hi", "y": 1, )" + std::string(kFont) + R"(, "colour": "#000000"})",
         "\"x\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const std::string error = TextOpError(c.op);
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(error.rfind("job.json: page 2, drawing 2 (text): ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Parses two text runs and checks each field the reader writes into the first page's program.
TEST(PrintTextOps, ARunBecomesItsTextOutCall)
{
    PrintJob job;
    std::string error;
    // The second run is the smallest accepted: a face at the 31-character limit, a tiny size and
    // none of the optional fields.
    const std::string text = R"({"pages": [{"drawing": [
        {"op": "text", "text": "Grüße €", "x": 10.5, "y": 20,
         "font": {"face": "Times New Roman", "size": 12.1, "weight": 700, "italic": true, "underline": true,
                  "escapement": 900},
         "colour": "#102030", "background": "#FFEEDD", "opaque-rect": [1, 2, 3, 4], "glyph-index": true,
         "clip": {"rects": [[0, 0, 100, 100]]}},
        {"op": "text", "text": "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", "x": 0, "y": 0,
         "font": {"face": "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", "size": 0.01}, "colour": "#000000"}]}]})";
    ASSERT_TRUE(ParsePrintJob(text, "job.json", &job, &error)) << error;
    ASSERT_EQ(job.pages[0].program.GetOps().size(), 2u);
    const UnidrvDrawOp& op = job.pages[0].program.GetOps()[0];
    EXPECT_EQ(op.kind, UnidrvDrawKind::Text);
    EXPECT_EQ(op.text.text, u"Grüße €");
    // Points to device units, four a point.
    EXPECT_EQ(op.text.origin.x, 42);
    EXPECT_EQ(op.text.origin.y, 80);
    EXPECT_EQ(std::u16string(op.text.font.lfFaceName), u"Times New Roman");
    // The size is 12.1 points, and 12.1 × 4 = 48.4 rounds to 48. The value is negative because, in
    // LOGFONT, a negative height asks for the character height rather than the cell height.
    EXPECT_EQ(op.text.font.lfHeight, -48) << "the em in device units, rounded";
    EXPECT_EQ(op.text.font.lfWeight, 700);
    EXPECT_EQ(op.text.font.lfItalic, 1);
    EXPECT_EQ(op.text.font.lfUnderline, 1);
    EXPECT_EQ(op.text.font.lfStrikeOut, 0);
    EXPECT_EQ(op.text.font.lfEscapement, 900);
    // The job gives only an escapement, and the orientation takes the same 900.
    EXPECT_EQ(op.text.font.lfOrientation, 900);
    // "#102030" becomes 0x302010, with red in the low byte as in a COLORREF.
    EXPECT_EQ(op.brush.colour, 0x302010u);
    EXPECT_TRUE(op.text.opaque);
    // "#FFEEDD" becomes 0xDDEEFF in the same byte order.
    EXPECT_EQ(op.text.background, 0xDDEEFFu);
    EXPECT_TRUE(op.text.hasOpaqueRect);
    // The opaque-rect [1, 2, 3, 4] is x, y, width, height: left is 1 × 4 = 4 and bottom is (2 + 4)
    // × 4 = 24.
    EXPECT_EQ(op.text.opaqueRect.left, 4);
    EXPECT_EQ(op.text.opaqueRect.bottom, 24);
    EXPECT_TRUE(op.text.glyphIndex);
    EXPECT_EQ(op.clip.kind, UnidrvClipKind::Rects);

    // A face of 31 characters fits; a tiny size still asks for one unit.
    const UnidrvDrawOp& small = job.pages[0].program.GetOps()[1];
    EXPECT_EQ(std::u16string(small.text.font.lfFaceName), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    // A size of 0.01 points is 0.04 units, which rounds to 0, yet the height is held at one unit.
    EXPECT_EQ(small.text.font.lfHeight, -1);
    // With no weight given, the font takes 400.
    EXPECT_EQ(small.text.font.lfWeight, 400);
    // With no background the run is not opaque, and with no clip member the clip kind is None.
    EXPECT_FALSE(small.text.opaque);
    EXPECT_FALSE(small.text.glyphIndex);
    EXPECT_EQ(small.clip.kind, UnidrvClipKind::None);
}

// The face limit counts UTF-16 units, as LOGFONTW's face name holds them, rather than UTF-8 bytes.
TEST(PrintTextOps, AFaceCountsUtf16UnitsNotBytes)
{
    // 31 characters of two bytes each in UTF-8 fit LOGFONTW's face name.
    std::string face;
    // Each "é" is two bytes in UTF-8 but one UTF-16 unit, so 31 of them are 62 bytes and still
    // fit.
    for (int i = 0; i < 31; ++i)
        face += "é";
    EXPECT_EQ(TextOpError(Text(R"("text": "Hi", "font": {"face": ")" + face + R"(", "size": 12}, "colour": "#000000")")),
              "");
    // A 32nd "é" goes past the 31-unit limit and is refused with the same message as the ASCII
    // case.
    EXPECT_NE(TextOpError(Text(R"("text": "Hi", "font": {"face": ")" + face + R"(é", "size": 12}, "colour": "#000000")"))
                  .find("at most 31 characters"),
              std::string::npos);
}

}  // namespace
