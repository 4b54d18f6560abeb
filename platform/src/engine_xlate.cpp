// Colour translations (XLATEOBJ): trivial, tables and bit fields, with the
// builders GDI uses and the services a driver reads them through.
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// Upper bound on entries for the table and palette builders.
constexpr ULONG kMaxEntries = 65536;
// Returned by XLATEOBJ_iXlate when it has no translation to give.
constexpr ULONG kNoTranslation = 0xFFFFFFFFu;

// The lowest set bit of a mask and the number of set bits above it; false
// when the set bits are not one run.
bool MaskShape(FLONG mask, int* shift, int* width)
{
    // A zero mask has no lowest bit, and the loop below would never end.
    if (mask == 0)
        return false;
    int s = 0;
    while (!(mask & (1u << s)))
        ++s;
    int w = 0;
    // Counts the run of set bits that starts at the lowest one, stopping at bit 31.
    while (s + w < 32 && (mask & (1u << (s + w))))
        ++w;
    *shift = s;
    *width = w;
    // The mask is one run when the run reaches bit 31 or nothing is set above it. Example: 0xF800
    // gives shift 11, width 5, and 0xF800 >> 16 == 0, so true. 0x0505 gives shift 0, width 1, and
    // 0x505 >> 1 is nonzero, so false.
    return s + w == 32 || (mask >> (s + w)) == 0;
}

// The channel of value under mask, widened to 8 bits by repeating its bits.
ULONG Channel(ULONG value, FLONG mask)
{
    int shift = 0, width = 0;
    if (!MaskShape(mask, &shift, &width))
        return 0;
    const ULONG field = (value & mask) >> shift;
    // A field of 8 bits or more keeps its top 8 bits; a 10-bit 0x3FF gives 0xFF.
    if (width >= 8)
        return field >> (width - 8);
    ULONG wide = 0;
    int bits = 0;
    // Narrow fields are repeated until at least 8 bits are filled, then the top 8 are kept.
    // Example with a 5-bit field: 0x1F becomes 0x3FF, and >> 2 gives 0xFF. 0x10 becomes 0x210, and
    // >> 2 gives 0x84.
    while (bits < 8) {
        wide = (wide << width) | field;
        bits += width;
    }
    return (wide >> (bits - 8)) & 0xFF;
}

ULONG InMode(ULONG red, ULONG green, ULONG blue, ULONG mode)
{
    // PAL_RGB puts red in the low byte. Every other mode is packed as BGR, with blue low and red
    // in bits 16 to 23.
    return mode == PAL_RGB ? red | (green << 8) | (blue << 16) : blue | (green << 8) | (red << 16);
}

}  // namespace

// Trivial objects return the index unchanged, and table objects look it up, giving 0 past the end.
// Anything else is read as bit fields. Example: masks 0xF800, 0x07E0 and 0x001F with index 0xF800
// give red 0xFF, green 0 and blue 0, which is 0xFF0000 in BGR.
ULONG TranslateIndex(const EngineXlate& xlate, ULONG index)
{
    if (xlate.pub.flXlate & XO_TRIVIAL)
        return index;
    if (xlate.pub.flXlate & XO_TABLE)
        return index < xlate.table.size() ? xlate.table[index] : 0;
    return InMode(Channel(index, xlate.masks[0]), Channel(index, xlate.masks[1]), Channel(index, xlate.masks[2]),
                  xlate.destMode);
}

EngineXlate* NewXlate(FLONG flags, USHORT sourceType, ULONG destMode)
{
    EngineXlate* xlate = new (std::nothrow) EngineXlate;
    if (!xlate)
        return nullptr;
    // Each object gets a fresh iUniq. cEntries and pulXlate start empty and are filled by the
    // table builders.
    xlate->pub = XLATEOBJ{NextUniqueNumber(), flags, sourceType, static_cast<USHORT>(destMode), 0, nullptr};
    xlate->destMode = destMode;
    EnterObject(&xlate->pub, Kind::Xlate, Owner::Caller, xlate);
    return xlate;
}

void FreeXlate(EngineXlate* xlate)
{
    // Null is accepted. The lookup entry is removed before the object is deleted.
    if (!xlate)
        return;
    RemoveAnyOwner<EngineXlate>(&xlate->pub);
    delete xlate;
}

XLATEOBJ* CreateTrivialXlateObj()
{
    EngineXlate* xlate = NewXlate(XO_TRIVIAL, PAL_BGR, PAL_BGR);
    return xlate ? &xlate->pub : nullptr;
}

XLATEOBJ* CreateTableXlateObj(const ULONG* indices, ULONG count)
{
    // Rejects a null array, zero entries, or more than kMaxEntries.
    if (!indices || count == 0 || count > kMaxEntries)
        return nullptr;
    EngineXlate* xlate = NewXlate(XO_TABLE, PAL_INDEXED, PAL_BGR);
    if (!xlate)
        return nullptr;
    // The indices are copied, so the caller's array need not outlive the object. pulXlate points
    // into table and stays valid as long as table is not resized.
    xlate->table.assign(indices, indices + count);
    xlate->pub.cEntries = count;
    xlate->pub.pulXlate = xlate->table.data();
    return &xlate->pub;
}

XLATEOBJ* CreatePaletteXlateObj(const RGBQUAD* colours, ULONG count, ULONG destMode)
{
    if (!colours || count == 0 || count > kMaxEntries || (destMode != PAL_BGR && destMode != PAL_RGB))
        return nullptr;
    EngineXlate* xlate = NewXlate(XO_TABLE, PAL_INDEXED, destMode);
    if (!xlate)
        return nullptr;
    // Each colour is packed in the destination order. For example, red 0x11, green 0x22 and blue
    // 0x33 give 0x112233 for PAL_BGR and 0x332211 for PAL_RGB.
    xlate->table.resize(count);
    for (ULONG i = 0; i < count; ++i)
        xlate->table[i] = InMode(colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, destMode);
    // The copy is what XO_SRCPALETTE reports. Objects made by CreateTableXlateObj leave it empty,
    // so they report 0 colours.
    xlate->sourceColours = xlate->table;
    xlate->pub.cEntries = count;
    xlate->pub.pulXlate = xlate->table.data();
    return &xlate->pub;
}

XLATEOBJ* CreateBitfieldsXlateObj(FLONG red, FLONG green, FLONG blue, ULONG destMode)
{
    int shift = 0, width = 0;
    // shift and width are overwritten and unused; each call only checks that a mask is one
    // contiguous run. The three masks must not overlap, and the destination must be PAL_BGR or
    // PAL_RGB.
    if (!MaskShape(red, &shift, &width) || !MaskShape(green, &shift, &width) || !MaskShape(blue, &shift, &width) ||
        (red & green) || (red & blue) || (green & blue) || (destMode != PAL_BGR && destMode != PAL_RGB))
        return nullptr;
    // Flags 0 set neither XO_TRIVIAL nor XO_TABLE, so TranslateIndex takes the bit-field path.
    EngineXlate* xlate = NewXlate(0, PAL_BITFIELDS, destMode);
    if (!xlate)
        return nullptr;
    xlate->masks[0] = red;
    xlate->masks[1] = green;
    xlate->masks[2] = blue;
    return &xlate->pub;
}

BOOL DeleteXlateObj(XLATEOBJ* pxlo) { return DeleteCallerObject<EngineXlate>(pxlo); }

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineXlate;

ULONG XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor)
{
    // Objects made by the builders are found here. Any other pointer is read only through its
    // public fields.
    if (EngineXlate* xlate = winplat::engine::Find<EngineXlate>(pxlo))
        return winplat::engine::TranslateIndex(*xlate, iColor);
    // A driver's copy of the public fields: what they say.
    if (!pxlo)
        return winplat::engine::kNoTranslation;
    if (pxlo->flXlate & XO_TRIVIAL)
        return iColor;
    if ((pxlo->flXlate & XO_TABLE) && pxlo->pulXlate)
        return iColor < pxlo->cEntries ? pxlo->pulXlate[iColor] : 0;
    return winplat::engine::kNoTranslation;
}

ULONG* XLATEOBJ_piVector(XLATEOBJ* pxlo)
{
    EngineXlate* xlate = winplat::engine::Find<EngineXlate>(pxlo);
    // Returns null for non-table objects and for any XLATEOBJ these builders did not make.
    return xlate && (xlate->pub.flXlate & XO_TABLE) ? xlate->table.data() : nullptr;
}

// With a null pPal, returns how many entries iPal has. Otherwise copies and returns the smaller of
// that count and cPal. Example: 3 bit-field masks with cPal 2 copy 2 and return 2. An unknown iPal
// gives 0.
ULONG XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal)
{
    EngineXlate* xlate = winplat::engine::Find<EngineXlate>(pxlo);
    if (!xlate)
        return 0;
    const ULONG* entries = nullptr;
    ULONG count = 0;
    switch (iPal) {
    case XO_SRCPALETTE:
        entries = xlate->sourceColours.data();
        count = static_cast<ULONG>(xlate->sourceColours.size());
        break;
    case XO_SRCBITFIELDS:
        // Masks are reported only for a bit-field source; other objects give 0.
        if (xlate->pub.iSrcType == PAL_BITFIELDS) {
            entries = xlate->masks;
            count = 3;
        }
        break;
    case XO_DESTPALETTE:
        // The destination is reported as one entry: the mode itself.
        entries = &xlate->destMode;
        count = 1;
        break;
    default:
        break;
    }
    if (pPal) {
        for (ULONG i = 0; i < count && i < cPal; ++i)
            pPal[i] = entries[i];
        return count < cPal ? count : cPal;
    }
    return count;
}
