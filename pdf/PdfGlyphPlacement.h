#pragma once
// One glyph form placed on a page: the form's number (PdfDocument::
// GetGlyphForm) and the glyph's origin in points from the page's top left.
#include <cstdint>

struct PdfGlyphPlacement {
    int32_t form;
    double x;
    double y;
};
