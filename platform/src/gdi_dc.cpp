// Device contexts, the stock objects, selection and deletion.
#include <cstring>

#include "gdi_objects.h"
#include "winplat/errors.h"
#include "winplat/gdi_font.h"

using namespace winplat::gdi;

namespace {

// This index is inside the stock table, but GetStockObject refuses it, so it can only be reached
// through Stock.
constexpr int kStockBitmap = 21;  // the 1 x 1 monochrome bitmap of a new memory DC
// Sizes the cached handle table. Indices that MakeStock has no case for keep a null handle.
constexpr int kStockCount = 22;

// Builds a new object for a stock index and marks it stock. DeleteObject then leaves it alone, and
// SelectObject and NewDC never record an owner DC for the stock bitmap.
std::shared_ptr<Object> MakeStock(int index)
{
    auto brush = [](COLORREF colour, bool null) {
        auto object = std::make_shared<Brush>();
        object->colour = colour;
        object->null = null;
        return std::static_pointer_cast<Object>(object);
    };
    auto pen = [](COLORREF colour, bool null) {
        auto object = std::make_shared<Pen>();
        object->colour = colour;
        object->null = null;
        return std::static_pointer_cast<Object>(object);
    };
    auto font = [](const char16_t* face, LONG height, LONG weight) {
        auto object = std::make_shared<Font>();
        object->logfont.lfHeight = height;
        object->logfont.lfWeight = weight;
        object->logfont.lfCharSet = DEFAULT_CHARSET;
        // The face name is cut so that at least the last slot of lfFaceName is never written by
        // the copy.
        for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
            object->logfont.lfFaceName[i] = face[i];
        return std::static_pointer_cast<Object>(object);
    };
    std::shared_ptr<Object> object;
    switch (index) {
    case WHITE_BRUSH: object = brush(0xFFFFFF, false); break;
    case LTGRAY_BRUSH: object = brush(0xC0C0C0, false); break;
    case GRAY_BRUSH: object = brush(0x808080, false); break;
    case DKGRAY_BRUSH: object = brush(0x404040, false); break;
    case BLACK_BRUSH: object = brush(0x000000, false); break;
    case NULL_BRUSH: object = brush(0, true); break;
    case WHITE_PEN: object = pen(0xFFFFFF, false); break;
    case BLACK_PEN: object = pen(0, false); break;
    case NULL_PEN: object = pen(0, true); break;
    case SYSTEM_FONT: object = font(u"System", 16, FW_BOLD); break;
    case DEFAULT_GUI_FONT: object = font(u"MS Shell Dlg", -11, FW_NORMAL); break;
    case kStockBitmap: {
        auto bitmap = std::make_shared<Bitmap>();
        bitmap->width = bitmap->height = 1;
        bitmap->bitsPixel = 1;
        bitmap->pixels.assign(1, 0);
        object = bitmap;
        break;
    }
    default: return nullptr;
    }
    object->stock = true;
    return object;
}

// Each stock object is made on its first request under the table lock, and its handle is cached in
// a static array for later calls. Indices outside the table give null, and unknown indices are
// tried again each time.
HGDIOBJ Stock(int index)
{
    if (index < 0 || index >= kStockCount)
        return nullptr;
    static HGDIOBJ handles[kStockCount] = {};
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (!handles[index]) {
        std::shared_ptr<Object> object = MakeStock(index);
        if (object)
            handles[index] = Enter(object);
    }
    return handles[index];
}

// Adjusts the selection count that DeleteObject checks before removing an object. A handle that
// Find does not know, such as a screen DC's null bitmap, is ignored.
void Select(HGDIOBJ handle, int delta)
{
    std::shared_ptr<Object> object = Find(handle);
    if (object)
        object->selections += delta;
}

// Gives a new DC the system font, white brush and black pen, plus the stock bitmap when it is a
// memory DC. If Enter fails, null is returned before any selection count changes. Stock takes the
// recursive lock itself, so it is safe to call both before and under the guard.
HDC NewDC(bool memory)
{
    auto dc = std::make_shared<DC>();
    dc->memory = memory;
    dc->font = Stock(SYSTEM_FONT);
    dc->brush = Stock(WHITE_BRUSH);
    dc->pen = Stock(BLACK_PEN);
    dc->bitmap = memory ? Stock(kStockBitmap) : nullptr;
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    HDC handle = static_cast<HDC>(Enter(dc));
    if (!handle)
        return nullptr;
    for (HGDIOBJ selected : {dc->font, dc->brush, dc->pen, dc->bitmap})
        Select(selected, 1);
    if (auto bitmap = FindAs<Bitmap>(dc->bitmap, Kind::Bitmap); bitmap && !bitmap->stock)
        bitmap->selectedInto = handle;
    return handle;
}

// Gives up the DC's four selections, clears the bitmap's owner when it is this DC, and removes the
// handle, so the selected objects become deletable again.
BOOL FreeDC(HDC handle)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (HGDIOBJ selected : {dc->font, dc->brush, dc->pen, dc->bitmap})
        Select(selected, -1);
    if (auto bitmap = FindAs<Bitmap>(dc->bitmap, Kind::Bitmap); bitmap && bitmap->selectedInto == handle)
        bitmap->selectedInto = nullptr;
    Remove(handle);
    return TRUE;
}

// Runs `change` on a DC's fields under the table lock; `fail` when the
// handle is not a DC.
template <typename R, typename F>
R WithDC(HDC handle, R fail, F change)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return fail;
    }
    return change(*dc);
}

}  // namespace

// Only a null window, meaning the screen, gets a DC, and any window handle fails. The screen DC
// has no bitmap, so blending onto it draws nothing.
HDC GetDC(HWND window)
{
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return NewDC(false);
}

// Only screen DCs are freed here. A memory DC gets 0 and stays alive until DeleteDC.
INT ReleaseDC(HWND, HDC dc)
{
    std::shared_ptr<DC> object = FindDC(dc);
    if (!object || object->memory)
        return 0;
    return FreeDC(dc) ? 1 : 0;
}

// A null DC is allowed. The given DC is only checked to exist; none of its settings carry over to
// the new memory DC.
HDC CreateCompatibleDC(HDC dc)
{
    if (dc && !FindDC(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return NewDC(true);
}

BOOL DeleteDC(HDC dc) { return FreeDC(dc); }

HWND WindowFromDC(HDC) { return nullptr; }

// Reports fixed screen values whatever the DC, and 0 for any other index.
INT GetDeviceCaps(HDC dc, INT index)
{
    return WithDC(dc, 0, [&](DC&) {
        switch (index) {
        case HORZRES: return 1920;
        case VERTRES: return 1080;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        default: return 0;
        }
    });
}

// The object's kind picks the DC slot it replaces, and the previous handle is returned. Bitmaps go
// only into memory DCs, and only when no other DC owns them. That refusal returns null without
// setting an error. Selecting the handle already in the slot changes no counts.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> target = FindDC(dc);
    std::shared_ptr<Object> object = Find(handle);
    if (!target || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case Kind::Font: slot = &target->font; break;
    case Kind::Brush: slot = &target->brush; break;
    case Kind::Pen: slot = &target->pen; break;
    case Kind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        if (!target->memory || (bitmap->selectedInto && bitmap->selectedInto != dc))
            return nullptr;
        slot = &target->bitmap;
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
    HGDIOBJ previous = *slot;
    if (previous == handle)
        return previous;
    // The count moves from the old object to the new one, so each DC holds exactly one selection
    // per slot.
    Select(previous, -1);
    if (auto old = FindAs<Bitmap>(previous, Kind::Bitmap); old && old->selectedInto == dc)
        old->selectedInto = nullptr;
    *slot = handle;
    Select(handle, 1);
    // Stock bitmaps never record an owner, so one stock bitmap can sit in many memory DCs at once.
    if (object->kind == Kind::Bitmap && !object->stock)
        std::static_pointer_cast<Bitmap>(object)->selectedInto = dc;
    return previous;
}

// DCs must go through DeleteDC. A stock object reports success but stays in the table. An object
// still selected into a DC fails without setting an error.
BOOL DeleteObject(HGDIOBJ handle)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<Object> object = Find(handle);
    if (!object || object->kind == Kind::DC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        return FALSE;
    Remove(handle);
    return TRUE;
}

HGDIOBJ GetStockObject(INT index)
{
    if (index == kStockBitmap)
        return nullptr;  // not a public stock object
    return Stock(index);
}

// A null buffer returns the size needed. A font is copied up to `size` bytes. Bitmaps and brushes
// need at least their full record or return 0. Pens and DCs fall to the default case and fail.
INT GetObjectW(HANDLE handle, INT size, LPVOID buffer)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<Object> object = Find(handle);
    if (!object || size < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case Kind::Font: {
        const LOGFONTW& logfont = std::static_pointer_cast<Font>(object)->logfont;
        if (!buffer)
            return sizeof(LOGFONTW);
        INT copied = size < static_cast<INT>(sizeof(LOGFONTW)) ? size : static_cast<INT>(sizeof(LOGFONTW));
        std::memcpy(buffer, &logfont, static_cast<size_t>(copied));
        return copied;
    }
    case Kind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        const DibSection* dib = bitmap->dib.get();
        if (!buffer)
            return dib ? sizeof(DIBSECTION) : sizeof(BITMAP);
        if (size < static_cast<INT>(sizeof(BITMAP)))
            return 0;
        BITMAP record = {};
        record.bmWidth = bitmap->width;
        record.bmHeight = bitmap->height;
        record.bmPlanes = 1;
        record.bmBitsPixel = bitmap->bitsPixel;
        // A bitmap's rows are padded to 16 bits, a DIB section's to 32.
        record.bmWidthBytes = dib ? ((bitmap->width * bitmap->bitsPixel + 31) / 32) * 4
                                  : ((bitmap->width * bitmap->bitsPixel + 15) / 16) * 2;
        record.bmBits = dib ? dib->bits : nullptr;
        // A DIB section is returned in full only when the buffer holds a DIBSECTION; otherwise
        // just its BITMAP part is copied.
        if (dib && size >= static_cast<INT>(sizeof(DIBSECTION))) {
            DIBSECTION section = {};
            section.dsBm = record;
            section.dsBmih = dib->header;
            std::memcpy(section.dsBitfields, dib->masks, sizeof section.dsBitfields);
            std::memcpy(buffer, &section, sizeof(section));
            return sizeof(DIBSECTION);
        }
        std::memcpy(buffer, &record, sizeof(record));
        return sizeof(BITMAP);
    }
    case Kind::Brush: {
        if (!buffer)
            return sizeof(LOGBRUSH);
        if (size < static_cast<INT>(sizeof(LOGBRUSH)))
            return 0;
        auto brush = std::static_pointer_cast<Brush>(object);
        LOGBRUSH record = {brush->null ? static_cast<UINT>(BS_NULL) : static_cast<UINT>(BS_SOLID), brush->colour, 0};
        std::memcpy(buffer, &record, sizeof(record));
        return sizeof(LOGBRUSH);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

// A handle that is not found gives 0 with no error set.
DWORD GetObjectType(HGDIOBJ handle)
{
    std::shared_ptr<Object> object = Find(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case Kind::DC: return std::static_pointer_cast<DC>(object)->memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Font: return OBJ_FONT;
    }
    return 0;
}

// An unknown object type gives null without setting an error.
HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    return WithDC(dc, static_cast<HGDIOBJ>(nullptr), [&](DC& object) -> HGDIOBJ {
        switch (type) {
        case OBJ_FONT: return object.font;
        case OBJ_BRUSH: return object.brush;
        case OBJ_PEN: return object.pen;
        case OBJ_BITMAP: return object.bitmap;
        default: return nullptr;
        }
    });
}

// The top byte of the colour is cleared before it is kept. The earlier colour is returned, or
// CLR_INVALID for a bad DC.
COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    return WithDC(dc, CLR_INVALID, [&](DC& object) {
        COLORREF previous = object.textColour;
        object.textColour = colour & 0xFFFFFF;
        return previous;
    });
}

COLORREF GetTextColor(HDC dc) { return WithDC(dc, CLR_INVALID, [](DC& object) { return object.textColour; }); }

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    return WithDC(dc, CLR_INVALID, [&](DC& object) {
        COLORREF previous = object.bkColour;
        object.bkColour = colour & 0xFFFFFF;
        return previous;
    });
}

COLORREF GetBkColor(HDC dc) { return WithDC(dc, CLR_INVALID, [](DC& object) { return object.bkColour; }); }

// The mode is checked before the DC, so a bad mode with a bad DC reports a parameter error.
INT SetBkMode(HDC dc, INT mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(dc, 0, [&](DC& object) {
        INT previous = object.bkMode;
        object.bkMode = mode;
        return previous;
    });
}

INT GetBkMode(HDC dc) { return WithDC(dc, 0, [](DC& object) { return object.bkMode; }); }

// Any mode from MM_TEXT through MM_ANISOTROPIC is accepted and only stored.
INT SetMapMode(HDC dc, INT mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(dc, 0, [&](DC& object) {
        INT previous = object.mapMode;
        object.mapMode = mode;
        return previous;
    });
}

INT GetMapMode(HDC dc) { return WithDC(dc, 0, [](DC& object) { return object.mapMode; }); }

namespace {

// Shared by the window and viewport extents through a member pointer. A zero in either direction
// is refused; negative values are kept as given.
BOOL SetExtent(HDC dc, SIZE DC::*field, INT x, INT y, LPSIZE previous)
{
    if (x == 0 || y == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDC(dc, FALSE, [&](DC& object) {
        if (previous)
            *previous = object.*field;
        object.*field = SIZE{x, y};
        return TRUE;
    });
}

// A null output pointer is refused before the DC is looked up.
BOOL GetExtent(HDC dc, SIZE DC::*field, LPSIZE size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDC(dc, FALSE, [&](DC& object) {
        *size = object.*field;
        return TRUE;
    });
}

}  // namespace

BOOL SetWindowExtEx(HDC dc, INT x, INT y, LPSIZE previous) { return SetExtent(dc, &DC::windowExt, x, y, previous); }
BOOL GetWindowExtEx(HDC dc, LPSIZE size) { return GetExtent(dc, &DC::windowExt, size); }
BOOL SetViewportExtEx(HDC dc, INT x, INT y, LPSIZE previous)
{
    return SetExtent(dc, &DC::viewportExt, x, y, previous);
}
BOOL GetViewportExtEx(HDC dc, LPSIZE size) { return GetExtent(dc, &DC::viewportExt, size); }

// No window has a client area here, so this always fails.
BOOL GetClientRect(HWND, LPRECT)
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}
