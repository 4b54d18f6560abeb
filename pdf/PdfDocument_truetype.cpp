// TrueType fonts through GDI: the whole font file of a GDI font.
#include "pdf/PdfDocument.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

void PdfDocument::ReadFontFile(HFONT font, LArray<unsigned char>& file)
{
    // A null font returns before the clear, so the array keeps what it held.
    if (!font)
        return;
    file.Clear();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, font);
        // Called with no buffer, GetFontData gives only the size of the whole font file (table 0,
        // offset 0).
        DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0 && file.Reallocate(size)) {
            DWORD got = GetFontData(dc, 0, 0, file.GetData(), size);
            // A failed read, or one reporting more than was allocated, leaves the file empty;
            // otherwise only the bytes read count.
            if (got == GDI_ERROR || got > size)
                file.Clear();
            else
                file.SetCount(got);
        }
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
}
