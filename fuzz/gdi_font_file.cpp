// A font file from outside: the bytes become a private font
// (AddFontResourceExW), and every font call reads it: names, metrics, glyph
// indexes, raw tables, outlines, extents and drawing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/gdi_text.h"

namespace {

// The file's first family, as the test of what to ask for.
std::u16string FamilyOf(const uint8_t* data, size_t size)
{
    // Created once for the process; if initialisation fails it stays null and every family comes
    // back empty.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    FT_Face face = nullptr;
    std::u16string family;
    // Only face 0 of the bytes is read; bytes FreeType refuses give an empty family, so the
    // logical font then names no face.
    if (library && FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) == 0) {
        // Stops at 31 units so lfFaceName keeps its zero terminator; each byte becomes one UTF-16
        // unit by its unsigned value.
        for (const char* c = face->family_name; c && *c && family.size() < LF_FACESIZE - 1; ++c)
            family += static_cast<char16_t>(static_cast<unsigned char>(*c));
        FT_Done_Face(face);
    }
    return family;
}

void Exercise(HDC dc)
{
    WCHAR face[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // A null buffer asks only for the size; a size of 1 MiB or more is skipped.
    UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size != 0 && size < (1u << 20)) {
        std::vector<BYTE> otm(size);
        GetOutlineTextMetricsW(dc, size, reinterpret_cast<OUTLINETEXTMETRICW*>(otm.data()));
    }
    const char16_t text[] = u"Az\u00e9\u0416\u4e2d\uf041\U0001F600 ";
    // Nine units with the terminator left out, the emoji counting as two (a surrogate pair), which
    // fits the 16 entries of indices.
    const INT count = static_cast<INT>(sizeof(text) / sizeof(text[0]) - 1);
    WORD indices[16];
    GetGlyphIndicesW(dc, text, count, indices, GGI_MARK_NONEXISTING_GLYPHS);
    SIZE extent;
    GetTextExtentPoint32W(dc, text, count, &extent);
    ABC abc[4];
    GetCharABCWidthsW(dc, 'a', 'd', abc);
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "name", "OS/2", "post", "maxp", "CFF "}) {
        // Packs the tag with its first character in the low byte, the order GetFontData takes
        // table tags in.
        DWORD table = static_cast<DWORD>(static_cast<BYTE>(tag[0])) | static_cast<DWORD>(static_cast<BYTE>(tag[1])) << 8 |
                      static_cast<DWORD>(static_cast<BYTE>(tag[2])) << 16 |
                      static_cast<DWORD>(static_cast<BYTE>(tag[3])) << 24;
        DWORD bytes = GetFontData(dc, table, 0, nullptr, 0);
        if (bytes != GDI_ERROR && bytes < (1u << 24)) {
            std::vector<BYTE> copy(bytes + 1);
            // The first read offers one byte more than the table holds; the second starts halfway
            // and asks for the full length, more than is left.
            GetFontData(dc, table, 0, copy.data(), bytes + 1);
            GetFontData(dc, table, bytes / 2, copy.data(), bytes);
        }
    }
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const MAT2 turn = {{0, 0}, {0, 1}, {0, -1}, {0, 0}};
    for (UINT glyph = 0; glyph < 24; ++glyph) {
        for (UINT format : {GGO_NATIVE | GGO_GLYPH_INDEX, GGO_BEZIER | GGO_GLYPH_INDEX | GGO_UNHINTED}) {
            GLYPHMETRICS gm;
            // Odd glyphs are sized through a quarter-turn matrix and even ones through the
            // identity; only a nonzero size under 16 MiB is then fetched.
            DWORD bytes = GetGlyphOutlineW(dc, glyph, format, &gm, 0, nullptr, glyph % 2 ? &turn : &identity);
            if (bytes != GDI_ERROR && bytes > 0 && bytes < (1u << 24)) {
                std::vector<BYTE> outline(bytes);
                GetGlyphOutlineW(dc, glyph, format, &gm, bytes, outline.data(), &identity);
            }
        }
    }
    RECT box = {0, 0, 40, 40};
    DrawTextW(dc, text, count, &box, DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once and tagged with the process id, so each process writes its own file.
    static const std::string path = "/tmp/vellum-fuzz-font-" + std::to_string(getpid()) + ".ttf";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::u16string windowsPath = u"Z:";
    // Builds a drive path with backslashes: /tmp/a.ttf becomes Z:\tmp\a.ttf.
    for (char c : path)
        windowsPath += c == '/' ? u'\\' : static_cast<char16_t>(c);
    if (AddFontResourceExW(windowsPath.c_str(), FR_PRIVATE, nullptr) > 0) {
        LOGFONTW logical = {};
        // The input size picks the style: 50 bytes gives height -18, normal weight (50 % 3 is 2)
        // and italic (50 % 5 is 0).
        logical.lfHeight = -(8 + static_cast<LONG>(size % 40));
        logical.lfWeight = size % 3 ? FW_NORMAL : FW_BOLD;
        logical.lfItalic = size % 5 == 0;
        const std::u16string family = FamilyOf(data, size);
        for (size_t i = 0; i < family.size(); ++i)
            logical.lfFaceName[i] = family[i];
        HFONT font = CreateFontIndirectW(&logical);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 40);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        Exercise(dc);
        // The original bitmap and font go back in before the deletions, so neither is deleted
        // while still selected.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteObject(font);
        DeleteDC(dc);
        RemoveFontResourceExW(windowsPath.c_str(), FR_PRIVATE, nullptr);
    }
    // Removed whether or not the font was added.
    std::remove(path.c_str());
    return 0;
}
