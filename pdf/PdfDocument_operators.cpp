// PdfDocument: the raw writers of the path piece (line state, colours,
// dashes, path construction, rectangles) and the page-space path
// operations that flip y before they write.
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDashLength.h"
#include "pdf/PdfDecimal.h"
#include "pdf/PdfDocument.h"

namespace {

// "x y ... op\r\n" of count values appended to target with the digits "%f"
// writes; false, with target untouched, when a value needs the engine.
bool AppendPointsOperator(LStringA& target, const double* values, int count, const char* op)
{
    char text[6 * (kPdfDecimalBytes + 1) + 8];  // six values, the operator, CR LF, NUL
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        size_t written = FormatPdfDecimal(values[i], text + length);
        // A zero length means the value lies outside the digits FormatPdfDecimal writes directly;
        // returning before anything is appended leaves target as it was, so the caller can write
        // the whole line again with AppendFormat.
        if (!written)
            return false;
        length += written;
        text[length++] = ' ';
    }
    while (*op)
        text[length++] = *op++;
    text[length++] = '\r';
    text[length++] = '\n';
    text[length] = 0;
    // The line reaches target only once it is complete, in one append.
    PdfAppendGrowing(target, text);
    return true;
}

}  // namespace

void PdfDocument::WriteLineWidth(double width)
{
    // Pending segments are painted before the new width, so they are not drawn with it.
    StrokePending();
    pathBuffer.AppendFormat("%f w\r\n", width);
}

void PdfDocument::WriteStrokeColour(double red, double green, double blue)
{
    StrokePending();
    pathBuffer.AppendFormat("%f %f %f RG\r\n", red, green, blue);
}

void PdfDocument::WriteFillColour(double red, double green, double blue)
{
    StrokePending();
    pathBuffer.AppendFormat("%f %f %f rg\r\n", red, green, blue);
    // The comparison is exact: a value off by the smallest amount clears fillColourWritten.
    // fillColour itself is not updated here.
    if (red != fillColour[0] || green != fillColour[1] || blue != fillColour[2])
        fillColourWritten = false;
}

// PrintsAsZero judges what "%f" would print: 0.0000004 prints as 0.000000, so a dash and gap that
// small also give "[] 0 d".
void PdfDocument::WriteDashPattern(double dash, double gap)
{
    // A pattern of zero lengths only would draw nothing; PDF wants the
    // empty array for a solid line instead.
    if (PrintsAsZero(dash) && PrintsAsZero(gap)) {
        WriteSolidDash();
        return;
    }
    StrokePending();
    pathBuffer.AppendFormat("[%f %f] 0 d\r\n", dash, gap);
}

void PdfDocument::WriteSolidDash()
{
    StrokePending();
    pathBuffer.Append("[] 0 d\r\n");
}

void PdfDocument::WriteMoveToInt(int32_t x, int32_t y, bool strokeFirst)
{
    if (!pathOpen)
        return;
    // With strokeFirst false, the move starts a new subpath among the pending segments, and
    // nothing is painted yet.
    if (strokeFirst)
        StrokePending();
    pathBuffer.AppendFormat("%d %d m\r\n", x, y);
}

void PdfDocument::WriteMoveTo(double x, double y, bool strokeFirst)
{
    if (!pathOpen)
        return;
    if (strokeFirst)
        StrokePending();
    const double point[2] = {x, y};
    if (!AppendPointsOperator(pathBuffer, point, 2, "m"))
        pathBuffer.AppendFormat("%f %f m\r\n", x, y);
}

// The bool is ignored. Setting strokePending leaves the segment waiting for a painting operator,
// which a later StrokePending or FillPendingAndFlush writes.
void PdfDocument::WriteLineToInt(int32_t x, int32_t y, bool)
{
    if (!pathOpen)
        return;
    strokePending = true;
    pathBuffer.AppendFormat("%d %d l\r\n", x, y);
}

void PdfDocument::WriteLineTo(double x, double y, bool)
{
    if (!pathOpen)
        return;
    strokePending = true;
    const double point[2] = {x, y};
    if (!AppendPointsOperator(pathBuffer, point, 2, "l"))
        pathBuffer.AppendFormat("%f %f l\r\n", x, y);
}

void PdfDocument::WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!pathOpen)
        return;
    strokePending = true;
    const double points[6] = {x1, y1, x2, y2, x3, y3};
    if (!AppendPointsOperator(pathBuffer, points, 6, "c"))
        pathBuffer.AppendFormat("%f %f %f %f %f %f c\r\n", x1, y1, x2, y2, x3, y3);
}

// The cubic control points lie two thirds of the way from each end point to cx, cy. For x0 0, cx 3
// and x2 6, the first is (0 + 6) / 3 = 2 and the second is (6 + 6) / 3 = 4.
void PdfDocument::WriteQuadraticCurveTo(double x0, double y0, double cx, double cy, double x2, double y2)
{
    WriteCurveTo((x0 + 2 * cx) / 3, (y0 + 2 * cy) / 3, (x2 + 2 * cx) / 3, (y2 + 2 * cy) / 3, x2, y2);
}

void PdfDocument::WriteFilledRectangle(double x, double y, double width, double height)
{
    if (!pathOpen)
        return;
    StrokePending();
    // The rectangle is painted at once with "f". Pending segments are painted first, so they are
    // not filled together with it.
    pathBuffer.AppendFormat("%f %f %f %f re\r\nf\r\n", x, y, width, height);
}

void PdfDocument::WriteStrokedRectangle(double x, double y, double width, double height)
{
    if (!pathOpen)
        return;
    StrokePending();
    pathBuffer.AppendFormat("%f %f %f %f re\r\nS\r\n", x, y, width, height);
}

void PdfDocument::FillPendingAndFlush(bool deflate)
{
    // Waiting segments are closed with a nonzero fill here, not a stroke, before the piece is
    // flushed.
    if (strokePending) {
        pathBuffer.Append("f\r\n");
        strokePending = false;
    }
    FlushPath(deflate);
}

bool PdfDocument::ClipPending()
{
    if (!strokePending)
        return false;
    // "W n" turns the pending path into the clip and ends it unpainted. The true result tells the
    // caller that a clip was written.
    pathBuffer.Append("W\r\nn\r\n");
    strokePending = false;
    return true;
}

void PdfDocument::WriteTextMatrix(LStringA& target, const LMatrix4& m)
{
    // The six Tm operands are the 2x2 part of m, taken row by row, followed by the translation in
    // row 3.
    target.AppendFormat("%f %f %f %f %f %f Tm\r\n", m.Get(0, 0), m.Get(0, 1), m.Get(1, 0), m.Get(1, 1), m.Get(3, 0),
                        m.Get(3, 1));
}

void PdfDocument::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    BeginPathIfNeeded();
    // The y values are widened to double so that the double overloads of FlipYToPage and
    // WriteMoveTo are used.
    double fromY = y1;
    double toY = y2;
    FlipYToPage(fromY);
    FlipYToPage(toY);
    // strokeFirst true paints what is pending, so this line starts a stroke of its own.
    WriteMoveTo(x1, fromY, true);
    WriteLineTo(x2, toY, false);
}

void PdfDocument::PathMoveToInt(int32_t x, int32_t y, bool strokeFirst)
{
    BeginPathIfNeeded();
    FlipYToPage(y);
    WriteMoveToInt(x, y, strokeFirst);
}

void PdfDocument::PathLineToInt(int32_t x, int32_t y, bool unused)
{
    BeginPathIfNeeded();
    FlipYToPage(y);
    WriteLineTo(x, y, unused);
}

void PdfDocument::PathMoveTo(double x, double y, bool strokeFirst)
{
    BeginPathIfNeeded();
    FlipYToPage(y);
    WriteMoveTo(x, y, strokeFirst);
}

void PdfDocument::PathLineTo(double x, double y, bool unused)
{
    BeginPathIfNeeded();
    FlipYToPage(y);
    WriteLineTo(x, y, unused);
}

void PdfDocument::PathCurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    BeginPathIfNeeded();
    FlipYToPage(y1);
    FlipYToPage(y2);
    FlipYToPage(y3);
    WriteCurveTo(x1, y1, x2, y2, x3, y3);
}

void PdfDocument::FillRectangle(double red, double green, double blue, int32_t x, int32_t y, int32_t width,
                                int32_t height)
{
    // Without an open file nothing is written, not even the colour.
    if (!IsFileOpen())
        return;
    BeginPathIfNeeded();
    WriteFillColour(red, green, blue);
    FlipYToPage(y);
    // re takes the lower-left corner, so after the flip the height is subtracted from y.
    WriteFilledRectangle(x, static_cast<double>(y) - height, width, height);
}
