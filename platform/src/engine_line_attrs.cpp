// Line attributes for the host's stroke calls.
#include "winplat/engine_build.h"

namespace winplat {
namespace engine {

LINEATTRS GeometricLineAttrs(FLOATL width, ULONG join, ULONG endCap, FLOATL miterLimit)
{
    LINEATTRS attrs{};
    attrs.fl = LA_GEOMETRIC;
    attrs.iJoin = join;
    attrs.iEndCap = endCap;
    attrs.elWidth.e = width;
    attrs.eMiterLimit = miterLimit;
    attrs.elStyleState.e = 0;
    return attrs;
}

LINEATTRS CosmeticLineAttrs()
{
    // GDI's defaults for a one-pixel pen: round joins and caps, miter limit 10.
    LINEATTRS attrs{};
    attrs.iJoin = JOIN_ROUND;
    attrs.iEndCap = ENDCAP_ROUND;
    attrs.elWidth.l = 1;
    attrs.eMiterLimit = 10.0f;
    attrs.elStyleState.l = 0;
    return attrs;
}

void SetLineStyle(LINEATTRS* attrs, FLOAT_LONG* style, ULONG count, bool startGap)
{
    if (!attrs)
        return;
    attrs->pstyle = count ? style : nullptr;
    attrs->cstyle = style ? count : 0;
    attrs->fl &= ~(LA_STYLED | LA_STARTGAP);
    if (attrs->cstyle)
        attrs->fl |= LA_STYLED | (startGap ? LA_STARTGAP : 0);
}

}  // namespace engine
}  // namespace winplat
