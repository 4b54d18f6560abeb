/*
 * Maps job-file operation names to their readers through one table, and supplies the field helpers
 * those readers share. FindPrintJobOp lower-cases a name with ReadPrintName and searches
 * kPrintJobOps in order, and ListPrintJobOps joins the same names for messages. ReadPrintFillRect
 * shows the reader pattern: CheckPrintFields, then one helper per field, then conversion with
 * PrintPointsToDevice, and only then a call on the program, so a bad field adds nothing.
 */
#include "host/print/PrintJobOps.h"

#include <cmath>
#include <cstring>

#include "host/print/PrintJobDrawingOps.h"
#include "host/print/PrintJobRasterOps.h"
#include "host/print/PrintJobTextOps.h"

std::string ReadPrintName(const nlohmann::json& value)
{
    // get_ptr gives null for a non-string value, so a number or null becomes "" and matches no
    // row; only ASCII letters are folded.
    const std::string* text = value.get_ptr<const std::string*>();
    std::string lower = text ? *text : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// "fill-rect": a solid rectangle {x, y, width, height} in a colour.
bool ReadPrintFillRect(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error)
{
    static const char* const kFields[] = {"x", "y", "width", "height", "colour", nullptr};
    double x = 0, y = 0, width = 0, height = 0;
    COLORREF colour = 0;
    if (!CheckPrintFields(op, kFields, error) || !ReadPrintNumber(op, "x", &x, error) ||
        !ReadPrintNumber(op, "y", &y, error) || !ReadPrintNumber(op, "width", &width, error) ||
        !ReadPrintNumber(op, "height", &height, error) || !ReadPrintColour(op, "colour", &colour, error))
        return false;
    // Checked after every field is read, so a missing or malformed field is reported first; a zero
    // size passes.
    if (width < 0 || height < 0) {
        *error = "\"width\" and \"height\" must not be negative";
        return false;
    }
    // Each edge is converted from its own point value, so it is rounded once: x 0.1 and width 0.1
    // give left round(0.4) = 0 and right round(0.8) = 1.
    RECTL rect{PrintPointsToDevice(x), PrintPointsToDevice(y), PrintPointsToDevice(x + width),
               PrintPointsToDevice(y + height)};
    program->AddFillRect(rect, colour);
    return true;
}

namespace {

// A row with a null read is served only through readWithFiles. Row order is the order
// ListPrintJobOps names them in.
const PrintJobOp kPrintJobOps[] = {
    {"fill-rect", ReadPrintFillRect, ReadPrintFillRectWithBrush},
    // Paths (PrintJobDrawingOps.cpp).
    {"fill-path", ReadPrintFillPath, ReadPrintFillPathWithBrush},
    {"stroke-path", ReadPrintStrokePath},
    {"stroke-and-fill-path", ReadPrintStrokeAndFillPath},
    {"line", ReadPrintLine},
    // Text (PrintJobTextOps.cpp).
    {"text", ReadPrintText},
    // Images, brushes and gradients (PrintJobRasterOps.cpp).
    {"copy-bits", nullptr, ReadPrintCopyBits},
    {"bit-blt", nullptr, ReadPrintBitBlt},
    {"stretch-blt", nullptr, ReadPrintStretchBlt},
    {"plg-blt", nullptr, ReadPrintPlgBlt},
    {"alpha-blend", nullptr, ReadPrintAlphaBlend},
    {"transparent-blt", nullptr, ReadPrintTransparentBlt},
    {"gradient-fill", nullptr, ReadPrintGradientFill},
    {"paint", nullptr, ReadPrintPaint},
};

// -1 marks a character that is not a hex digit, which ReadPrintColour rejects.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

const PrintJobOp* FindPrintJobOp(const std::string& name)
{
    // The name is matched in any letter case, so "Fill-Rect" finds the fill-rect row.
    const std::string lower = ReadPrintName(name);
    for (const PrintJobOp& op : kPrintJobOps) {
        if (lower == op.name)
            return &op;
    }
    return nullptr;
}

std::string ListPrintJobOps()
{
    std::string list;
    for (const PrintJobOp& op : kPrintJobOps) {
        if (!list.empty())
            list += ", ";
        list += op.name;
    }
    return list;
}

// Four device units per point (288 / 72): 1.3 points gives round(5.2) = 5. The bound of 2e9 units
// stays below the largest 32-bit LONG.
LONG PrintPointsToDevice(double points)
{
    // A coordinate far outside any paper is held at what a LONG holds.
    double units = std::round(points * 4);
    if (units > kPrintLargestPoints * 4)
        return static_cast<LONG>(kPrintLargestPoints * 4);
    if (units < -kPrintLargestPoints * 4)
        return -static_cast<LONG>(kPrintLargestPoints * 4);
    return static_cast<LONG>(units);
}

bool ReadPrintNumber(const nlohmann::json& op, const char* key, double* value, std::string* error)
{
    auto field = op.find(key);
    if (field == op.end() || !field->is_number() || !std::isfinite(field->get<double>())) {
        *error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    *value = field->get<double>();
    return true;
}

bool ReadPrintWholeNumber(const nlohmann::json& value, uint64_t largest, uint64_t* number)
{
    if (value.is_number_unsigned()) {
        *number = value.get<uint64_t>();
        return *number <= largest;
    }
    // Only a negative whole number is signed; -0 is 0.
    if (value.is_number_integer()) {
        *number = 0;
        return value.get<int64_t>() == 0;
    }
    if (!value.is_number_float())
        return false;
    const double n = value.get<double>();
    // The negated test also rejects NaN; 5.0 gives 5 and 5.5 is refused.
    if (!(n >= 0 && n <= double(largest)) || std::floor(n) != n)
        return false;
    *number = static_cast<uint64_t>(n);
    return true;
}

bool ReadPrintColour(const nlohmann::json& op, const char* key, COLORREF* colour, std::string* error)
{
    auto field = op.find(key);
    const std::string* text = field != op.end() ? field->get_ptr<const std::string*>() : nullptr;
    int digits[6];
    // Exactly seven characters with '#' first; hex digits may be upper or lower case.
    bool valid = text && text->size() == 7 && (*text)[0] == '#';
    for (int i = 0; valid && i < 6; ++i) {
        digits[i] = HexDigit((*text)[i + 1]);
        valid = digits[i] >= 0;
    }
    if (!valid) {
        *error = std::string("\"") + key + "\" must be a colour \"#RRGGBB\"";
        return false;
    }
    COLORREF red = static_cast<COLORREF>(digits[0] * 16 + digits[1]);
    COLORREF green = static_cast<COLORREF>(digits[2] * 16 + digits[3]);
    COLORREF blue = static_cast<COLORREF>(digits[4] * 16 + digits[5]);
    *colour = red | (green << 8) | (blue << 16);
    return true;
}

bool CheckPrintFields(const nlohmann::json& op, const char* const* known, std::string* error)
{
    for (auto it = op.begin(); it != op.end(); ++it) {
        // The first unknown key in the object's iteration order is the one reported.
        bool found = it.key() == "op";
        for (const char* const* name = known; !found && *name; ++name)
            found = it.key() == *name;
        if (!found) {
            *error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}
