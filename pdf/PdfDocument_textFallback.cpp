// PdfDocument: characters that the embedded font lacks. Until their
// outlines are drawn from the fallback face they measure 0 and draw
// nothing; the pen stays where it is.
#include "pdf/PdfDocument.h"

double PdfDocument::GetOutlineTextWidth(const WCHAR*) { return 0; }

void PdfDocument::DrawOutlineText(const WCHAR*, double*, double*, const LMatrix4*) {}
