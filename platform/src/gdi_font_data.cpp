// A font's raw bytes (GetFontData) and the glyph indexes its own character
// map gives (GetGlyphIndicesW).
#include <cstring>
#include <mutex>
#include <set>

#include "gdi_font_tables.h"
#include "gdi_objects.h"
#include "winplat/errors.h"
#include "winplat/gdi_font.h"

namespace winplat {
namespace gdi {
namespace {

// Table tags that GetFontData is made to fail on, shared across all DCs and guarded by their own
// mutex.
struct Failures {
    std::mutex lock;
    std::set<DWORD> tables;
};

Failures& TheFailures()
{
    // Allocated once and never freed, so it stays usable during static destruction.
    static Failures* failures = new Failures;
    return *failures;
}

bool TableFails(DWORD table)
{
    Failures& failures = TheFailures();
    std::lock_guard<std::mutex> guard(failures.lock);
    return failures.tables.count(table) != 0;
}

}  // namespace
}  // namespace gdi

namespace test {

// Every later GetFontData for this table returns GDI_ERROR until ClearFontDataFailures.
void FailFontData(DWORD table)
{
    gdi::Failures& failures = gdi::TheFailures();
    std::lock_guard<std::mutex> guard(failures.lock);
    failures.tables.insert(table);
}

void ClearFontDataFailures()
{
    gdi::Failures& failures = gdi::TheFailures();
    std::lock_guard<std::mutex> guard(failures.lock);
    failures.tables.clear();
}

}  // namespace test
}  // namespace winplat

using namespace winplat::gdi;
using winplat::test::GdiCall;

// Table 0 means the whole font file; any other tag selects that table's bytes in the face at
// faceIndex. With no buffer or a zero size, it returns the bytes available from offset. Otherwise
// it copies the smaller of size and available and returns that count.
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, PVOID buffer, DWORD size)
{
    CountCall(GdiCall::GetFontData);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    // Checked before anything is read, so the failure holds for every offset; no last error is
    // set.
    if (TableFails(table))
        return GDI_ERROR;
    const std::vector<BYTE>& file = sized->Match().file->bytes;
    size_t start = 0, length = file.size();
    if (table != 0 && FindTable(file, sized->Match().faceIndex, table, &start, &length) != TableLookup::Found)
        return GDI_ERROR;
    // An offset equal to the length is allowed and yields 0 bytes.
    if (offset > length)
        return GDI_ERROR;
    size_t available = length - offset;
    // A larger count could not be told apart from GDI_ERROR in a DWORD.
    if (available > 0xFFFFFFFEu)
        return GDI_ERROR;
    if (!buffer || size == 0)
        return static_cast<DWORD>(available);
    // For example, a 100-byte table read at offset 40 with size 100 copies 60 bytes.
    size_t copied = size < available ? size : available;
    std::memcpy(buffer, file.data() + start + offset, copied);
    return static_cast<DWORD>(copied);
}

// Gives one glyph index for each UTF-16 unit. It uses the font's own cmap when that table reads,
// FreeType's map for a font without sfnt tables, and 0 otherwise. The result is count.
DWORD GetGlyphIndicesW(HDC dc, LPCWSTR text, INT count, LPWORD indices, DWORD flags)
{
    CountCall(GdiCall::GetGlyphIndices);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized || count < 0 || (count > 0 && (!text || !indices))) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    const std::vector<BYTE>& file = sized->Match().file->bytes;
    size_t start = 0, length = 0;
    CharacterMap map;
    const TableLookup lookup = FindTable(file, sized->Match().faceIndex, TableTag('c', 'm', 'a', 'p'), &start, &length);
    const bool own = lookup == TableLookup::Found && map.Read(file.data() + start, length);
    // Only a font without sfnt tables (Type 1) maps through FreeType; an
    // sfnt whose map is missing or damaged has no glyphs for any character.
    const bool freetype = lookup == TableLookup::Missing && !FT_IS_SFNT(sized->Face());
    const UINT glyphs = static_cast<UINT>(sized->Face()->num_glyphs);
    // Missing glyphs become 0xFFFF with GGI_MARK_NONEXISTING_GLYPHS, and 0 otherwise.
    const WORD missing = (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : 0;
    for (INT i = 0; i < count; ++i) {
        // Without an sfnt character map (a Type 1 font), FreeType's.
        UINT glyph = own ? map.Glyph(text[i]) : (freetype ? sized->GlyphOf(text[i]) : 0);
        // Index 0, an index past the face's glyph count and any index above 0xFFFE all count as
        // missing.
        indices[i] = (glyph == 0 || glyph >= glyphs || glyph > 0xFFFE) ? missing : static_cast<WORD>(glyph);
    }
    return static_cast<DWORD>(count);
}
