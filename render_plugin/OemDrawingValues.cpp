#include "render_plugin/OemDrawingValues.h"

#include <cmath>

#include "foundation/LArray.h"
#include "winplat/engine.h"

namespace {

constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;
constexpr float kDeviceUnitsPerPoint = 4.0f;

// LineStyle's codes (cap: 0 flat, 1 square, 2 round; join: 0 miter,
// 1 bevel, 2 round).
struct CapCodes {
    int32_t cap;
    int32_t dashCap;
};

CapCodes CapsOf(ULONG endCap)
{
    switch (endCap) {
    case ENDCAP_ROUND:
        return CapCodes{2, 1};
    case ENDCAP_SQUARE:
        return CapCodes{1, 0};
    default:
        return CapCodes{0, 0};
    }
}

int32_t JoinOf(ULONG join)
{
    switch (join) {
    case JOIN_ROUND:
        return 2;
    case JOIN_BEVEL:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

bool ColourFromMix(OptionalColour& colour, int mix, BRUSHOBJ* brush)
{
    if (!brush)
        return true;
    ULONG value = 0;
    switch (mix) {
    case R2_BLACK:
        value = 0;
        break;
    case R2_WHITE:
        value = 0xFFFFFF;
        break;
    case R2_COPYPEN:
        value = BRUSHOBJ_ulGetBrushColor(brush);
        break;
    case R2_NOTCOPYPEN:
        value = BRUSHOBJ_ulGetBrushColor(brush);
        if (value != kNoSolidColour)
            value ^= 0xFFFFFF;
        break;
    default:
        return false;
    }
    if (value == kNoSolidColour)
        return false;
    const BYTE alpha = static_cast<BYTE>(255 - (value >> 24));
    colour.SetColour(AlphaColour(Colour(value & 0xFFFFFF), alpha));
    colour.SetIsSet(1);
    return true;
}

bool IsWindingFill(FLONG flOptions) { return flOptions == FP_WINDINGMODE; }

// Caps and join (LineStyle codes):
//
//   la->iEndCap     start and end cap  dash cap      la->iJoin    join
//   ENDCAP_ROUND    2 round            1 round       JOIN_ROUND   2 round
//   ENDCAP_SQUARE   1 square           0 flat        JOIN_BEVEL   1 bevel
//   ENDCAP_BUTT     0 flat             0 flat        JOIN_MITER   0 miter
void LineAttrsToPen(LineStyle& style, const LINEATTRS* la)
{
    if (!la)
        return;
    const CapCodes caps = CapsOf(la->iEndCap);
    style.SetStartCap(caps.cap);
    style.SetEndCap(caps.cap);
    style.SetDashCap(caps.dashCap);
    style.SetLineJoin(JoinOf(la->iJoin));
    style.SetMiterLimit(la->eMiterLimit);
    if (la->cstyle <= 1 || !la->pstyle)
        return;
    const bool geometric = (la->fl & LA_GEOMETRIC) != 0;
    // Geometric entries are lengths in the width's units; LineStyle wants
    // them as multiples of the width.
    const float width = geometric ? la->elWidth.e : 1.0f;
    if (!(width > 0.0f) || !std::isfinite(width))
        return;
    auto entry = [&](ULONG i) {
        return geometric ? la->pstyle[i].e / width : static_cast<float>(la->pstyle[i].l);
    };
    const ULONG count = la->cstyle;
    if (!(la->fl & LA_STARTGAP)) {
        LArray<float> dashes(count);
        if (!dashes.IsSet())
            return;
        for (ULONG i = 0; i < count; ++i)
            *dashes.At(i) = entry(i);
        style.SetDashArray(dashes);
        return;
    }
    // The style starts with a gap: gap, dash, gap, ... (an odd count
    // repeats with the two swapped, so two rounds make its period). The
    // pattern starts with a dash: the period's entries from the second on,
    // the first gap last, and the line starts where that gap does.
    const uint64_t entries = count % 2 ? 2 * uint64_t(count) : count;
    LArray<float> dashes(entries);
    if (!dashes.IsSet())
        return;
    float offset = 0;
    for (uint64_t i = 0; i < entries; ++i) {
        *dashes.At(i) = entry(ULONG((i + 1) % entries % count));
        if (i + 1 < entries)
            offset += *dashes.At(i);
    }
    style.SetDashOffset(offset);
    style.SetDashArray(dashes);
}

float LineWidthInPoints(const LINEATTRS* la)
{
    if (!la)
        return 1.0f / kDeviceUnitsPerPoint;
    if (la->fl & LA_GEOMETRIC)
        return la->elWidth.e / kDeviceUnitsPerPoint;
    return static_cast<float>(la->elWidth.l) / kDeviceUnitsPerPoint;
}
