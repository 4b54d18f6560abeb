#pragma once
// PdfPathPieceSink: a walked glyph outline written into the open path piece,
// offset to (x, y) in points and widened by the text's horizontal scale, as
// the text pieces beside it are.
#include "pdf/PdfDocument.h"
#include "pdf/PdfGlyphOutlineSink.h"

class PdfPathPieceSink : public PdfGlyphOutlineSink
{
public:
    PdfPathPieceSink(PdfDocument& document, double x, double y, double scale)
        : document(document), x(x), y(y), scale(scale)
    {
    }
    void MoveTo(double px, double py) override { document.WriteMoveTo(X(px), y + py, false); }
    void LineTo(double px, double py) override { document.WriteLineTo(X(px), y + py, true); }
    void QuadraticTo(double x0, double y0, double cx, double cy, double x2, double y2) override
    {
        document.WriteQuadraticCurveTo(X(x0), y + y0, X(cx), y + cy, X(x2), y + y2);
    }
    void CubicTo(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        document.WriteCurveTo(X(x1), y + y1, X(x2), y + y2, X(x3), y + y3);
    }

private:
    double X(double px) const { return x + px * scale; }

    PdfDocument& document;
    double x;
    double y;
    double scale;
};
