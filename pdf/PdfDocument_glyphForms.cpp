// PdfDocument: glyph outlines as form XObjects, written once per document
// and placed by every band that draws the glyph. A band that did not write a
// run's text draws its part as outlines; placing a form costs a line of
// content where the outline itself cost kilobytes, and the form is deflated
// once instead of once a band.
#include <cmath>

#include "foundation/LFormatString.h"
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfInteger.h"
#include "pdf/PdfPathIterator.h"

namespace {

// Appends text, clearing *whole when the room cannot be had.
void AppendChecked(LStringA& target, const char* text, bool* whole)
{
    const uint64_t before = target.GetLength();
    PdfAppendGrowing(target, text);
    if (text[0] && target.GetLength() == before)
        *whole = false;
}

// Form units a point: 1/64 point, the engine's 28.4 device units at 288 dpi.
constexpr double kFormUnitsPerPoint = 64.0;

// value as an integer of form units, y turned upward by the caller.
bool ToFormUnits(float value, int64_t* out)
{
    const double scaled = static_cast<double>(value) * kFormUnitsPerPoint;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        return false;
    *out = std::llround(scaled);
    return true;
}

void AppendInteger(LStringA& content, int64_t value, const char* after, bool* whole)
{
    char text[kPdfIntegerBytes + 8];
    size_t length = FormatPdfInteger(value, text);
    while (*after)
        text[length++] = *after++;
    text[length] = 0;
    AppendChecked(content, text, whole);
}

// A position in points with at most two decimals and no trailing zeros:
// origins lie on the device grid, a quarter of a point, which two decimals
// hold exactly.
void AppendShortDecimal(LStringA& content, double value, const char* after, bool* whole)
{
    const double hundredths = std::round(value * 100.0);
    if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9e15) {
        const uint64_t before = content.GetLength();
        if (content.AppendFormat("%f%s", value, after) == before)
            *whole = false;
        return;
    }
    int64_t units = static_cast<int64_t>(hundredths);
    char text[kPdfIntegerBytes + 16];
    size_t length = 0;
    if (units < 0) {
        text[length++] = '-';
        units = -units;
    }
    length += FormatPdfInteger(units / 100, text + length);
    const int fraction = static_cast<int>(units % 100);
    if (fraction) {
        text[length++] = '.';
        text[length++] = static_cast<char>('0' + fraction / 10);
        if (fraction % 10)
            text[length++] = static_cast<char>('0' + fraction % 10);
    }
    while (*after)
        text[length++] = *after++;
    text[length] = 0;
    AppendChecked(content, text, whole);
}

}  // namespace

int32_t PdfDocument::GetGlyphForm(const LGraphicsPath& outline)
{
    LStringA content;
    bool whole = true;
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    for (PdfPathIterator segment(outline); segment.IsValid(); segment.Next()) {
        const int32_t kind = segment.SegmentKind();
        if (kind == PdfPathIterator::kClose) {
            AppendChecked(content, "h\r\n", &whole);
            continue;
        }
        const Gdiplus::PointF* points = segment.SegmentPoints();
        const int count = kind == PdfPathIterator::kBezier ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            int64_t x = 0, y = 0;
            if (!ToFormUnits(points[i].X, &x) || !ToFormUnits(points[i].Y, &y))
                return 0;
            y = -y;  // the outline's y grows downward, the form's upward
            if (!any) {
                left = right = x;
                bottom = top = y;
                any = true;
            }
            left = x < left ? x : left;
            right = x > right ? x : right;
            bottom = y < bottom ? y : bottom;
            top = y > top ? y : top;
            const bool last = i + 1 == count;
            AppendInteger(content, x, " ", &whole);
            AppendInteger(content, y,
                          !last ? " " : kind == PdfPathIterator::kBezier ? " c\r\n"
                                        : kind == PdfPathIterator::kLine ? " l\r\n"
                                                                         : " m\r\n",
                          &whole);
        }
    }
    if (!any)
        return 0;
    AppendChecked(content, outline.IsWindingFill() ? "f\r\n" : "f*\r\n", &whole);
    if (!whole) {
        outputFile.Fail();
        return 0;
    }
    const uint64_t length = content.GetLength();
    // The bounds, in the form's units, are those of the outline's points: a
    // curve stays inside its control points.
    char bounds[4 * kPdfIntegerBytes + 8];
    LFormatString(bounds, sizeof bounds, "%lld %lld %lld %lld", static_cast<long long>(left),
                  static_cast<long long>(bottom), static_cast<long long>(right), static_cast<long long>(top));
    const int32_t known = glyphForms.Find(content.GetText(), length);
    if (known)
        return known;

    LArray<unsigned char> packed;
    const bool deflated = compress && Compress(content.GetText(), length, packed) == LResult::kDone;
    LStringA dictionary;
    dictionary.AppendFormat("<</Type /XObject /Subtype /Form /BBox [%s] /Matrix [0.015625 0 0 0.015625 0 0] "
                            "/Resources <<>> ",
                            bounds);
    if (deflated)
        dictionary.AppendFormat("/Filter/FlateDecode /Length %llu>>", static_cast<unsigned long long>(packed.GetCount()));
    else
        dictionary.AppendFormat("/Length %llu>>", static_cast<unsigned long long>(length));
    if (!dictionary.GetBuffer()) {
        outputFile.Fail();
        return 0;
    }
    const int32_t number = TakeObjectNumber();
    if (number == 0 || !glyphFormObjects.Append(number)) {
        outputFile.Fail();
        return 0;
    }
    if (deflated)
        WriteStreamUnder(number, dictionary.GetText(), packed.GetData(), packed.GetCount());
    else
        WriteStreamUnder(number, dictionary.GetText(), content.GetText(), length);
    const int32_t form = static_cast<int32_t>(glyphFormObjects.GetCount());
    glyphForms.Add(content.GetText(), length, form);
    return form;
}

void PdfDocument::PlaceGlyphForms(const Colour& colour, const PdfGlyphPlacement* placements, uint64_t count)
{
    if (!pageOpen || !placements || count == 0)
        return;
    FlushPathIfOpen();
    LStringA piece;
    bool whole = piece.AppendFormat("q\r\n%f %f %f rg\r\n", colour.GetRed() / 255.0, colour.GetGreen() / 255.0,
                                    colour.GetBlue() / 255.0) > 0;  // the total length: 0 only when nothing fit
    bool placed = false;
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t form = placements[i].form;
        if (form < 1 || static_cast<uint64_t>(form) > glyphFormObjects.GetCount())
            continue;
        char name[kLNameSize];
        LFormatString(name, int(kLNameSize), "/G%d", form);
        double y = placements[i].y;
        FlipYToPage(y);
        AppendChecked(piece, "q 1 0 0 1 ", &whole);
        AppendShortDecimal(piece, placements[i].x, " ", &whole);
        AppendShortDecimal(piece, y, " cm ", &whole);
        AppendChecked(piece, name, &whole);
        AppendChecked(piece, " Do Q\r\n", &whole);
        AddXObjectResource(name, glyphFormObjects[static_cast<uint64_t>(form) - 1]);
        placed = true;
    }
    AppendChecked(piece, "Q\r\n", &whole);
    if (!whole) {
        outputFile.Fail();
        return;
    }
    if (placed)
        WriteUnrepeatedContent(piece.GetText(), compress);
}
