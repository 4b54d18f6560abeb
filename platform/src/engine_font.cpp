// Font objects: a realised font's metrics block, its transform and its
// glyph outlines.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// The metrics with the family, style, face and unique names after them in
// one block, as the engine hands a driver IFIMETRICS.
IFIMETRICS* NewMetrics(const FontDescription& description)
{
    // A missing family name falls back to the face name; a missing face or style name becomes
    // empty. The unique name repeats the face name.
    const std::u16string face = description.faceName ? description.faceName : u"";
    const std::u16string family = description.familyName ? description.familyName : face;
    const std::u16string style = description.styleName ? description.styleName : u"";
    const std::u16string* names[4] = {&family, &style, &face, &face};
    // The block is the IFIMETRICS followed by four null-terminated UTF-16 strings. For example,
    // the face "Ab" with no family and no style adds 3 + 1 + 3 + 3 = 10 characters, which is 20
    // bytes.
    size_t size = sizeof(IFIMETRICS);
    for (const std::u16string* name : names)
        size += (name->size() + 1) * sizeof(WCHAR);
    // Sizes that do not fit a positive 32-bit cjThis are refused.
    if (size > 0x7FFFFFFF)
        return nullptr;
    // Zeroed, so every metric not set below reads as 0.
    IFIMETRICS* ifi = static_cast<IFIMETRICS*>(std::calloc(1, size));
    if (!ifi)
        return nullptr;
    PTRDIFF offsets[4];
    size_t at = sizeof(IFIMETRICS);
    for (int i = 0; i < 4; ++i) {
        // Each name's offset is measured from the start of the block, which is how IFIMETRICS
        // locates its strings.
        offsets[i] = static_cast<PTRDIFF>(at);
        std::memcpy(reinterpret_cast<BYTE*>(ifi) + at, names[i]->c_str(), (names[i]->size() + 1) * sizeof(WCHAR));
        at += (names[i]->size() + 1) * sizeof(WCHAR);
    }
    ifi->cjThis = static_cast<ULONG>(size);
    ifi->dpwszFamilyName = offsets[0];
    ifi->dpwszStyleName = offsets[1];
    ifi->dpwszFaceName = offsets[2];
    ifi->dpwszUniqueName = offsets[3];
    ifi->jWinCharSet = description.charSet;
    ifi->usWinWeight = description.weight;
    ifi->fsSelection = description.selection;
    ifi->fsType = description.embedding;
    ifi->fwdUnitsPerEm = description.unitsPerEm;
    ifi->fwdUnderscoreSize = description.underscoreSize;
    ifi->fwdUnderscorePosition = description.underscorePosition;
    ifi->fwdStrikeoutSize = description.strikeoutSize;
    ifi->fwdStrikeoutPosition = description.strikeoutPosition;
    ifi->fwdWinAscender = ifi->fwdMacAscender = ifi->fwdTypoAscender = description.ascender;
    ifi->fwdWinDescender = description.descender;
    // The Windows descender stays positive, while the Mac and typographic descenders take the
    // negated value.
    ifi->fwdMacDescender = ifi->fwdTypoDescender = static_cast<FWORD>(-description.descender);
    // The baseline runs along +x with a 1:1 aspect and an upright caret, whatever transform the
    // font has.
    ifi->ptlBaseline = POINTL{1, 0};
    ifi->ptlAspect = POINTL{1, 1};
    ifi->ptlCaret = POINTL{0, 1};
    return ifi;
}

void FreeFont(EngineFont* font)
{
    // Also used on a half-built font from CreateFontObj. There the glyph map is empty and a
    // missing xform is skipped.
    for (auto& item : font->glyphs)
        FreePath(item.second.outline);
    if (font->xform) {
        // The transform is taken out of the owner registry before it is deleted, so a later lookup
        // cannot find it.
        RemoveAnyOwner<EngineXform>(&font->xform->pub);
        delete font->xform;
    }
    std::free(font->ifi);
    delete font;
}

}  // namespace

FONTOBJ* CreateFontObj(const FontDescription& description)
{
    EngineFont* font = new (std::nothrow) EngineFont;
    if (!font)
        return nullptr;
    font->ifi = NewMetrics(description);
    font->xform = font->ifi ? NewXform(description.xform, Owner::Engine) : nullptr;
    // If the metrics fail, no transform is made, and either failure frees the whole font.
    if (!font->xform) {
        FreeFont(font);
        return nullptr;
    }
    ULONG unique = NextUniqueNumber();
    // The same unique number fills both unique-number fields of the FONTOBJ.
    font->pub = FONTOBJ{unique, 1, 0, description.fontType, unique, 0, description.resolution, 0, nullptr, nullptr};
    EnterObject(&font->pub, Kind::Font, Owner::Caller, font);
    return &font->pub;
}

BOOL AddGlyphOutline(FONTOBJ* pfo, HGLYPH glyph, const PathBuilder& outline, FIX advance)
{
    EngineFont* font = Find<EngineFont>(pfo);
    if (!font || outline.Failed())
        return FALSE;
    // The outline becomes an engine-owned path that lives as long as the glyph entry.
    EnginePath* path = NewPath(outline.Figures(), 0, Owner::Engine);
    if (!path)
        return FALSE;
    RECTFX ink = FigureBounds(outline.Figures());
    EngineGlyph entry{};
    entry.data.gdf.ppo = &path->pub;
    entry.data.hg = glyph;
    entry.data.fxD = advance;
    // The ink box is rounded outward to whole pixels.
    entry.data.rclInk = RECTL{FXTOLFLOOR(ink.xLeft), FXTOLFLOOR(ink.yTop), FXTOLCEILING(ink.xRight),
                              FXTOLCEILING(ink.yBottom)};
    // The advance moves from 28.4 to 28.36 by shifting it 32 bits. For example, 0x18 (1.5 pixels)
    // becomes 0x18 << 32.
    entry.data.ptqD.x.QuadPart = static_cast<LONGLONG>(advance) * (1LL << 32);  // 28.4 to 28.36
    entry.outline = path;
    auto it = font->glyphs.find(glyph);
    // Adding a glyph handle again replaces its entry and frees the old outline.
    if (it != font->glyphs.end()) {
        FreePath(it->second.outline);
        it->second = entry;
    } else {
        font->glyphs.emplace(glyph, entry);
    }
    return TRUE;
}

BOOL DeleteFontObj(FONTOBJ* pfo) { return DeleteCallerObject<EngineFont>(pfo, FreeFont); }

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineFont;

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo)
{
    EngineFont* font = winplat::engine::Find<EngineFont>(pfo);
    return font ? font->ifi : nullptr;
}

XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* pfo)
{
    EngineFont* font = winplat::engine::Find<EngineFont>(pfo);
    // A registered font always has a transform, because CreateFontObj fails without one.
    return font ? &font->xform->pub : nullptr;
}

ULONG FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG, HGLYPH* phg, PVOID* ppvGlyph)
{
    EngineFont* font = winplat::engine::Find<EngineFont>(pfo);
    // Only path glyphs are served. Only the first handle, phg[0], is answered, and the result is 1
    // glyph or 0.
    if (!font || iMode != FO_PATHOBJ || !phg || !ppvGlyph)
        return 0;
    auto it = font->glyphs.find(phg[0]);
    // A realised font's glyphs are read from its face when first asked for.
    if (it == font->glyphs.end() && font->face && winplat::engine::LoadFaceGlyph(font, phg[0]))
        it = font->glyphs.find(phg[0]);
    if (it == font->glyphs.end())
        return 0;
    // Each translation hands the outline out afresh, from its first point.
    it->second.outline->cursor = winplat::engine::PathCursor{};
    *ppvGlyph = &it->second.data;
    return 1;
}
