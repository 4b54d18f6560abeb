#pragma once
// Shared pieces of the GDI font tests: a memory DC with a font selected, a
// face opened straight through FreeType to check GDI against, and the
// font files setup installs.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fstream>
#include <string>
#include <vector>

#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace gdi_test {

constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kLiberationSerifBold = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kNimbusSansOtf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

inline LOGFONTW Logical(const char16_t* face, LONG height = -20, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

// A memory DC with a font of its own selected; both go with the object.
class FontDC
{
public:
    explicit FontDC(const LOGFONTW& logical)
    {
        dc_ = CreateCompatibleDC(nullptr);
        font_ = CreateFontIndirectW(&logical);
        previous_ = SelectObject(dc_, font_);
    }
    ~FontDC()
    {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC dc() const { return dc_; }
    HFONT font() const { return font_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// A face opened by FreeType from a file, independently of the platform.
class FreeTypeFace
{
public:
    explicit FreeTypeFace(const char* path)
    {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, path, 0, &face_) != 0)
            face_ = nullptr;
    }
    ~FreeTypeFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

inline std::vector<BYTE> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The Windows form of a host path (drive Z: is the host's root).
inline std::u16string WindowsPath(const std::string& host)
{
    std::u16string path = u"Z:";
    for (char c : host)
        path += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return path;
}

inline DWORD Tag(const char* four)
{
    return static_cast<DWORD>(static_cast<BYTE>(four[0])) | static_cast<DWORD>(static_cast<BYTE>(four[1])) << 8 |
           static_cast<DWORD>(static_cast<BYTE>(four[2])) << 16 | static_cast<DWORD>(static_cast<BYTE>(four[3])) << 24;
}

inline const MAT2& Identity()
{
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    return identity;
}

}  // namespace gdi_test
