// String formats and font families.
#include "gdiplus_object.h"
#include "winplat/gdiplus_flat.h"

// Holds the settings of one string format, which the flat functions below read and write field by
// field. Creation sets only flags and language, so alignment, line alignment and trimming keep
// these defaults until set. Cloning copies the whole object through NewObject.
class Gdiplus::GpStringFormat
{
public:
    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::StringFormat> live;
    // Stored exactly as given, with no check of the bits; setting the flags replaces them all at
    // once.
    INT flags = 0;
    LANGID language = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
    StringTrimming trimming = StringTrimmingCharacter;
};

#include "gdiplus_font_family.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// Takes only values from Near through Far and relies on those enum values being consecutive; any
// other value makes the setters answer InvalidParameter without changing the format.
bool IsValidAlignment(StringAlignment align) { return align >= StringAlignmentNear && align <= StringAlignmentFar; }

// Answers CheckRunning's failure first, then InvalidParameter when either the object or the output
// pointer is null. Setters have no output pointer, so they pass the format twice and only the
// format is tested.
template <typename Object>
Status Check(const Object* object, const void* out)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    return object && out ? Ok : InvalidParameter;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

// The running check comes before the null test, so when the library is not running, *format is not
// touched even if it is valid.
Status WINAPI GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!format)
        return InvalidParameter;
    *format = NewObject<GpStringFormat>(Kind::StringFormat);
    // A failed allocation leaves *format null and answers OutOfMemory, with no flags or language
    // stored.
    if (!*format)
        return OutOfMemory;
    (*format)->flags = formatAttributes;
    (*format)->language = language;
    return Ok;
}

Status WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone)
{
    if (Status s = Check(format, clone); s != Ok)
        return s;
    *clone = NewObject<GpStringFormat>(Kind::StringFormat, *format);
    return *clone ? Ok : OutOfMemory;
}

Status WINAPI GdipDeleteStringFormat(GpStringFormat* format)
{
    if (!format)
        return InvalidParameter;
    // No liveness check is made beyond the null test; the object is destroyed as it stands.
    delete format;
    return Ok;
}

Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags)
{
    if (Status s = Check(format, format); s != Ok)
        return s;
    format->flags = flags;
    return Ok;
}

Status WINAPI GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags)
{
    return ReadField(format, flags, &GpStringFormat::flags);
}

Status WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align)
{
    if (Status s = Check(format, format); s != Ok)
        return s;
    if (!IsValidAlignment(align))
        return InvalidParameter;
    format->align = align;
    return Ok;
}

Status WINAPI GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align)
{
    return ReadField(format, align, &GpStringFormat::align);
}

Status WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align)
{
    if (Status s = Check(format, format); s != Ok)
        return s;
    if (!IsValidAlignment(align))
        return InvalidParameter;
    format->lineAlign = align;
    return Ok;
}

Status WINAPI GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align)
{
    return ReadField(format, align, &GpStringFormat::lineAlign);
}

Status WINAPI GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming)
{
    if (Status s = Check(format, format); s != Ok)
        return s;
    // The range test relies on the StringTrimming values running consecutively from None to
    // EllipsisPath.
    if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath)
        return InvalidParameter;
    format->trimming = trimming;
    return Ok;
}

Status WINAPI GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming)
{
    return ReadField(format, trimming, &GpStringFormat::trimming);
}

// Only the default collection is served: any collection given answers NotImplemented, with the
// output already cleared to null. The name is measured up to LF_FACESIZE characters, so an empty
// name answers InvalidParameter and a name of LF_FACESIZE (32) or more characters answers
// FontFamilyNotFound.
Status WINAPI GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                           GpFontFamily** fontFamily)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!name || !fontFamily)
        return InvalidParameter;
    *fontFamily = nullptr;
    if (fontCollection)
        return NotImplemented;
    size_t length = 0;
    // The bound stops the scan at LF_FACESIZE, so a long name without a terminator is never read
    // past that point.
    while (name[length] && length < LF_FACESIZE)
        ++length;
    if (length == 0)
        return InvalidParameter;
    // A name of exactly 32 characters would leave no room for a terminator in a 32-character
    // buffer, so it is refused along with longer ones.
    if (length >= LF_FACESIZE)
        return FontFamilyNotFound;  // no face name is that long
    *fontFamily = NewObject<GpFontFamily>(Kind::FontFamily);
    if (!*fontFamily)
        return OutOfMemory;
    // Only the counted characters are copied; no terminator is written here.
    for (size_t i = 0; i < length; ++i)
        (*fontFamily)->name[i] = name[i];
    return Ok;
}

Status WINAPI GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clone)
{
    if (Status s = Check(fontFamily, clone); s != Ok)
        return s;
    *clone = NewObject<GpFontFamily>(Kind::FontFamily, *fontFamily);
    return *clone ? Ok : OutOfMemory;
}

Status WINAPI GdipDeleteFontFamily(GpFontFamily* fontFamily)
{
    if (!fontFamily)
        return InvalidParameter;
    delete fontFamily;
    return Ok;
}

// The language argument is ignored. All LF_FACESIZE elements of the stored name are copied, so the
// caller's buffer must hold the full LF_FACESIZE characters whatever the name's length.
Status WINAPI GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE], LANGID)
{
    if (Status s = Check(family, name); s != Ok)
        return s;
    for (int i = 0; i < LF_FACESIZE; ++i)
        name[i] = family->name[i];
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
