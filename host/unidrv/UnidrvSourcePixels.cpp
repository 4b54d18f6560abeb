/*
 * Init checks that the surface's rows can hold its pixels, then chooses how Translate turns raw
 * values into 24-bit BGR: unchanged, through a table of colours, or through three bit fields.
 * FieldOf finds a mask's bit field once per call, and Widen scales each field to 8 bits on every
 * read.
 */
#include "host/unidrv/UnidrvSourcePixels.h"

#include "winplat/engine.h"

namespace {

// Any other format (a compressed one, say) gives 0, which makes Init fail.
ULONG BitsOf(ULONG format)
{
    switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
    }
}

// The largest table kept for a translation of deep sources.
constexpr ULONG kMaxTable = 65536;

}  // namespace

UnidrvSourcePixels::Field UnidrvSourcePixels::FieldOf(ULONG mask)
{
    Field field;
    if (mask == 0)
        return field;
    // The shift is the count of zero bits below the field; a zero mask has already returned, so
    // this loop ends.
    while (!(mask & (1u << field.shift)))
        ++field.shift;
    // The width counts the one bits that follow the shift without a gap: 0xF800 gives shift 11 and
    // width 5.
    while (field.shift + field.width < 32 && (mask & (1u << (field.shift + field.width))))
        ++field.width;
    return field;
}

ULONG UnidrvSourcePixels::Widen(ULONG value, const Field& field)
{
    if (field.width == 0)
        return 0;
    const ULONG bits = (value >> field.shift) & (field.width >= 32 ? 0xFFFFFFFFu : (1u << field.width) - 1);
    // A field of 8 bits or more keeps only its top 8 bits.
    if (field.width >= 8)
        return (bits >> (field.width - 8)) & 0xFF;
    // Repeating the bits takes the largest value to 255.
    ULONG wide = 0;
    int count = 0;
    // Bits are repeated until there are 8 or more, then the top 8 are kept. A 5-bit 31 becomes
    // 255, and a 5-bit 16 becomes 1000010000, which shifts down to 132.
    while (count < 8) {
        wide = (wide << field.width) | bits;
        count += field.width;
    }
    return (wide >> (count - 8)) & 0xFF;
}

bool UnidrvSourcePixels::Init(const SURFOBJ* surface, XLATEOBJ* pxlo)
{
    kind_ = Kind::AsIs;
    table_.clear();
    if (!surface)
        return false;
    bits_ = BitsOf(surface->iBitmapFormat);
    width_ = surface->sizlBitmap.cx;
    height_ = surface->sizlBitmap.cy;
    scan0_ = static_cast<const BYTE*>(surface->pvScan0);
    delta_ = surface->lDelta;
    // The row step's size must cover the bytes one row needs: a width of 10 at 4 bits needs (40 +
    // 7) / 8 = 5 bytes.
    const LONGLONG step = delta_ < 0 ? -static_cast<LONGLONG>(delta_) : delta_;
    if (bits_ == 0 || !scan0_ || width_ <= 0 || height_ <= 0 ||
        step < (static_cast<LONGLONG>(width_) * bits_ + 7) / 8)
        return false;
    if (!pxlo || (pxlo->flXlate & XO_TRIVIAL))
        return true;
    if (bits_ <= 8) {
        // One entry for each possible index, each translated once: 2 entries at 1 bit, 256 at 8
        // bits.
        table_.resize(size_t(1) << bits_);
        for (ULONG i = 0; i < table_.size(); ++i)
            table_[i] = XLATEOBJ_iXlate(pxlo, i) & 0xFFFFFF;
        kind_ = Kind::Table;
        return true;
    }
    ULONG masks[3] = {};
    // The masks come back as red, green and blue; Translate places blue in the low byte.
    if (XLATEOBJ_cGetPalette(pxlo, XO_SRCBITFIELDS, 3, masks) == 3) {
        for (int i = 0; i < 3; ++i)
            fields_[i] = FieldOf(masks[i]);
        kind_ = Kind::Fields;
        return true;
    }
    if ((pxlo->flXlate & XO_TABLE) && pxlo->pulXlate && pxlo->cEntries <= kMaxTable) {
        table_.assign(pxlo->pulXlate, pxlo->pulXlate + pxlo->cEntries);
        kind_ = Kind::Table;
        return true;
    }
    return false;
}

ULONG UnidrvSourcePixels::Translate(ULONG raw) const
{
    switch (kind_) {
    // A raw value past the table reads as 0.
    case Kind::Table: return raw < table_.size() ? table_[raw] : 0;
    case Kind::Fields:
        return Widen(raw, fields_[2]) | (Widen(raw, fields_[1]) << 8) | (Widen(raw, fields_[0]) << 16);
    // As-is pixels keep their low 24 bits, which drops the top byte of a 32-bit pixel.
    default: return raw & 0xFFFFFF;
    }
}
