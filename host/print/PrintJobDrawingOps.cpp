/*
 * Turns the JSON of a job's fill, stroke, stroke-and-fill and line operations into UnidrvDrawOp
 * entries added to a page program. Each public reader first checks the operation's field names,
 * then reads path, colours, pen, fill mode, alpha, mix and clip, stopping at the first failure
 * with *error set, and adds the op only when all succeed. Path coordinates become FIX values
 * through PointsToFix, while line ends and clip rectangles go through PrintPointsToDevice. Clip
 * rectangles are refused when any two overlap, found by a sweep.
 */
#include "host/print/PrintJobDrawingOps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "host/print/PrintJobOps.h"

using nlohmann::json;
using winplat::engine::PathBuilder;

namespace {

// Coordinates beyond a million points (350 metres) are held there, so that
// FIX values (1/64 point) stay within 32 bits.
constexpr double kLargestPoints = 1e6;

// Clamps, then rounds to the nearest 1/64 point: 1.5 points gives 96, and 2e6 points is held at
// 1e6, giving 64000000.
FIX PointsToFix(double points)
{
    const double held = std::max(-kLargestPoints, std::min(kLargestPoints, points));
    return static_cast<FIX>(std::llround(held * 64));
}

// Sets the message and answers false, so a reader can end with return Fail(...).
bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// The numbers of a segment after its name, as many as wanted.
bool ReadNumbers(const json& segment, size_t wanted, double* numbers)
{
    // The name counts as one element, so ["line", 1, 2] with wanted 2 has size 3; extra or missing
    // numbers fail.
    if (segment.size() != wanted + 1)
        return false;
    for (size_t i = 0; i < wanted; ++i) {
        const json& value = segment[i + 1];
        // Non-finite values are refused, so PointsToFix never rounds an infinity or NaN.
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            return false;
        numbers[i] = value.get<double>();
    }
    return true;
}

// "path": segments ["move", x, y], ["line", x, y], ["curve", x1, y1, x2, y2,
// x3, y3], ["close"] and ["rect", x, y, width, height], in points.
bool ReadPath(const json& op, const char* key, PathBuilder* path, std::string* error)
{
    auto field = op.find(key);
    // The message names the key, so a clip's path is told apart from the op's own.
    if (field == op.end() || !field->is_array() || field->empty())
        return Fail(error, std::string("\"") + key + "\" must be a list of segments");
    for (size_t i = 0; i < field->size(); ++i) {
        const json& segment = (*field)[i];
        const std::string where = std::string("segment ") + std::to_string(i + 1) + " of \"" + key + "\"";
        if (!segment.is_array() || segment.empty() || !segment[0].is_string())
            return Fail(error, where + " must be a list that begins with its name");
        const std::string name = ReadPrintName(segment[0]);
        double n[6];
        // A known name with the wrong count of numbers falls through to the last else, whose
        // message lists every accepted form.
        if (name == "move" && ReadNumbers(segment, 2, n)) {
            path->MoveTo(POINTFIX{PointsToFix(n[0]), PointsToFix(n[1])});
        } else if (name == "line" && ReadNumbers(segment, 2, n)) {
            path->LineTo(POINTFIX{PointsToFix(n[0]), PointsToFix(n[1])});
        } else if (name == "curve" && ReadNumbers(segment, 6, n)) {
            path->BezierTo(POINTFIX{PointsToFix(n[0]), PointsToFix(n[1])},
                           POINTFIX{PointsToFix(n[2]), PointsToFix(n[3])},
                           POINTFIX{PointsToFix(n[4]), PointsToFix(n[5])});
        } else if (name == "close" && segment.size() == 1) {
            path->CloseFigure();
        } else if (name == "rect" && ReadNumbers(segment, 4, n)) {
            // Zero width or height is allowed; negative sizes are refused before any point is
            // added.
            if (n[2] < 0 || n[3] < 0)
                return Fail(error, where + ": a rectangle's width and height must not be negative");
            // A rect adds its own closed figure through (x, y), (x + width, y), (x + width, y +
            // height) and (x, y + height).
            path->MoveTo(POINTFIX{PointsToFix(n[0]), PointsToFix(n[1])});
            path->LineTo(POINTFIX{PointsToFix(n[0] + n[2]), PointsToFix(n[1])});
            path->LineTo(POINTFIX{PointsToFix(n[0] + n[2]), PointsToFix(n[1] + n[3])});
            path->LineTo(POINTFIX{PointsToFix(n[0]), PointsToFix(n[1] + n[3])});
            path->CloseFigure();
        } else {
            return Fail(error, where + " must be [\"move\", x, y], [\"line\", x, y], "
                                       "[\"curve\", x1, y1, x2, y2, x3, y3], [\"close\"] or "
                                       "[\"rect\", x, y, width, height]");
        }
        // The builder's failed state is checked after every segment, so the message names the
        // first segment at which it shows.
        if (path->Failed())
            return Fail(error, where + " comes before the path's first \"move\"");
    }
    return true;
}

// Whether two of rects share an area; *first and *second are their numbers
// from 1, in the list's order. A sweep from left to right keeps the
// rectangles it is within ordered by top: while none of them overlap, their
// spans down the page are apart, so a new one can only overlap the one just
// above or below it. Rectangles that only touch do not overlap.
bool FindOverlap(const std::vector<RECTL>& rects, size_t* first, size_t* second)
{
    // x is a left or right side; opens marks a left side.
    struct Edge {
        LONG x;
        bool opens;
        size_t index;
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < rects.size(); ++i) {
        // Empty rectangles cover no area and take no part in the sweep.
        if (rects[i].left < rects[i].right && rects[i].top < rects[i].bottom) {
            edges.push_back(Edge{rects[i].left, true, i});
            edges.push_back(Edge{rects[i].right, false, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        // At equal x, closing edges sort before opening ones, so rectangles that only touch side
        // to side never share the set; ties of the same kind fall back to index so the order is
        // fixed.
        return a.x != b.x ? a.x < b.x : (a.opens != b.opens ? !a.opens : a.index < b.index);
    });
    // Rectangles the sweep is within, ordered by top and then by index.
    std::set<std::pair<LONG, size_t>> within;  // (top, index)
    for (const Edge& edge : edges) {
        const RECTL& r = rects[edge.index];
        if (!edge.opens) {
            // Removed by the same (top, index) key it was inserted with.
            within.erase({r.top, edge.index});
            continue;
        }
        // below is the first held rectangle whose top is at or below r.top.
        auto below = within.lower_bound({r.top, 0});
        size_t other = rects.size();
        // It overlaps when it starts above r.bottom; otherwise the one before it overlaps when its
        // bottom passes r.top. E.g. (0,0,10,10) and (5,5,15,15): at x 5 nothing held has top at
        // least 5, and the first's bottom 10 exceeds top 5, so rectangles 1 and 2 are reported.
        if (below != within.end() && rects[below->second].top < r.bottom)
            other = below->second;
        else if (below != within.begin() && rects[std::prev(below)->second].bottom > r.top)
            other = std::prev(below)->second;
        // rects.size() stands for none found.
        if (other != rects.size()) {
            *first = std::min(other, edge.index) + 1;
            *second = std::max(other, edge.index) + 1;
            return true;
        }
        // Inserted only once found clear, so the set never holds two overlapping rectangles.
        within.insert({r.top, edge.index});
    }
    return false;
}

// "mix": the foreground raster operation, "copy-pen" when absent.
bool ReadMix(const json& op, MIX* mix, std::string* error)
{
    static const struct {
        const char* name;
        ULONG code;
    } kMixes[] = {{"copy-pen", R2_COPYPEN}, {"not-copy-pen", R2_NOTCOPYPEN}, {"xor-pen", R2_XORPEN},
                  {"nop", R2_NOP},          {"black", R2_BLACK},            {"white", R2_WHITE}};
    auto field = op.find("mix");
    if (field == op.end()) {
        *mix = R2_COPYPEN | (R2_COPYPEN << 8);
        return true;
    }
    for (const auto& m : kMixes) {
        // A name not in the table ends with the error below.
        if (ReadPrintName(*field) == m.name) {
            // The background mix is the same: paths have no background.
            *mix = m.code | (m.code << 8);
            return true;
        }
    }
    return Fail(error, "\"mix\" must be \"copy-pen\", \"not-copy-pen\", \"xor-pen\", \"nop\", \"black\" or \"white\"");
}

// "alpha": the opacity from 0 to 1, 1 when absent; into a brush.
bool ReadAlpha(const json& op, const char* key, UnidrvBrush* brush, std::string* error)
{
    // Absent alpha leaves the brush's opacity as it is.
    if (op.find(key) == op.end())
        return true;
    double alpha = 0;
    if (!ReadPrintNumber(op, key, &alpha, error))
        return false;
    // The range is open at 0 and closed at 1; e.g. 0.5 gives lround(127.5) = 128, and 0.001 gives
    // 0, raised to 1.
    if (alpha <= 0 || alpha > 1)
        return Fail(error, std::string("\"") + key + "\" must be above 0 and at most 1");
    // Every opacity above 0 draws something.
    brush->opacity = static_cast<BYTE>(std::max(1L, std::lround(alpha * 255)));
    return true;
}

bool ReadFillMode(const json& op, FLONG* mode, std::string* error)
{
    // Alternate is the default when the field is absent.
    auto field = op.find("fill-mode");
    if (field == op.end()) {
        *mode = FP_ALTERNATEMODE;
        return true;
    }
    if (ReadPrintName(*field) == "alternate") {
        *mode = FP_ALTERNATEMODE;
        return true;
    }
    if (ReadPrintName(*field) == "winding") {
        *mode = FP_WINDINGMODE;
        return true;
    }
    return Fail(error, "\"fill-mode\" must be \"alternate\" or \"winding\"");
}

// "pen": {"width" (points; 0 or absent: a cosmetic pen one pixel wide),
// "cap", "join", "miter-limit", "dash" (lengths in points), "start-gap"}.
bool ReadPen(const json& op, UnidrvPen* pen, std::string* error)
{
    // Without "pen" the op keeps UnidrvPen's defaults, not the round caps and joins set below.
    auto field = op.find("pen");
    if (field == op.end())
        return true;
    static const char* const kFields[] = {"width", "cap", "join", "miter-limit", "dash", "start-gap", nullptr};
    const json& p = *field;
    if (!p.is_object())
        return Fail(error, "\"pen\" must be an object");
    std::string inner;
    if (!CheckPrintFields(p, kFields, &inner))
        return Fail(error, "\"pen\": " + inner);
    // A pen's caps and joins are round unless it says otherwise, as GDI's.
    pen->endCap = ENDCAP_ROUND;
    pen->join = JOIN_ROUND;
    double width = 0;
    // An absent width stays 0, which makes a cosmetic pen.
    if (p.find("width") != p.end() && !ReadPrintNumber(p, "width", &width, &inner))
        return Fail(error, "\"pen\": " + inner);
    // The range is checked after reading, so a negative width is refused here.
    if (width < 0 || width > kLargestPoints)
        return Fail(error, "\"pen\": \"width\" must be from 0 to 1000000 points");
    pen->geometric = width > 0;
    // Stored as four times the points, e.g. 2 points gives 8.
    pen->width = static_cast<FLOATL>(width * 4);
    if (auto cap = p.find("cap"); cap != p.end()) {
        const std::string name = ReadPrintName(*cap);
        if (name == "round")
            pen->endCap = ENDCAP_ROUND;
        else if (name == "square")
            pen->endCap = ENDCAP_SQUARE;
        else if (name == "flat")
            pen->endCap = ENDCAP_BUTT;
        else
            return Fail(error, "\"pen\": \"cap\" must be \"round\", \"square\" or \"flat\"");
    }
    if (auto join = p.find("join"); join != p.end()) {
        const std::string name = ReadPrintName(*join);
        if (name == "round")
            pen->join = JOIN_ROUND;
        else if (name == "bevel")
            pen->join = JOIN_BEVEL;
        else if (name == "miter")
            pen->join = JOIN_MITER;
        else
            return Fail(error, "\"pen\": \"join\" must be \"round\", \"bevel\" or \"miter\"");
    }
    if (p.find("miter-limit") != p.end()) {
        double limit = 0;
        if (!ReadPrintNumber(p, "miter-limit", &limit, &inner))
            return Fail(error, "\"pen\": " + inner);
        if (limit < 1 || limit > 1e6)
            return Fail(error, "\"pen\": \"miter-limit\" must be from 1 to 1000000");
        pen->miterLimit = static_cast<FLOATL>(limit);
    }
    if (auto dash = p.find("dash"); dash != p.end()) {
        // Read only after the width, since a cosmetic pen takes no dash.
        if (!pen->geometric)
            return Fail(error, "\"pen\": a \"dash\" needs a \"width\"");
        if (!dash->is_array() || dash->size() < 2 || dash->size() > 16)
            return Fail(error, "\"pen\": \"dash\" must be a list of 2 to 16 lengths");
        for (const json& length : *dash) {
            // !(x > 0) also refuses NaN; each length is stored times four, like the width.
            if (!length.is_number() || !(length.get<double>() > 0) || length.get<double>() > kLargestPoints)
                return Fail(error, "\"pen\": every \"dash\" length must be above 0 and at most 1000000 points");
            FLOAT_LONG entry;
            entry.e = static_cast<FLOATL>(length.get<double>() * 4);
            pen->style.push_back(entry);
        }
    }
    if (auto gap = p.find("start-gap"); gap != p.end()) {
        if (!gap->is_boolean())
            return Fail(error, "\"pen\": \"start-gap\" must be true or false");
        // Anything but a boolean is refused rather than converted.
        pen->startGap = gap->get<bool>();
    }
    return true;
}

// "clip": {"rects": [[x, y, width, height], ...]} (rectangles that do not
// overlap) or {"path": segments} (inside by the winding rule).
bool ReadClip(const json& op, UnidrvClip* clip, std::string* error)
{
    auto field = op.find("clip");
    if (field == op.end())
        return true;
    const json& c = *field;
    // Exactly one key is allowed, so giving both "rects" and "path" is refused.
    if (!c.is_object() || c.size() != 1 || (c.find("rects") == c.end() && c.find("path") == c.end()))
        return Fail(error, "\"clip\" must be {\"rects\": [...]} or {\"path\": [...]}");
    // A path clip follows the same segment rules as the op's path, and its error is prefixed with
    // "clip".
    if (c.find("path") != c.end()) {
        clip->kind = UnidrvClipKind::Path;
        // Named as the clip's, not to be taken for the operation's own path.
        if (!ReadPath(c, "path", &clip->path, error))
            return Fail(error, "\"clip\": " + *error);
        return true;
    }
    const json& rects = c["rects"];
    if (!rects.is_array() || rects.empty())
        return Fail(error, "\"clip\": \"rects\" must be a list of [x, y, width, height]");
    clip->kind = UnidrvClipKind::Rects;
    for (const json& r : rects) {
        // Each rectangle is wrapped as ["rect", ...] so ReadNumbers checks its count and
        // finiteness; a non-list entry stays ["rect"] and fails.
        json segment = json::array({"rect"});
        if (r.is_array())
            segment.insert(segment.end(), r.begin(), r.end());
        double n[4];
        if (!ReadNumbers(segment, 4, n) || n[2] < 0 || n[3] < 0)
            return Fail(error, "\"clip\": every rectangle must be [x, y, width, height], not negative in size");
        // Right and bottom are x + width and y + height, each converted on its own; a rectangle of
        // zero size becomes empty and is skipped by FindOverlap.
        clip->rects.push_back(RECTL{PrintPointsToDevice(n[0]), PrintPointsToDevice(n[1]),
                                    PrintPointsToDevice(n[0] + n[2]), PrintPointsToDevice(n[1] + n[3])});
    }
    // A clip region's rectangles never overlap, as GDI hands them to a
    // driver: overlapping ones would be drawn through twice where a
    // renderer takes them one by one, and once where it takes their union.
    size_t first = 0, second = 0;
    if (FindOverlap(clip->rects, &first, &second))
        return Fail(error, "\"clip\": rectangles " + std::to_string(first) + " and " + std::to_string(second) +
                               " overlap: give rectangles that do not, or a \"path\"");
    return true;
}

// The fields every path operation shares.
bool ReadCommon(const json& op, UnidrvDrawOp* draw, std::string* error)
{
    // Mix is read before clip, so a bad mix is the one reported.
    return ReadMix(op, &draw->mix, error) && ReadClip(op, &draw->clip, error);
}

}  // namespace

// Forms of the clip and mix readers callable from outside this file.
bool ReadPrintClip(const json& op, UnidrvClip* clip, std::string* error) { return ReadClip(op, clip, error); }

bool ReadPrintMix(const json& op, MIX* mix, std::string* error) { return ReadMix(op, mix, error); }

bool ReadPrintFillPath(const json& op, UnidrvPageProgram* program, std::string* error)
{
    // Fields not in this list make CheckPrintFields fail before anything is read.
    static const char* const kFields[] = {"path", "colour", "fill-mode", "alpha", "mix", "clip", nullptr};
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::FillPath;
    // The chain stops at the first failing reader, so *error names one problem and the program is
    // left untouched.
    if (!CheckPrintFields(op, kFields, error) || !ReadPath(op, "path", &draw.path, error) ||
        !ReadPrintColour(op, "colour", &draw.brush.colour, error) || !ReadFillMode(op, &draw.fillMode, error) ||
        !ReadAlpha(op, "alpha", &draw.brush, error) || !ReadCommon(op, &draw, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintStrokePath(const json& op, UnidrvPageProgram* program, std::string* error)
{
    static const char* const kFields[] = {"path", "colour", "pen", "alpha", "mix", "clip", nullptr};
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::StrokePath;
    // Colour and alpha go to the stroke brush here, not the fill brush.
    if (!CheckPrintFields(op, kFields, error) || !ReadPath(op, "path", &draw.path, error) ||
        !ReadPrintColour(op, "colour", &draw.strokeBrush.colour, error) || !ReadPen(op, &draw.pen, error) ||
        !ReadAlpha(op, "alpha", &draw.strokeBrush, error) || !ReadCommon(op, &draw, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintStrokeAndFillPath(const json& op, UnidrvPageProgram* program, std::string* error)
{
    static const char* const kFields[] = {"path",  "colour", "stroke-colour", "pen", "fill-mode",
                                          "alpha", "mix",    "clip",          nullptr};
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::StrokeAndFillPath;
    if (!CheckPrintFields(op, kFields, error) || !ReadPath(op, "path", &draw.path, error) ||
        !ReadPrintColour(op, "colour", &draw.brush.colour, error) ||
        !ReadPrintColour(op, "stroke-colour", &draw.strokeBrush.colour, error) || !ReadPen(op, &draw.pen, error) ||
        !ReadFillMode(op, &draw.fillMode, error) || !ReadAlpha(op, "alpha", &draw.brush, error) ||
        !ReadCommon(op, &draw, error))
        return false;
    // Alpha is read only into the fill brush, so the stroke is given the same opacity.
    draw.strokeBrush.opacity = draw.brush.opacity;
    program->Add(draw);
    return true;
}

bool ReadPrintLine(const json& op, UnidrvPageProgram* program, std::string* error)
{
    static const char* const kFields[] = {"from", "to", "colour", "mix", "clip", nullptr};
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::Line;
    if (!CheckPrintFields(op, kFields, error))
        return false;
    double ends[4];
    // Each end is wrapped as [key, x, y] so ReadNumbers checks it; "from" fills ends[0..1] and
    // "to" fills ends[2..3].
    for (int i = 0; i < 2; ++i) {
        const char* key = i == 0 ? "from" : "to";
        auto field = op.find(key);
        json segment = json::array({key});
        if (field != op.end() && field->is_array())
            segment.insert(segment.end(), field->begin(), field->end());
        if (!ReadNumbers(segment, 2, ends + 2 * i))
            return Fail(error, std::string("\"") + key + "\" must be [x, y]");
    }
    // A line's colour is its stroke colour; it takes no pen, alpha or fill mode.
    if (!ReadPrintColour(op, "colour", &draw.strokeBrush.colour, error) || !ReadCommon(op, &draw, error))
        return false;
    // Line ends go to device units directly, not through FIX.
    draw.from = POINTL{PrintPointsToDevice(ends[0]), PrintPointsToDevice(ends[1])};
    draw.to = POINTL{PrintPointsToDevice(ends[2]), PrintPointsToDevice(ends[3])};
    program->Add(draw);
    return true;
}
