// PdfDocument: the transformation matrix as a "cm" operator, for the
// underline of rotated text and for outline text.
#include "pdf/PdfDocument.h"

void PdfDocument::AppendTransformMatrix(LStringA& out, const LMatrix4& m)
{
    out.AppendFormat("%f %f %f %f %f %f cm\r\n", m.Get(0, 0), m.Get(0, 1), m.Get(1, 0), m.Get(1, 1), m.Get(3, 0),
                     m.Get(3, 1));
}

void PdfDocument::WritePathTransform(const LMatrix4& m) { AppendTransformMatrix(pathBuffer, m); }
