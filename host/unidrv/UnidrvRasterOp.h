#pragma once
// A binary raster operation (a ROP2: how a pen colour P and the destination
// D make the new destination), kept as its truth table: bit (P * 2 + D)
// holds the result for pen bit P and destination bit D, applied to every bit
// of a colour. The ROP2 code c (R2_BLACK 1 to R2_WHITE 16) has the table
// c - 1; the foreground operation of a ROP4 has one when it ignores the source.
#include "winplat/ddi.h"

class UnidrvRasterOp
{
public:
    // No operation: IsValid is false.
    UnidrvRasterOp() = default;

    // The foreground ROP2 of a MIX (its low byte); invalid outside 1 to 16.
    static UnidrvRasterOp FromMix(MIX mix);
    // The foreground ternary operation of a ROP4 (its low byte); invalid
    // when the operation reads the source.
    static UnidrvRasterOp FromRop4(ROP4 rop4);

    bool IsValid() const { return table_ != kNoTable; }
    // Whether the result depends on the pen (else no colour is needed).
    bool ReadsPen() const { return IsValid() && (table_ & 3) != (table_ >> 2); }
    // R2_NOP: the destination stays as it is.
    bool IsNop() const { return table_ == R2_NOP - 1; }
    // R2_COPYPEN: the destination becomes the pen.
    bool IsCopy() const { return table_ == R2_COPYPEN - 1; }

    // The result for eight bits of pen and destination at once.
    BYTE Apply(BYTE pen, BYTE dest) const;

private:
    static constexpr BYTE kNoTable = 0xFF;
    explicit UnidrvRasterOp(BYTE table) : table_(table) {}

    BYTE table_ = kNoTable;
};
