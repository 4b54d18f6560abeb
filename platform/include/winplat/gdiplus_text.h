/*
 * Wraps native string-format, font-family and font handles, one owned handle per object.
 * Constructors create it, destructors delete it, copying is disabled, and Clone builds a separate
 * native copy through the protected adopting constructor. Setters and getters forward to a flat
 * call and route the status through SetStatus, with getters returning a seeded default when the
 * call does not write. Formats and families reach GraphicsPath::AddString through friendship. A
 * Font can be built from a family, a GDI device context or a LOGFONTW, and GetFamily hands its
 * family back by replacing a FontFamily's handle.
 */
#pragma once
// Gdiplus::StringFormat (alignment, trimming, format flags) and
// Gdiplus::FontFamily (a family by name), as text outlines take them.
#include <new>

#include "winplat/gdi.h"
#include "winplat/gdiplus_flat.h"

namespace Gdiplus {

class StringFormat : public GdiplusObjectStatus
{
public:
    StringFormat(INT formatFlags = 0, LANGID language = 0)
    {
        lastResult = DllExports::GdipCreateStringFormat(formatFlags, language, &nativeFormat);
    }
    virtual ~StringFormat() { DllExports::GdipDeleteStringFormat(nativeFormat); }
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;

    StringFormat* Clone() const
    {
        GpStringFormat* clone = nullptr;
        Status status = DllExports::GdipCloneStringFormat(nativeFormat, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeleteStringFormat,
                          [](GpStringFormat* native) { return new (std::nothrow) StringFormat(native, Ok); });
    }

    // Replaces the whole flag set rather than adding to it.
    Status SetFormatFlags(INT flags) { return SetStatus(DllExports::GdipSetStringFormatFlags(nativeFormat, flags)); }
    INT GetFormatFlags() const
    {
        INT flags = 0;
        SetStatus(DllExports::GdipGetStringFormatFlags(nativeFormat, &flags));
        return flags;
    }
    Status SetAlignment(StringAlignment align)
    {
        return SetStatus(DllExports::GdipSetStringFormatAlign(nativeFormat, align));
    }
    StringAlignment GetAlignment() const
    {
        // StringAlignmentNear is returned only when the query does not write a value.
        StringAlignment align = StringAlignmentNear;
        SetStatus(DllExports::GdipGetStringFormatAlign(nativeFormat, &align));
        return align;
    }
    Status SetLineAlignment(StringAlignment align)
    {
        return SetStatus(DllExports::GdipSetStringFormatLineAlign(nativeFormat, align));
    }
    StringAlignment GetLineAlignment() const
    {
        StringAlignment align = StringAlignmentNear;
        SetStatus(DllExports::GdipGetStringFormatLineAlign(nativeFormat, &align));
        return align;
    }
    Status SetTrimming(StringTrimming trimming)
    {
        return SetStatus(DllExports::GdipSetStringFormatTrimming(nativeFormat, trimming));
    }
    StringTrimming GetTrimming() const
    {
        StringTrimming trimming = StringTrimmingNone;
        SetStatus(DllExports::GdipGetStringFormatTrimming(nativeFormat, &trimming));
        return trimming;
    }

protected:
    // Adopts an existing native format, as Clone does; the destructor deletes it.
    StringFormat(GpStringFormat* native, Status status) : GdiplusObjectStatus(status), nativeFormat(native) {}

    GpStringFormat* nativeFormat = nullptr;

    friend class GraphicsPath;
};

// A collection of fonts; only the system's installed fonts exist, so this
// class only names the parameter that asks for a private one.
class FontCollection;

class FontFamily : public GdiplusObjectStatus
{
public:
    // Holds no native family, so IsAvailable is FALSE until Font::GetFamily fills it.
    FontFamily() = default;
    // A private collection is not offered: it must be null.
    FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr)
    {
        // A non-null collection is refused with NotImplemented before any native call, leaving
        // nativeFamily null; otherwise the name is looked up among the installed fonts.
        lastResult = fontCollection ? NotImplemented
                                    : DllExports::GdipCreateFontFamilyFromName(name, nullptr, &nativeFamily);
    }
    virtual ~FontFamily() { DllExports::GdipDeleteFontFamily(nativeFamily); }
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    FontFamily* Clone() const
    {
        GpFontFamily* clone = nullptr;
        Status status = DllExports::GdipCloneFontFamily(nativeFamily, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeleteFontFamily,
                          [](GpFontFamily* native) { return new (std::nothrow) FontFamily(native, Ok); });
    }
    // name: room for LF_FACESIZE characters.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const
    {
        return SetStatus(DllExports::GdipGetFamilyName(nativeFamily, name, language));
    }
    // Tests only the handle, not lastResult.
    BOOL IsAvailable() const { return nativeFamily != nullptr; }

protected:
    FontFamily(GpFontFamily* native, Status status) : GdiplusObjectStatus(status), nativeFamily(native) {}

    GpFontFamily* nativeFamily = nullptr;

    friend class GraphicsPath;
    // Font reads nativeFamily to create a font, and its GetFamily swaps the handle in place.
    friend class Font;
};

// A font: a family, an em size and a style. Made from a GDI font, it keeps
// the GDI font's face, size and style.
class Font : public GdiplusObjectStatus
{
public:
    // Takes the font currently selected into hdc.
    Font(HDC hdc) { lastResult = DllExports::GdipCreateFontFromDC(hdc, &nativeFont); }
    Font(HDC hdc, const HFONT hfont)
    {
        LOGFONTW logfont = {};
        // GetObjectW returns the number of bytes written and 0 on failure. A null hfont or a
        // failed read falls back to the font selected into hdc.
        if (hfont && GetObjectW(hfont, sizeof(logfont), &logfont))
            lastResult = DllExports::GdipCreateFontFromLogfontW(hdc, &logfont, &nativeFont);
        else
            lastResult = DllExports::GdipCreateFontFromDC(hdc, &nativeFont);
    }
    Font(HDC hdc, const LOGFONTW* logfont)
    {
        lastResult = DllExports::GdipCreateFontFromLogfontW(hdc, logfont, &nativeFont);
    }
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
    {
        // With the default UnitPoint, an emSize of 12 means 12 points; a null family is passed on
        // as null.
        lastResult = DllExports::GdipCreateFont(family ? family->nativeFamily : nullptr, emSize, style, unit,
                                                &nativeFont);
    }
    virtual ~Font() { DllExports::GdipDeleteFont(nativeFont); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Font* Clone() const
    {
        GpFont* clone = nullptr;
        Status status = DllExports::GdipCloneFont(nativeFont, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeleteFont,
                          [](GpFont* native) { return new (std::nothrow) Font(native, Ok); });
    }
    // family: a FontFamily the call fills (its earlier family is deleted).
    Status GetFamily(FontFamily* family) const
    {
        if (!family)
            return SetStatus(InvalidParameter);
        GpFontFamily* native = nullptr;
        Status status = DllExports::GdipGetFamily(nativeFont, &native);
        // The old handle is deleted before the new one is stored, so it does not leak. On failure,
        // family keeps its old handle but still takes the failing status.
        if (status == Ok) {
            DllExports::GdipDeleteFontFamily(family->nativeFamily);
            family->nativeFamily = native;
        }
        family->lastResult = status;
        return SetStatus(status);
    }
    INT GetStyle() const
    {
        INT style = 0;
        SetStatus(DllExports::GdipGetFontStyle(nativeFont, &style));
        return style;
    }
    REAL GetSize() const
    {
        // 0 when the query fails without writing a size.
        REAL size = 0;
        SetStatus(DllExports::GdipGetFontSize(nativeFont, &size));
        return size;
    }
    Unit GetUnit() const
    {
        // UnitWorld is the fallback when the query does not write a unit.
        Unit unit = UnitWorld;
        SetStatus(DllExports::GdipGetFontUnit(nativeFont, &unit));
        return unit;
    }
    // No Graphics class is offered: the logical font is that of the
    // screen.
    Status GetLogFontW(LOGFONTW* logfont) const
    {
        return SetStatus(DllExports::GdipGetLogFontW(nativeFont, nullptr, logfont));
    }
    // True whenever a native font is held, whatever lastResult says.
    BOOL IsAvailable() const { return nativeFont != nullptr; }

protected:
    // Adopts an existing native font, as Clone does; the destructor deletes it.
    Font(GpFont* native, Status status) : GdiplusObjectStatus(status), nativeFont(native) {}

    GpFont* nativeFont = nullptr;
};

}  // namespace Gdiplus
