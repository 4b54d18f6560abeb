/*
 * Turns the raster operations of a job page (image copies, blits, stretches, parallelograms, alpha
 * and transparent blends, gradients and paints) and their brushes from JSON into UnidrvDrawOp
 * entries appended to a UnidrvPageProgram. Each public reader first rejects unknown fields through
 * Known, then reads the image, the destination, the raster operation and the brush, and reads the
 * clip last. It adds exactly one op only when every step succeeded. On any failure it returns
 * false with the reason in *error, and nothing is added. Images come through context.images, keyed
 * by the path ReadImage builds, so a pattern or a blend can reread the same file.
 */
#include "host/print/PrintJobRasterOps.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/print/PrintImageCache.h"
#include "host/print/PrintJobDrawingOps.h"

using nlohmann::json;

namespace {

// The most vertices and mesh entries a gradient may hold.
constexpr size_t kLargestGradient = 10000;
// Gradient vertices beyond a million points (350 metres) are held there, as
// path points are: far outside any paper, and small enough that the areas a
// renderer works out from them stay well within 64 bits.
constexpr double kLargestVertexPoints = 1e6;

// Stores the message and returns false, so that a caller can write `return Fail(...)` in one step.
bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// Tests only for the key's presence: a key set to null still counts.
bool Has(const json& op, const char* key) { return op.find(key) != op.end(); }

// "image": a file beside the job; "source": [x, y, width, height] in its
// pixels, the whole image when absent.
bool ReadImage(const json& op, const PrintJobOpContext& context, UnidrvRaster* raster, std::string* error,
               std::string* file = nullptr)
{
    auto field = op.find("image");
    const std::string* name = field != op.end() ? field->get_ptr<const std::string*>() : nullptr;
    if (!name || name->empty() || name->find('\0') != std::string::npos)
        return Fail(error, "\"image\" must be the name of an image file");
    // A name that starts with '/' is taken as it stands; any other name is joined to
    // context.folder exactly as given.
    const std::string path = (*name)[0] == '/' ? *name : context.folder + *name;
    UnidrvImageRef image;
    if (!context.images->Read(path, &image, error))
        return false;
    // The whole image is the default, so an absent "source" copies every pixel.
    raster->source = RECTL{0, 0, image->width, image->height};
    if (auto source = op.find("source"); source != op.end()) {
        bool valid = source->is_array() && source->size() == 4;
        double n[4] = {0, 0, 0, 0};
        for (size_t i = 0; valid && i < 4; ++i) {
            valid = (*source)[i].is_number() && std::isfinite((*source)[i].get<double>());
            if (valid)
                n[i] = (*source)[i].get<double>();
        }
        // Each entry must be a whole number, with x and y at least 0, width and height at least 1,
        // and x+width and y+height no more than the image's size. For example, [10, 5, 20, 30] on
        // a 100 x 50 image becomes {10, 5, 30, 35}, while [90, 0, 20, 1] fails because 90+20 >
        // 100.
        if (!valid || n[0] != std::floor(n[0]) || n[1] != std::floor(n[1]) || n[2] != std::floor(n[2]) ||
            n[3] != std::floor(n[3]) || n[0] < 0 || n[1] < 0 || n[2] < 1 || n[3] < 1 ||
            n[0] + n[2] > image->width || n[1] + n[3] > image->height)
            return Fail(error, "\"source\" must be [x, y, width, height] in whole pixels inside the image (" +
                                   std::to_string(image->width) + " x " + std::to_string(image->height) + ")");
        // RECTL is exclusive at right and bottom, so right is x plus width rather than the last
        // pixel.
        raster->source = RECTL{LONG(n[0]), LONG(n[1]), LONG(n[0] + n[2]), LONG(n[1] + n[3])};
    }
    raster->image = image;
    // Only AlphaBlend asks for the path, so that it can reread the same file premultiplied.
    if (file)
        *file = path;
    return true;
}

// The destination {x, y, width, height} in points.
bool ReadDestination(const json& op, RECTL* rect, std::string* error)
{
    double x = 0, y = 0, width = 0, height = 0;
    if (!ReadPrintNumber(op, "x", &x, error) || !ReadPrintNumber(op, "y", &y, error) ||
        !ReadPrintNumber(op, "width", &width, error) || !ReadPrintNumber(op, "height", &height, error))
        return false;
    if (width <= 0 || height <= 0)
        return Fail(error, "\"width\" and \"height\" must be above 0");
    *rect = RECTL{PrintPointsToDevice(x), PrintPointsToDevice(y), PrintPointsToDevice(x + width),
                  PrintPointsToDevice(y + height)};
    // A size above 0 in points can still round to nothing in device pixels, for example a width of
    // 0.1 point. The far-away test only chooses which message is given.
    if (rect->right <= rect->left || rect->bottom <= rect->top) {
        // Held where no paper reaches, a destination has no size left.
        if (std::fabs(x) + width >= kPrintLargestPoints || std::fabs(y) + height >= kPrintLargestPoints)
            return Fail(error, "the destination must lie within 500000000 points of the page's top left corner");
        return Fail(error, "\"width\" and \"height\" must be at least a device pixel (1/4 point)");
    }
    return true;
}

// The destination of an unscaled copy: {x, y} in points, the source's size
// in device pixels.
bool ReadPlace(const json& op, const UnidrvRaster& raster, RECTL* rect, std::string* error)
{
    double x = 0, y = 0;
    if (!ReadPrintNumber(op, "x", &x, error) || !ReadPrintNumber(op, "y", &y, error))
        return false;
    // No scaling happens here: the destination keeps the source's pixel count. For example, a 20 x
    // 30 source placed at x = 10 spans PrintPointsToDevice(10) to that value plus 20.
    const LONG left = PrintPointsToDevice(x), top = PrintPointsToDevice(y);
    *rect = RECTL{left, top, left + (raster.source.right - raster.source.left),
                  top + (raster.source.bottom - raster.source.top)};
    return true;
}

// "rop": a ternary raster operation, by its GDI name (letter case ignored)
// or its number 0 to 255.
bool ReadRop(const json& op, ULONG* rop3, std::string* error)
{
    static const struct {
        const char* name;
        ULONG code;
    } kRops[] = {{"srccopy", 0xCC},   {"srcpaint", 0xEE},    {"srcand", 0x88},    {"srcinvert", 0x66},
                 {"srcerase", 0x44},  {"notsrccopy", 0x33},  {"notsrcerase", 0x11}, {"mergecopy", 0xC0},
                 {"mergepaint", 0xBB}, {"patcopy", 0xF0},    {"patpaint", 0xFB},  {"patinvert", 0x5A},
                 {"dstinvert", 0x55}, {"blackness", 0x00},   {"whiteness", 0xFF}};
    // Reads op["rop"] on a const json; both callers call this only after Has(op, "rop").
    const json& field = op["rop"];
    uint64_t number = 0;
    // A number is tried first, so 204 and "srccopy" give the same code, 0xCC.
    if (ReadPrintWholeNumber(field, 255, &number)) {
        *rop3 = ULONG(number);
        return true;
    }
    if (field.is_string()) {
        const std::string lower = ReadPrintName(field);
        for (const auto& r : kRops)
            if (lower == r.name) {
                *rop3 = r.code;
                return true;
            }
    }
    return Fail(error, "\"rop\" must be a number from 0 to 255 or one of SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, "
                       "SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, "
                       "DSTINVERT, BLACKNESS, WHITENESS");
}

// A ternary code holds one result bit for each P,S,D combination, with S weighing 2 in the index.
// The op reads the source when any bit differs from the bit two places above. SRCCOPY 0xCC gives
// (0x33 ^ 0xCC) & 0x33 = 0x33, which reads the source; PATCOPY 0xF0 gives (0x3C ^ 0xF0) & 0x33 =
// 0, which does not.
bool RopUsesSource(ULONG rop3) { return ((rop3 >> 2) ^ rop3) & 0x33; }
// The same test for the pattern, whose weight in the index is 4. PATCOPY 0xF0 gives (0x0F ^ 0xF0)
// & 0x0F = 0x0F, so it needs a brush; SRCCOPY 0xCC gives (0x0C ^ 0xCC) & 0x0F = 0, so it does not.
bool RopUsesPattern(ULONG rop3) { return ((rop3 >> 4) ^ rop3) & 0x0F; }

// "mode": the stretch mode, GDI's BLACKONWHITE when absent.
bool ReadStretchMode(const json& op, ULONG* mode, std::string* error)
{
    static const struct {
        const char* name;
        ULONG code;
    } kModes[] = {{"black-on-white", 1}, {"white-on-black", 2}, {"colour-on-colour", 3}, {"halftone", 4}};
    *mode = 1;
    // An absent mode keeps 1 (black-on-white). A present mode that matches no name fails rather
    // than falling back.
    auto field = op.find("mode");
    if (field == op.end())
        return true;
    for (const auto& m : kModes)
        if (ReadPrintName(*field) == m.name) {
            *mode = m.code;
            return true;
        }
    return Fail(error, "\"mode\" must be \"black-on-white\", \"white-on-black\", \"colour-on-colour\" or \"halftone\"");
}

bool ReadPoint(const json& value, double* x, double* y)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    *x = value[0].get<double>();
    *y = value[1].get<double>();
    // NaN or infinite coordinates are refused here, so PointsToFix never has to round them.
    return std::isfinite(*x) && std::isfinite(*y);
}

FIX PointsToFix(double points)
{
    // Clamps to a million points before scaling, so the result of 64 million at most fits a 32-bit
    // FIX. The factor 64 is four device pixels per point, the quarter point named in
    // ReadDestination's message, times 16 for FIX's four fraction bits: 2.5 points gives 160.
    const double held = std::max(-1e6, std::min(1e6, points));
    return static_cast<FIX>(std::llround(held * 64));
}

// The key colour in the source's own format: a palette index (the first of
// that colour; one past the table when none has it), or the pixel value.
ULONG KeyInFormat(const UnidrvImage& image, COLORREF colour)
{
    // COLORREF keeps red in its low byte, so the colour is rebuilt as 0xRRGGBB to compare with
    // palette entries. Red, 0x0000FF, becomes 0xFF0000.
    const ULONG r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const ULONG rgb = r << 16 | g << 8 | b;
    switch (image.format) {
    case BMF_1BPP:
    case BMF_4BPP:
    case BMF_8BPP:
        for (size_t i = 0; i < image.palette.size(); ++i)
            if ((image.palette[i] & 0xFFFFFF) == rgb)
                return ULONG(i);
        // A colour absent from the palette gets an index no pixel can hold, so no pixel is treated
        // as transparent.
        return ULONG(image.palette.size());
    case BMF_16BPP:
        // A green mask of 0x07E0 marks 5-6-5; any other mask is taken as 5-5-5. Pure red gives 31
        // << 11 = 0xF800 in 5-6-5 and 31 << 10 = 0x7C00 in 5-5-5.
        if (image.masks[1] == 0x07E0)
            return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    default: return rgb;
    }
}

bool Known(const json& op, std::initializer_list<const char*> names, std::string* error)
{
    // CheckPrintFields takes a null-ended array, so the list is copied and closed with nullptr.
    std::vector<const char*> list(names);
    list.push_back(nullptr);
    return CheckPrintFields(op, list.data(), error);
}

// The brush of an operation: "brush", else "colour" as a solid brush.
bool ReadOpBrush(const json& op, const PrintJobOpContext& context, UnidrvBrush* brush, std::string* error)
{
    if (Has(op, "brush")) {
        if (Has(op, "colour"))
            return Fail(error, "give \"colour\" or \"brush\", not both");
        return ReadPrintBrush(op["brush"], context, brush, error);
    }
    // With neither key present, the outcome is whatever ReadPrintColour does with a missing
    // "colour".
    return ReadPrintColour(op, "colour", &brush->colour, error);
}

// An op that takes a "brush" in place of its "colour": read by read with
// the colour black, then the brush set on the op it added (the brush's
// opacity, from "alpha", stays: a brush read sets no opacity).
bool ReadWithBrush(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program, std::string* error,
                   bool (*read)(const json&, UnidrvPageProgram*, std::string*))
{
    // The op reader is handed a copy whose brush is swapped for a black "colour", so it accepts
    // the op. The real brush is then written over the op that reader appended, so the read must
    // add exactly one op.
    json copy = op;
    if (Has(op, "brush")) {
        if (Has(op, "colour"))
            return Fail(error, "give \"colour\" or \"brush\", not both");
        copy.erase("brush");
        copy["colour"] = "#000000";
    }
    if (!read(copy, program, error))
        return false;
    // GetLast is the op that read just added; only its brush is replaced, as the comment above
    // explains.
    return !Has(op, "brush") || ReadPrintBrush(op["brush"], context, &program->GetLast().brush, error);
}

}  // namespace

bool ReadPrintBrush(const json& field, const PrintJobOpContext& context, UnidrvBrush* brush, std::string* error)
{
    static const char* const kHatches[] = {"horizontal", "vertical", "forward-diagonal", "backward-diagonal",
                                           "cross",      "diagonal-cross"};
    if (!field.is_object())
        return Fail(error, "\"brush\" must be {\"colour\": ...}, {\"hatch\": ...} or {\"pattern\": ...}");
    std::string inner;
    if (Has(field, "pattern")) {
        if (!Known(field, {"pattern"}, &inner))
            return Fail(error, "\"brush\": " + inner);
        // The pattern name is wrapped as {"image": name} so ReadImage's checks and its path rule
        // apply. Known has already refused a "source", so the whole image is the pattern.
        json image = json::object({{"image", field["pattern"]}});
        UnidrvRaster raster;
        if (!ReadImage(image, context, &raster, error)) {
            *error = "\"brush\": " + *error;
            return false;
        }
        brush->solid = false;
        brush->pattern = raster.image;
        return true;
    }
    if (Has(field, "hatch")) {
        if (!Known(field, {"hatch", "colour", "background"}, &inner))
            return Fail(error, "\"brush\": " + inner);
        const json& hatch = field["hatch"];
        brush->hatch = UnidrvBrush::kNoHatch;
        // Indices 0 to 5 follow kHatches' order. A name that matches none leaves kNoHatch, and
        // that is reported below.
        for (ULONG i = 0; i < 6; ++i)
            if (ReadPrintName(hatch) == kHatches[i])
                brush->hatch = i;
        if (brush->hatch == UnidrvBrush::kNoHatch)
            return Fail(error, "\"brush\": \"hatch\" must be \"horizontal\", \"vertical\", \"forward-diagonal\", "
                               "\"backward-diagonal\", \"cross\" or \"diagonal-cross\"");
        // The hatch's "background" is optional: when absent, brush->background keeps whatever it
        // held before.
        if (!ReadPrintColour(field, "colour", &brush->colour, error) ||
            (Has(field, "background") && !ReadPrintColour(field, "background", &brush->background, error))) {
            *error = "\"brush\": " + *error;
            return false;
        }
        brush->solid = false;
        return true;
    }
    // The solid case leaves brush->solid untouched, so a brush passed in set to non-solid stays
    // so.
    if (!Known(field, {"colour"}, &inner))
        return Fail(error, "\"brush\": " + inner);
    if (!ReadPrintColour(field, "colour", &brush->colour, error)) {
        *error = "\"brush\": " + *error;
        return false;
    }
    return true;
}

bool ReadPrintCopyBits(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                       std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::CopyBits;
    // Reads in a fixed order, and the first failure ends the read with its message. Copy-bits
    // takes no rop, brush or size, because the size is the source's.
    if (!Known(op, {"image", "source", "x", "y", "clip"}, error) || !ReadImage(op, context, &draw.raster, error) ||
        !ReadPlace(op, draw.raster, &draw.rect, error) || !ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintBitBlt(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                     std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::BitBlt;
    if (!Known(op, {"image", "source", "x", "y", "width", "height", "rop", "brush", "colour", "clip"}, error))
        return false;
    const bool image = Has(op, "image");
    if (image) {
        // A blit from an image is unscaled; sizes belong to stretch-blt.
        if (Has(op, "width") || Has(op, "height"))
            return Fail(error, "with an \"image\" the size is the source's: no \"width\" or \"height\"");
        if (!ReadImage(op, context, &draw.raster, error) || !ReadPlace(op, draw.raster, &draw.rect, error))
            return false;
    } else {
        if (Has(op, "source"))
            return Fail(error, "\"source\" needs an \"image\"");
        if (!ReadDestination(op, &draw.rect, error))
            return false;
    }
    // The default is SRCCOPY with an image and PATCOPY without, so a bare brush blit fills its
    // rectangle.
    ULONG rop3 = image ? 0xCC : 0xF0;
    if (Has(op, "rop") && !ReadRop(op, &rop3, error))
        return false;
    draw.raster.hasBrush = Has(op, "brush") || Has(op, "colour");
    if (draw.raster.hasBrush && !ReadOpBrush(op, context, &draw.brush, error))
        return false;
    // These checks run after the rop and brush are read, so the message names the part the chosen
    // rop actually reads.
    if (RopUsesSource(rop3) && !image)
        return Fail(error, "the \"rop\" reads a source: it needs an \"image\"");
    if (RopUsesPattern(rop3) && !draw.raster.hasBrush)
        return Fail(error, "the \"rop\" reads a pattern: it needs a \"brush\" or \"colour\"");
    // A rop that never reads the source draws no image, even when one was given and read.
    if (!RopUsesSource(rop3))
        draw.raster.image.reset();
    // Repeats the ternary code in both bytes of the four-byte form, for example 0xCC becomes
    // 0xCCCC, so that a mask's two sides draw alike.
    draw.raster.rop4 = rop3 | rop3 << 8;
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintStretchBlt(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                         std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::StretchBlt;
    if (!Known(op, {"image", "source", "x", "y", "width", "height", "mode", "rop", "brush", "colour", "clip"},
               error) ||
        !ReadImage(op, context, &draw.raster, error) || !ReadDestination(op, &draw.rect, error) ||
        !ReadStretchMode(op, &draw.raster.stretchMode, error))
        return false;
    ULONG rop3 = 0xCC;
    if (Has(op, "rop") && !ReadRop(op, &rop3, error))
        return false;
    draw.raster.hasBrush = Has(op, "brush") || Has(op, "colour");
    if (draw.raster.hasBrush && !ReadOpBrush(op, context, &draw.brush, error))
        return false;
    if (RopUsesPattern(rop3) && !draw.raster.hasBrush)
        return Fail(error, "the \"rop\" reads a pattern: it needs a \"brush\" or \"colour\"");
    // hasRop is set when a rop or brush is named, so a plain stretch is marked as having no rop.
    draw.raster.hasRop = Has(op, "rop") || draw.raster.hasBrush;
    draw.raster.rop4 = rop3 | rop3 << 8;
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintPlgBlt(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                     std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::PlgBlt;
    if (!Known(op, {"image", "source", "corners", "mode", "clip"}, error) ||
        !ReadImage(op, context, &draw.raster, error) || !ReadStretchMode(op, &draw.raster.stretchMode, error))
        return false;
    auto corners = op.find("corners");
    // Exactly three points are needed; the fourth corner of the parallelogram follows from them.
    bool valid = corners != op.end() && corners->is_array() && corners->size() == 3;
    for (size_t i = 0; valid && i < 3; ++i) {
        double x = 0, y = 0;
        valid = ReadPoint((*corners)[i], &x, &y);
        // A corner is stored even when its point was refused, but the loop then stops and the op
        // fails, so that value is never used.
        draw.raster.corners[i] = POINTFIX{PointsToFix(x), PointsToFix(y)};
    }
    if (!valid)
        return Fail(error, "\"corners\" must be [[x, y], [x, y], [x, y]]: where the image's top left, top right "
                           "and bottom left go");
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintAlphaBlend(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                         std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::AlphaBlend;
    std::string file;
    if (!Known(op, {"image", "source", "x", "y", "width", "height", "alpha", "per-pixel", "clip"}, error) ||
        !ReadImage(op, context, &draw.raster, error, &file) || !ReadDestination(op, &draw.rect, error))
        return false;
    if (Has(op, "alpha")) {
        double alpha = 0;
        if (!ReadPrintNumber(op, "alpha", &alpha, error))
            return false;
        if (alpha < 0 || alpha > 1)
            return Fail(error, "\"alpha\" must be from 0 to 1");
        // Scales 0..1 to a byte, so 0.5 gives lround(127.5) = 128. Without "alpha" the field keeps
        // its default.
        draw.raster.blend.SourceConstantAlpha = BYTE(std::lround(alpha * 255));
    }
    if (auto perPixel = op.find("per-pixel"); perPixel != op.end()) {
        if (!perPixel->is_boolean())
            return Fail(error, "\"per-pixel\" must be true or false");
        if (perPixel->get<bool>()) {
            // The format is checked on the straight read first; only then is the image read again,
            // premultiplied, through the path ReadImage returned, and that read replaces
            // draw.raster.image.
            if (draw.raster.image->format != BMF_32BPP || !draw.raster.image->alpha)
                return Fail(error, "\"per-pixel\" needs an image with an alpha channel: a PNG with alpha, or a "
                                   "32-bit BMP with an alpha mask or with fourth bytes that are not all 0");
            if (!context.images->ReadPremultiplied(file, &draw.raster.image, error))
                return false;
            draw.raster.blend.AlphaFormat = AC_SRC_ALPHA;
        }
    }
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintTransparentBlt(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                             std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::TransparentBlt;
    COLORREF key = 0;
    if (!Known(op, {"image", "source", "x", "y", "width", "height", "key", "clip"}, error) ||
        !ReadImage(op, context, &draw.raster, error) || !ReadDestination(op, &draw.rect, error) ||
        !ReadPrintColour(op, "key", &key, error) || !ReadPrintClip(op, &draw.clip, error))
        return false;
    // The key has to match raw source pixels, so it is turned into the image's own index or pixel
    // value.
    draw.raster.transparentColour = KeyInFormat(*draw.raster.image, key);
    program->Add(draw);
    return true;
}

bool ReadPrintGradientFill(const json& op, const PrintJobOpContext&, UnidrvPageProgram* program, std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::GradientFill;
    if (!Known(op, {"mode", "vertices", "mesh", "clip"}, error))
        return false;
    auto mode = op.find("mode");
    const std::string name = mode != op.end() ? ReadPrintName(*mode) : "";
    // Two vertex numbers make each rectangle entry and three make each triangle; the value also
    // picks the mesh messages.
    size_t corners = 2;
    if (name == "horizontal")
        draw.raster.gradientMode = GRADIENT_FILL_RECT_H;
    else if (name == "vertical")
        draw.raster.gradientMode = GRADIENT_FILL_RECT_V;
    else if (name == "triangles")
        draw.raster.gradientMode = GRADIENT_FILL_TRIANGLE, corners = 3;
    else
        return Fail(error, "\"mode\" must be \"horizontal\", \"vertical\" or \"triangles\"");
    auto vertices = op.find("vertices");
    // At least one vertex is required, which also keeps size() - 1 from wrapping in the mesh
    // check.
    if (vertices == op.end() || !vertices->is_array() || vertices->empty() || vertices->size() > kLargestGradient)
        return Fail(error, "\"vertices\" must be a list of 1 to " + std::to_string(kLargestGradient) +
                               " [x, y, colour]");
    for (const json& v : *vertices) {
        double x = 0, y = 0;
        COLORREF colour = 0;
        std::string ignored;
        // The colour is put into a one-field object so ReadPrintColour can check it. Its own
        // message is thrown away so that every fault in a vertex gives one message.
        json holder = json::object();
        if (v.is_array() && v.size() == 3)
            holder["colour"] = v[2];
        if (!v.is_array() || v.size() != 3 || !ReadPoint(json::array({v[0], v[1]}), &x, &y) ||
            !ReadPrintColour(holder, "colour", &colour, &ignored))
            return Fail(error, "every vertex must be [x, y, \"#RRGGBB\"]");
        TRIVERTEX t{};
        // Clamps each coordinate to a million points before conversion, as path points are, so a
        // distant vertex is moved inward rather than refused.
        t.x = PrintPointsToDevice(std::max(-kLargestVertexPoints, std::min(kLargestVertexPoints, x)));
        t.y = PrintPointsToDevice(std::max(-kLargestVertexPoints, std::min(kLargestVertexPoints, y)));
        // Moves each 8-bit channel to the high byte of a 16-bit channel, so 0x7F gives 0x7F00. The
        // alpha is always 0xFF00, fully opaque.
        t.Red = COLOR16((colour & 0xFF) << 8);
        t.Green = COLOR16(((colour >> 8) & 0xFF) << 8);
        t.Blue = COLOR16(((colour >> 16) & 0xFF) << 8);
        t.Alpha = 0xFF00;
        draw.raster.vertices.push_back(t);
    }
    auto mesh = op.find("mesh");
    if (mesh == op.end() || !mesh->is_array() || mesh->empty() || mesh->size() > kLargestGradient)
        return Fail(error, "\"mesh\" must be a list of 1 to " + std::to_string(kLargestGradient) + " " +
                               (corners == 2 ? "rectangles [upper-left, lower-right]" : "triangles [a, b, c]") +
                               " of vertex numbers from 0");
    for (const json& m : *mesh) {
        bool valid = m.is_array() && m.size() == corners;
        for (size_t i = 0; valid && i < corners; ++i) {
            uint64_t vertex = 0;
            // Each index must be from 0 to the last vertex. The mesh is stored flat, two or three
            // numbers per entry in order.
            valid = ReadPrintWholeNumber(m[i], draw.raster.vertices.size() - 1, &vertex);
            if (valid)
                draw.raster.mesh.push_back(ULONG(vertex));
        }
        if (!valid)
            return Fail(error, std::string("every \"mesh\" entry must be ") +
                                   (corners == 2 ? "[upper-left, lower-right]" : "[a, b, c]") +
                                   ": numbers of vertices in the list, from 0");
    }
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintPaint(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program, std::string* error)
{
    UnidrvDrawOp draw;
    draw.kind = UnidrvDrawKind::Paint;
    if (!Known(op, {"brush", "colour", "mix", "clip"}, error) || !ReadOpBrush(op, context, &draw.brush, error) ||
        !ReadPrintMix(op, &draw.mix, error))
        return false;
    // Paint has no rectangle of its own: the clip is the whole area it covers, so it may not be
    // left out.
    if (!Has(op, "clip"))
        return Fail(error, "\"clip\" must give the area to paint");
    if (!ReadPrintClip(op, &draw.clip, error))
        return false;
    program->Add(draw);
    return true;
}

bool ReadPrintFillRectWithBrush(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                                std::string* error)
{
    // Goes through ReadWithBrush, so the fill op is read as if its colour were black and then
    // given the brush.
    return ReadWithBrush(op, context, program, error, ReadPrintFillRect);
}

bool ReadPrintFillPathWithBrush(const json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                                std::string* error)
{
    return ReadWithBrush(op, context, program, error, ReadPrintFillPath);
}
