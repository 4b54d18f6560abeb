// PdfDocument: stroking, filling and clipping an LGraphicsPath, each as one
// content piece, and the path's segments as path operators.
//
// A piece is laid out so that every operator stands where PDF allows it
// (ISO 32000-1, 8.2): line state first, then "q" with the colour
// and ExtGState, then the path object (construction operators and one
// painting operator), then "Q".
#include <cstring>
#include <new>

#include "foundation/LListIterator.h"
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDecimal.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfPathIterator.h"

void PdfDocument::StrokePath(const OptionalColour& colour, const LGraphicsPath& path, float width,
                             const LineStyle* style)
{
    char colourText[kLNameSize];
    if (!BeginPainting(colour, colourText, true))
        return;
    if (style) {
        WriteLineStyle(width, *style);
    } else {
        WriteLineWidth(width);
        WriteSolidDash();
    }
    PaintPath(colourText, path, "S");
}

void PdfDocument::StrokePathWithColour(const Colour& colour, const LGraphicsPath& path, float width,
                                       const LineStyle* style)
{
    StrokePath(MakeOpaque(colour), path, width, style);
}

void PdfDocument::StrokePathSolid(const OptionalColour& colour, const LGraphicsPath& path, float width)
{
    StrokePath(colour, path, width, nullptr);
}

void PdfDocument::StrokePathDashed(const OptionalColour& colour, const LGraphicsPath& path, float width, float dash,
                                   float gap)
{
    char colourText[kLNameSize];
    if (!BeginPainting(colour, colourText, true))
        return;
    WriteLineWidth(width);
    WriteDashPattern(static_cast<double>(dash) * width, static_cast<double>(gap) * width);
    PaintPath(colourText, path, "S");
}

void PdfDocument::FillPath(const OptionalColour& colour, const LGraphicsPath& path)
{
    char colourText[kLNameSize];
    if (!BeginPainting(colour, colourText, false))
        return;
    // Segments still waiting in the piece are a stroke of their own, not
    // part of this fill.
    StrokePending();
    PaintPath(colourText, path, path.IsWindingFill() ? "f" : "f*");
}

void PdfDocument::FillPathWithColour(const Colour& colour, const LGraphicsPath& path)
{
    FillPath(MakeOpaque(colour), path);
}

void PdfDocument::ClipPath(const LGraphicsPath& path)
{
    BeginPathIfNeeded();
    if (!pathOpen)
        return;
    StrokePending();
    AppendClipPath(path);
    strokePending = false;
    FlushPath(compress);
}

void PdfDocument::AppendClipPath(const LGraphicsPath& path)
{
    const uint64_t before = pathBuffer.GetLength();
    AppendPath(path);
    // "W n" needs a current path: without one, readers differ (some keep
    // the whole clip). A path of no segments clips to nothing, as a
    // rectangle of no area does in every reader.
    if (pathBuffer.GetLength() == before)
        pathBuffer.Append("0 0 0 0 re\r\n");
    pathBuffer.Append(path.IsWindingFill() ? "W n\r\n" : "W* n\r\n");
}

bool PdfDocument::BeginPainting(const OptionalColour& colour, char* colourText, bool stroke)
{
    if (colour.IsSet() == 0)
        return false;
    // The colour operator comes first: a translucent colour writes its
    // ExtGState object even when no page is open.
    MakeOptionalColourOperator(colour, colourText, stroke);
    BeginPathIfNeeded();
    return pathOpen;
}

void PdfDocument::PaintPath(const char* colourText, const LGraphicsPath& path, const char* paintOperator)
{
    bool bracketed = colourText[0] != 0;
    if (bracketed) {
        PdfAppendGrowing(pathBuffer, "q ");
        PdfAppendGrowing(pathBuffer, colourText);
        PdfAppendGrowing(pathBuffer, "\r\n");
    }
    AppendPath(path);
    PdfAppendGrowing(pathBuffer, paintOperator);
    PdfAppendGrowing(pathBuffer, bracketed ? " Q\r\n" : "\r\n");
    strokePending = false;
    FlushPath(compress);
}

OptionalColour PdfDocument::MakeOpaque(const Colour& colour)
{
    OptionalColour opaque;
    opaque.SetIsSet(1);
    opaque.SetColour(AlphaColour(colour, AlphaColour::kOpaque));
    return opaque;
}

void PdfDocument::AppendPath(const LGraphicsPath& path)
{
    if (!pathOpen)
        return;
    strokePending = true;
    for (PdfPathIterator segment(path); segment.IsValid(); segment.Next()) {
        const Gdiplus::PointF* points = segment.SegmentPoints();
        switch (segment.SegmentKind()) {
        case PdfPathIterator::kClose:
            PdfAppendGrowing(pathBuffer, "h\r\n");
            break;
        case PdfPathIterator::kLine:
            AppendPoint(points[0], "l");
            break;
        case PdfPathIterator::kBezier:
            AppendPoint(points[0], nullptr);
            AppendPoint(points[1], nullptr);
            AppendPoint(points[2], "c");
            break;
        default:
            AppendPoint(points[0], "m");
            break;
        }
    }
}

void PdfDocument::AppendPoint(const Gdiplus::PointF& point, const char* pathOperator)
{
    double y = point.Y;
    FlipYToPage(y);
    // "x y op " as "%f %f %s " writes it; the engine only for the values
    // the direct digits do not cover.
    char text[2 * (kPdfDecimalBytes + 1) + 8];
    size_t length = FormatPdfDecimal(static_cast<double>(point.X), text);
    if (length) {
        text[length++] = ' ';
        const size_t second = FormatPdfDecimal(y, text + length);
        length = second ? length + second : 0;
    }
    if (!length || (pathOperator && std::strlen(pathOperator) > 4)) {
        pathBuffer.AppendFormat("%f %f ", static_cast<double>(point.X), y);
        if (pathOperator)
            pathBuffer.AppendFormat("%s ", pathOperator);
        return;
    }
    text[length++] = ' ';
    for (const char* op = pathOperator; op && *op; ++op)
        text[length++] = *op;
    if (pathOperator)
        text[length++] = ' ';
    text[length] = 0;
    PdfAppendGrowing(pathBuffer, text);
}

void PdfDocument::AddFontResource(const char* entry)
{
    AddEntryOnce(pageFonts, entry);
    if (formOpen)
        AddEntryOnce(formFontList, entry);
}

void PdfDocument::AddEntryOnce(PdfResourceList& list, const char* entry)
{
    list.AddOnce(entry);
}
