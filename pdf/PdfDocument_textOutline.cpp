// PdfDocument: characters the embedded font lacks, measured and drawn as
// the filled outlines GDI gives for them in the outline face.
#include <cstring>

#include "foundation/LNumeric.h"
#include "imaging/LFont.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfGlyphOutline.h"
#include "pdf/PdfPathPieceSink.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

constexpr UINT kOutlineFormat = GGO_NATIVE | GGO_UNHINTED;
// Outlines are asked at three times the size, for precision.
constexpr double kOutlineScale = 3.0;

MAT2 IdentityTransform()
{
    MAT2 m;
    std::memset(&m, 0, sizeof m);
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
}

// The outline font selected into a memory DC compatible with the screen,
// for one call: reselected, the DCs released and the font deleted when it
// goes.
class OutlineFontDc
{
public:
    OutlineFontDc(float size, bool bold, bool italic, bool underline)
        : font(-static_cast<int32_t>(LClamp(static_cast<double>(size) * kOutlineScale + 0.5, 0, INT32_MAX)), bold,
               underline, italic, PdfDocument::kOutlineFace, false)
    {
        screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        if (dc && font.IsValid())
            previous = SelectObject(dc, font.GetHandle());
    }
    ~OutlineFontDc()
    {
        if (dc) {
            if (previous)
                SelectObject(dc, previous);
            DeleteDC(dc);
        }
        if (screen)
            ReleaseDC(nullptr, screen);
    }
    OutlineFontDc(const OutlineFontDc&) = delete;
    OutlineFontDc& operator=(const OutlineFontDc&) = delete;

    // Null when the DC or the font could not be had.
    HDC Get() const { return previous ? dc : nullptr; }

private:
    LFont font;
    HDC screen = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};


}  // namespace

double PdfDocument::GetOutlineTextWidth(const WCHAR* text)
{
    if (!text || !text[0])
        return 0;
    OutlineFontDc outline(fontSize, bold, italic, underline);
    HDC dc = outline.Get();
    if (!dc)
        return 0;
    const MAT2 identity = IdentityTransform();
    double width = 0;
    for (const WCHAR* c = text; *c; ++c) {
        GLYPHMETRICS metrics = {};
        // What the pen moves by when the text is drawn: the advance of
        // every character GDI answers for, an empty outline's too.
        if (GetGlyphOutlineW(dc, *c, kOutlineFormat, &metrics, 0, nullptr, &identity) == GDI_ERROR)
            continue;
        width += metrics.gmCellIncX / kOutlineScale;
    }
    return width;
}

bool PdfDocument::BeginOutlinePiece(const LMatrix4* transform)
{
    FlushPath(compress);
    BeginPath();
    if (!pathOpen)
        return false;
    if (!fillColourWritten) {
        pathBuffer.AppendFormat("%f %f %f rg\r\n", fillColour[0], fillColour[1], fillColour[2]);
        fillColourWritten = true;
    }
    pathBuffer.Append("q\r\n");
    if (transform)
        WritePathTransform(*transform);
    return true;
}

void PdfDocument::DrawOutlineText(const WCHAR* text, double* penX, double* penY, const LMatrix4* transform)
{
    if (!text || !text[0] || !penX || !penY)
        return;
    if (!BeginOutlinePiece(transform))
        return;

    double x = *penX;
    double y = *penY;
    {
        OutlineFontDc outline(fontSize, bold, italic, underline);
        HDC dc = outline.Get();
        const MAT2 identity = IdentityTransform();
        LArray<unsigned char> buffer;
        for (const WCHAR* c = text; dc && *c; ++c) {
            GLYPHMETRICS metrics = {};
            DWORD size = GetGlyphOutlineW(dc, *c, kOutlineFormat, &metrics, 0, nullptr, &identity);
            if (size == GDI_ERROR)
                continue;
            if (size > 0) {
                buffer.ResizeDiscard(size);
                GLYPHMETRICS fetched = {};
                if (buffer.GetCount() == size &&
                    GetGlyphOutlineW(dc, *c, kOutlineFormat, &fetched, size, buffer.GetData(), &identity) == size) {
                    PdfPathPieceSink sink(*this, x, y, horizontalScale);
                    PdfGlyphOutline(buffer.GetData(), size).Walk(sink, kOutlineScale);
                }
            }
            x += metrics.gmCellIncX / kOutlineScale * horizontalScale;
            y += metrics.gmCellIncY / kOutlineScale;
        }
    }
    if (strokePending) {
        pathBuffer.Append("f\r\n");
        strokePending = false;
    }
    // The transform is in effect already: the underline must not apply it
    // a second time.
    if (underline)
        WriteUnderline(pathBuffer, *penX, *penY, x - *penX, nullptr);
    pathBuffer.Append("Q\r\n");
    FlushPath(compress);
    *penX = x;
    *penY = y;
}
