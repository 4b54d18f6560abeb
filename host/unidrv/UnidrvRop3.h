#pragma once
// Ternary raster operations (ROP3): the result of pattern P, source S and
// destination D, bit by bit, is bit (P * 4 + S * 2 + D) of the code, so
// every one of the 256 codes is worked out from its bits alone (PATCOPY
// 0xF0 is P, SRCCOPY 0xCC is S, the destination alone 0xAA). A ROP4 holds
// the foreground code in its low byte and the background code (where a
// mask bit is 0) in the next one.
#include "winplat/ddi.h"

class UnidrvRop3
{
public:
    // The code applied to every bit of three values at once.
    static ULONG Apply(BYTE rop3, ULONG p, ULONG s, ULONG d)
    {
        switch (rop3) {
        case 0x00: return 0;
        case 0xFF: return 0xFFFFFFFFu;
        case 0xAA: return d;
        case 0xCC: return s;
        case 0xF0: return p;
        case 0x33: return ~s;
        case 0x55: return ~d;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x5A: return p ^ d;
        case 0xC0: return p & s;
        default: break;
        }
        ULONG result = 0;
        for (int i = 0; i < 8; ++i) {
            if (rop3 & (1 << i))
                result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
        return result;
    }
    // Whether the result depends on the source, or on the pattern.
    static bool ReadsSource(BYTE rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
    static bool ReadsPattern(BYTE rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }
    // The ternary code of a binary one (a MIX's low byte, R2_BLACK 1 to
    // R2_WHITE 16): its table, bit (P * 2 + D), whatever the source; 0xAA
    // (the destination) outside 1 to 16.
    static BYTE FromRop2(ULONG rop2)
    {
        if (rop2 < 1 || rop2 > 16)
            return 0xAA;
        const ULONG table = rop2 - 1;
        BYTE code = 0;
        for (int i = 0; i < 8; ++i) {
            const int p = (i >> 2) & 1, d = i & 1;
            if (table & (1u << (p * 2 + d)))
                code |= static_cast<BYTE>(1 << i);
        }
        return code;
    }
};
