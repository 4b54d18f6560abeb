#pragma once
// Gdiplus::StringFormat (alignment, trimming, format flags) and
// Gdiplus::FontFamily (a family by name), as text outlines take them.
#include <new>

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
    FontFamily() = default;
    // A private collection is not offered: it must be null.
    FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr)
    {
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
    BOOL IsAvailable() const { return nativeFamily != nullptr; }

protected:
    FontFamily(GpFontFamily* native, Status status) : GdiplusObjectStatus(status), nativeFamily(native) {}

    GpFontFamily* nativeFamily = nullptr;

    friend class GraphicsPath;
};

}  // namespace Gdiplus
