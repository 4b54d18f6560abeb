#pragma once
// LFont: one GDI font handle (owned) and the object a canvas held before the
// font was selected into it (LCanvas::SelectFont stores it; the caller puts
// it back). Every "set" operation reads the font's LOGFONT, changes one field
// and re-creates the font; the previous-object field is kept.
//
// A font must stay alive while it is selected into a DC. Re-creating a font
// that is selected leaves the DC holding a deleted handle, so a holder that
// keeps its font selected (PdfTextHelper) selects the new font before the old
// one goes. GDI failures are not reported: a failed creation leaves a null
// handle. A font without a handle reads as an all-zero LOGFONT; setting a
// field of it, or copying it, makes no font.
#include <cstdint>

#include "winplat/gdi_records.h"
#include "winplat/types.h"

class FontAttributes;

class LFont
{
public:
    static constexpr LONG kWeightNormal = 400;
    static constexpr LONG kWeightBold = 700;
    // CLEARTYPE_NATURAL_QUALITY.
    static constexpr BYTE kClearTypeQuality = 6;
    // Characters of a face name, the terminator included (LF_FACESIZE).
    static constexpr int kFaceSize = LF_FACESIZE;

    // The empty holder.
    LFont() = default;
    // CreateFontW(height, 0, 0, 0, 700 or 400, italic, underline, strikeOut,
    // DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
    // DEFAULT_QUALITY, FF_SWISS, face).
    LFont(int32_t height, bool bold, bool underline, bool italic, const WCHAR* face, bool strikeOut);
    ~LFont();
    LFont(const LFont&) = delete;
    LFont& operator=(const LFont&) = delete;

    // Deletes the handle and clears it, so a second Delete (or the
    // destructor after it) deletes nothing.
    void Delete();
    bool IsValid() const { return handle != nullptr; }
    HFONT GetHandle() const { return handle; }
    HGDIOBJ GetPrevious() const { return previous; }
    void SetPrevious(HGDIOBJ object) { previous = object; }
    // Deletes the own font, then takes source's handle and previous object;
    // source becomes empty. Taking from itself changes nothing.
    void TakeHandle(LFont& source);

    // New holders (the caller deletes them; null when no memory) whose font
    // is made from the source's LOGFONT, with lfQuality 6 for the ClearType
    // copy; previous = null.
    static LFont* CreateClearTypeCopy(const LFont& source);
    static LFont* CreateCopy(const LFont& source);
    // Deletes the own font, makes one from the source's LOGFONT and takes the
    // source's previous object. Assigning a holder to itself changes nothing.
    void Assign(const LFont& source);
    // The two LOGFONTs are byte-for-byte equal.
    bool Equals(const LFont& other) const;

    // The font's LOGFONT (all zeros without a handle); false when GDI gives
    // none.
    bool GetLogFont(LOGFONTW& logFont) const;

    // GetTextFaceW on the screen DC with the font selected.
    void GetFaceName(WCHAR* out, int32_t count) const;
    // Re-creates when the face differs; at most 31 characters are kept.
    void SetFaceName(const WCHAR* face);
    int32_t GetHeight() const;
    void SetHeight(int32_t height);
    bool IsBold() const;
    void SetWeight(int32_t weight);
    void SetBold(bool bold);
    bool IsItalic() const;
    bool IsUnderline() const;
    bool IsStrikeOut() const;
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetStrikeOut(bool on);
    // Always re-create.
    void SetOrientation(int32_t tenths);
    void SetEscapement(int32_t tenths);

    // The font dialog, initialised with the font; OK re-creates the font
    // from the chosen LOGFONT and returns true, Cancel returns false.
    bool ChooseFont(HWND owner);
    // The size of count characters (-1: to the terminator) as one line.
    void MeasureText(const WCHAR* text, int32_t count, int32_t* width, int32_t* height) const;
    // Replaces the font: height -(size rounded half away from zero), the
    // request's bold, italic, underline and strike-out, and its face.
    void CreateFromAttributes(const FontAttributes& attributes);
    // Face, size and style of the font as GDI+ reads them.
    void GetAttributes(FontAttributes& out) const;
    // tmAscent of the font on the screen DC.
    int32_t GetAscent() const;
    // AddFontResourceExW(path, FR_PRIVATE) succeeded.
    static bool AddPrivateFontFile(const WCHAR* path);

private:
    // Deletes the handle and makes a font from logFont (null on failure).
    void Recreate(const LOGFONTW& logFont);
    // Reads the LOGFONT, lets change alter it, re-creates when it says so.
    template <typename Change>
    void Edit(Change change);

    HFONT handle = nullptr;
    HGDIOBJ previous = nullptr;
};
