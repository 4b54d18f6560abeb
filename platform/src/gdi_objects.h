#pragma once
// GDI's object table: every DC, bitmap, brush, pen and font the process
// made, found by handle. Handles count up and are never reused, so a stale
// handle is refused rather than taken for a newer object.
#include <memory>
#include <mutex>
#include <vector>

#include "gdi_font_faces.h"
#include "winplat/gdi.h"
#include "winplat/testing.h"

namespace winplat {
namespace gdi {

using Kind = winplat::test::GdiObjectKind;

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selections = 0;  // DCs it is selected into
};

// A DIB section's own memory: the rows its BITMAPINFO describes, which
// the application reads and writes through the address CreateDIBSection
// gave it. The bitmap's pixels are loaded from them before GDI reads or
// draws and stored back after it drew.
struct DibSection {
    BITMAPINFOHEADER header = {};   // as created (biHeight's sign kept)
    DWORD masks[3] = {0, 0, 0};     // BI_BITFIELDS
    std::vector<DWORD> colours;     // 1 to 8 bits: the colour table, 0x00RRGGBB
    BYTE* bits = nullptr;           // owned
    size_t bytes = 0;
    ~DibSection();
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    LONG width = 0;
    LONG height = 0;
    WORD bitsPixel = 32;         // as described; pixels are always 32-bit
    std::vector<DWORD> pixels;   // 0x00RRGGBB, top row first
    HDC selectedInto = nullptr;
    std::unique_ptr<DibSection> dib;  // a DIB section's memory, or null
};

// A DIB section's pixels from its memory, and back (nothing for another
// bitmap).
void LoadDibPixels(Bitmap& bitmap);
void StoreDibPixels(Bitmap& bitmap);

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    COLORREF colour = 0;
    bool null = false;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    COLORREF colour = 0;
    bool null = false;
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTW logfont = {};
    // The face, opened on first use.
    std::mutex lock;
    std::shared_ptr<SizedFace> face;
    bool openFailed = false;
};

struct DC : Object {
    DC() : Object(Kind::DC) {}
    bool memory = false;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    INT bkMode = 2;  // OPAQUE
    INT mapMode = 1; // MM_TEXT
    SIZE windowExt = {1, 1};
    SIZE viewportExt = {1, 1};
};

// The lock over every object's fields and the table.
std::recursive_mutex& TableLock();

// Enters a new object and answers its handle (null when out of memory).
HANDLE Enter(std::shared_ptr<Object> object);
// The object of a handle, of the kind asked (any kind for Kind::Any).
std::shared_ptr<Object> Find(HANDLE handle);
template <typename T>
std::shared_ptr<T> FindAs(HANDLE handle, Kind kind)
{
    std::shared_ptr<Object> object = Find(handle);
    if (!object || object->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
inline std::shared_ptr<DC> FindDC(HDC dc) { return FindAs<DC>(dc, Kind::DC); }
// Removes a handle from the table.
void Remove(HANDLE handle);

// The face of the font selected into a DC, opened when first needed; null
// when the DC is bad or its font cannot be opened.
std::shared_ptr<SizedFace> SelectedFace(HDC dc);
// The face of a font handle.
std::shared_ptr<SizedFace> FontFace(HFONT font);

// The bitmap a DC draws into (null for the screen or the stock bitmap of
// a memory DC without pixels).
std::shared_ptr<Bitmap> TargetBitmap(const DC& dc);

// Counted calls (test hooks).
void CountCall(winplat::test::GdiCall call);

}  // namespace gdi
}  // namespace winplat
