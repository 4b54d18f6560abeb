#include "host/unidrv/UnidrvRasterOp.h"

UnidrvRasterOp UnidrvRasterOp::FromMix(MIX mix)
{
    ULONG code = mix & 0xFF;
    return code >= R2_BLACK && code <= R2_WHITE ? UnidrvRasterOp(static_cast<BYTE>(code - 1)) : UnidrvRasterOp();
}

UnidrvRasterOp UnidrvRasterOp::FromRop4(ROP4 rop4)
{
    // A ternary code's bit (P * 4 + S * 2 + D) is its result, so it ignores
    // the source when bits 2, 3, 6, 7 repeat bits 0, 1, 4, 5.
    ULONG rop3 = rop4 & 0xFF;
    if (((rop3 >> 2) & 0x33) != (rop3 & 0x33))
        return UnidrvRasterOp();
    return UnidrvRasterOp(static_cast<BYTE>((rop3 & 1) | (rop3 & 2) | ((rop3 >> 2) & 4) | ((rop3 >> 2) & 8)));
}

BYTE UnidrvRasterOp::Apply(BYTE pen, BYTE dest) const
{
    BYTE result = 0;
    if (table_ & 1)
        result |= static_cast<BYTE>(~pen & ~dest);
    if (table_ & 2)
        result |= static_cast<BYTE>(~pen & dest);
    if (table_ & 4)
        result |= static_cast<BYTE>(pen & ~dest);
    if (table_ & 8)
        result |= static_cast<BYTE>(pen & dest);
    return result;
}
