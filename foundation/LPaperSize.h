#pragma once
// LPaperSize: one row of the paper-size table (LPaperSizeTable.h).
#include <cstdint>

#include "winplat/types.h"

struct LPaperSize {
    // The families of the rows.
    enum Family : int32_t { kNone = 0, kIsoA = 1, kIsoB = 2, kNorthAmerican = 3, kManual = 4 };

    int32_t id;              // the paper id, equal to the row's index
    double widthMm;          // portrait width in millimetres
    double heightMm;         // portrait height in millimetres
    int32_t family;          // Family
    const WCHAR* shortName;  // key in settings and on command lines
    const WCHAR* displayName;  // name shown to the user

    constexpr LPaperSize(int32_t id_, double widthMm_, double heightMm_, int32_t family_, const WCHAR* shortName_,
                         const WCHAR* displayName_)
        : id(id_), widthMm(widthMm_), heightMm(heightMm_), family(family_), shortName(shortName_),
          displayName(displayName_)
    {
    }
    // A bound of the table: no size, family kNone.
    constexpr LPaperSize(int32_t id_, const WCHAR* shortName_, const WCHAR* displayName_)
        : LPaperSize(id_, 0, 0, kNone, shortName_, displayName_)
    {
    }
};
