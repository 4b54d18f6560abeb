#pragma once
// FontAttributes: a font request {face name, size in points, style flags},
// handed from the text hook to the text writer and used by the GDI+ text
// outlines of LGraphicsPath. The flag bits are those of GDI+'s FontStyle.
// The PDF writer never reads the strike-out bit.
//
// Inline members only: the imaging library uses it without linking the PDF
// writer.
#include <cstdint>

#include "winplat/types.h"

class FontAttributes
{
public:
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kUnderline = 4;
    static constexpr int32_t kStrikeOut = 8;
    // Characters of the face name buffer, the terminator included.
    static constexpr int kFaceSize = 260;

    // face may be null (""); a longer name is cut to 259 characters.
    FontAttributes(const WCHAR* face, float size, int32_t flags) : size(size), flags(flags) { SetFaceName(face); }

    const WCHAR* GetFaceName() const { return faceName; }
    float GetSize() const { return size; }
    int32_t GetFlags() const { return flags; }
    bool IsBold() const { return (flags & kBold) != 0; }
    bool IsItalic() const { return (flags & kItalic) != 0; }
    bool IsUnderline() const { return (flags & kUnderline) != 0; }
    bool IsStrikeOut() const { return (flags & kStrikeOut) != 0; }

    void SetFaceName(const WCHAR* face)
    {
        int length = 0;
        if (face) {
            for (; length < kFaceSize - 1 && face[length]; ++length)
                faceName[length] = face[length];
        }
        faceName[length] = 0;
    }
    void SetSize(float value) { size = value; }
    void SetFlags(int32_t value) { flags = value; }

private:
    WCHAR faceName[kFaceSize] = {};
    float size;
    int32_t flags;
};
