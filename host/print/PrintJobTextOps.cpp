/*
 * Reads a "text" drawing operation of a job into a Text draw operation added to a page program.
 * ReadPrintText checks the operation's fields, turns the run into UTF-16 and refuses it when
 * empty, too long or holding control characters, then reads its position, font, colour, optional
 * background with its opaque rectangle, glyph-index and clip. ReadFont builds a LOGFONTW from the
 * nested "font" object, using ReadWhole and ReadFlag for its optional numbers and flags, and
 * ReadRect turns a rectangle in points into device corners. The readers here report a fault
 * through Fail, and the operation joins the program only once every field has passed.
 */
#include "host/print/PrintJobTextOps.h"

#include <algorithm>
#include <cmath>

#include "host/print/PrintJobDrawingOps.h"
#include "host/print/PrintJobOps.h"
#include "host/print/PrintSettings.h"
#include "winplat/gdi_font.h"

using nlohmann::json;

namespace {

// LOGFONTW's face name holds 31 characters and its terminator.
constexpr size_t kLongestFace = 31;
// A run longer than any line of a page is refused rather than laid out.
constexpr size_t kLongestText = 10000;
// Font sizes in points: at least a device pixel's em, at most a poster's.
constexpr double kLargestSize = 1000;
// Escapements in tenths of a degree, as LOGFONTW holds them.
constexpr double kLargestEscapement = 3600;
// What a logical font has unless the job says otherwise.
constexpr LONG kNormalWeight = FW_NORMAL;
constexpr BYTE kDefaultCharSet = DEFAULT_CHARSET;

bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// C0 and C1 control characters and DEL: a run is one line of printable text.
bool HasControl(const std::u16string& text)
{
    for (char16_t c : text) {
        // Tab, newline and carriage return are below 0x20, so a run holding any of them is
        // refused.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return true;
    }
    return false;
}

bool ReadFlag(const json& object, const char* key, bool* value, const std::string& where, std::string* error)
{
    auto field = object.find(key);
    if (field == object.end())
        return true;
    if (!field->is_boolean())
        return Fail(error, where + "\"" + key + "\" must be true or false");
    *value = field->get<bool>();
    return true;
}

// A whole number within limits, into *value.
bool ReadWhole(const json& object, const char* key, double low, double high, LONG* value, const std::string& where,
               std::string* error)
{
    auto field = object.find(key);
    if (field == object.end())
        return true;
    // A value that is not a number becomes NaN, which fails both comparisons, so one test refuses
    // a wrong type and a number out of range alike; the floor test refuses fractions, so a weight
    // of 400.5 or 0 is refused and 700 is taken.
    const double number = field->is_number() ? field->get<double>() : NAN;
    if (!(number >= low && number <= high) || std::floor(number) != number)
        return Fail(error, where + "\"" + key + "\" must be a whole number from " +
                               std::to_string(static_cast<LONG>(low)) + " to " + std::to_string(static_cast<LONG>(high)));
    *value = static_cast<LONG>(number);
    return true;
}

// "font": {"face", "size" (points), "weight", "italic", "underline",
// "escapement" (tenths of a degree, counter-clockwise)}.
bool ReadFont(const json& op, LOGFONTW* font, std::string* error)
{
    static const char* const kFields[] = {"face", "size", "weight", "italic", "underline", "escapement", nullptr};
    const std::string where = "\"font\": ";
    auto field = op.find("font");
    if (field == op.end() || !field->is_object())
        return Fail(error, "\"font\" must be an object with \"face\" and \"size\"");
    const json& f = *field;
    std::string inner;
    if (!CheckPrintFields(f, kFields, &inner))
        return Fail(error, where + inner);
    *font = LOGFONTW{};
    // The key is indexed only once find has shown it, since indexing a const json with a missing
    // key is not allowed.
    const std::string* face = f.find("face") != f.end() ? f["face"].get_ptr<const std::string*>() : nullptr;
    if (!face)
        return Fail(error, where + "\"face\" must be a text");
    const std::u16string name = PrintUtf16(*face);
    // The count is of UTF-16 units, so a character outside the Basic Multilingual Plane counts as
    // two.
    if (name.size() > kLongestFace)
        return Fail(error, where + "\"face\" must be at most 31 characters");
    if (HasControl(name))
        return Fail(error, where + "\"face\" must not hold a control character");
    // No terminator is copied: the face name array was zeroed by the LOGFONTW{} above, and at most
    // 31 units fill it.
    name.copy(font->lfFaceName, name.size());
    auto size = f.find("size");
    const double points = size != f.end() && size->is_number() ? size->get<double>() : NAN;
    if (!(points > 0 && points <= kLargestSize))
        return Fail(error, where + "\"size\" must be a number of points above 0 and at most 1000");
    // A negative height asks for the em (the character height) in device
    // units, as an application does for a size in points; never below one.
    font->lfHeight = -static_cast<LONG>(std::max(1L, std::lround(points * 4)));
    LONG weight = kNormalWeight;
    LONG escapement = 0;
    bool italic = false, underline = false;
    // The reads run in this order and stop at the first fault, whose message is the one left in
    // *error.
    if (!ReadWhole(f, "weight", 1, 1000, &weight, where, error) ||
        !ReadWhole(f, "escapement", -kLargestEscapement, kLargestEscapement, &escapement, where, error) ||
        !ReadFlag(f, "italic", &italic, where, error) || !ReadFlag(f, "underline", &underline, where, error))
        return false;
    font->lfWeight = weight;
    font->lfEscapement = escapement;
    // A TrueType font's characters turn with the run.
    font->lfOrientation = escapement;
    font->lfItalic = italic ? 1 : 0;
    font->lfUnderline = underline ? 1 : 0;
    font->lfCharSet = kDefaultCharSet;
    return true;
}

bool ReadRect(const json& op, const char* key, RECTL* rect, std::string* error)
{
    auto field = op.find(key);
    // Its only caller here checks first that the key is present.
    bool valid = field->is_array() && field->size() == 4;
    double n[4] = {0, 0, 0, 0};
    for (size_t i = 0; valid && i < 4; ++i) {
        valid = (*field)[i].is_number() && std::isfinite((*field)[i].get<double>());
        if (valid)
            n[i] = (*field)[i].get<double>();
    }
    // A zero width or height is taken, giving a rectangle whose opposite corners meet on that
    // axis.
    if (!valid || n[2] < 0 || n[3] < 0)
        return Fail(error, std::string("\"") + key + "\" must be [x, y, width, height], not negative in size");
    *rect = RECTL{PrintPointsToDevice(n[0]), PrintPointsToDevice(n[1]), PrintPointsToDevice(n[0] + n[2]),
                  PrintPointsToDevice(n[1] + n[3])};
    return true;
}

}  // namespace

bool ReadPrintText(const json& op, UnidrvPageProgram* program, std::string* error)
{
    static const char* const kFields[] = {"text",       "x",           "y",    "font",        "colour",
                                          "background", "opaque-rect", "clip", "glyph-index", nullptr};
    if (!CheckPrintFields(op, kFields, error))
        return false;
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::Text;
    UnidrvText& text = draw.text;
    const std::string* line = op.find("text") != op.end() ? op["text"].get_ptr<const std::string*>() : nullptr;
    if (!line)
        return Fail(error, "\"text\" must be a text");
    text.text = PrintUtf16(*line);
    if (text.text.empty() || text.text.size() > kLongestText)
        return Fail(error, "\"text\" must hold 1 to 10000 characters");
    if (HasControl(text.text))
        return Fail(error, "\"text\" must be one line without control characters");
    double x = 0, y = 0;
    if (!ReadPrintNumber(op, "x", &x, error) || !ReadPrintNumber(op, "y", &y, error) ||
        !ReadFont(op, &text.font, error) || !ReadPrintColour(op, "colour", &draw.brush.colour, error))
        return false;
    text.origin = POINTL{PrintPointsToDevice(x), PrintPointsToDevice(y)};
    // A "background" alone makes the text opaque; it is read before "opaque-rect" so that the
    // check below can see it.
    if (op.find("background") != op.end()) {
        if (!ReadPrintColour(op, "background", &text.background, error))
            return false;
        text.opaque = true;
    }
    if (op.find("opaque-rect") != op.end()) {
        if (!text.opaque)
            return Fail(error, "an \"opaque-rect\" needs a \"background\"");
        if (!ReadRect(op, "opaque-rect", &text.opaqueRect, error))
            return false;
        text.hasOpaqueRect = true;
    }
    // The where prefix is empty because "glyph-index" is a field of the operation itself, not of
    // "font".
    if (!ReadFlag(op, "glyph-index", &text.glyphIndex, "", error) || !ReadPrintClip(op, &draw.clip, error))
        return false;
    // Reached only when every field has passed, so an operation that fails adds nothing to the
    // program.
    program->Add(draw);
    return true;
}
