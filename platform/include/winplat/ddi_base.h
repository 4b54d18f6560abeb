#pragma once
// Scalar types, handles and geometry of the graphics driver interface (DDI):
// the values the graphics engine and a printer driver hand each other.
#include "winplat/types.h"

// A floating-point value in user mode, where FLOATL is a 32-bit float.
typedef FLOAT FLOATL;
typedef FLOAT FLOATOBJ;
typedef FLOATOBJ* PFLOATOBJ;
typedef ULONG FLONG;
typedef USHORT FSHORT;
typedef SHORT FWORD;
// An offset in bytes from the start of the structure that holds it.
typedef LONG PTRDIFF;
typedef PTRDIFF* PPTRDIFF;
typedef LONG LDECI4;
typedef ULONG HGLYPH;
typedef HGLYPH* PHGLYPH;
// Low byte: the foreground ROP2 code (R2_...); next byte: the background one.
typedef ULONG MIX;
// Low byte: the foreground ternary raster operation index; next byte: the background one.
typedef ULONG ROP4;
typedef ULONG IDENT;
typedef LONG_PTR (*PFN)();

#define HGLYPH_INVALID (static_cast<HGLYPH>(-1))
// The error answer of engine services that return a count or a flag set.
#define DDI_ERROR 0xFFFFFFFFu

// Handles of the engine (H...) and of the driver (DH...): opaque, distinct types.
WINPLAT_DECLARE_HANDLE(HSURF);
WINPLAT_DECLARE_HANDLE(DHSURF);
WINPLAT_DECLARE_HANDLE(DHPDEV);
WINPLAT_DECLARE_HANDLE(HDEV);
WINPLAT_DECLARE_HANDLE(HDRVOBJ);
typedef HBITMAP HBM;
typedef HPALETTE HPAL;

// A 32-bit value read as a LONG or as a FLOATL, as its context says.
typedef union _FLOAT_LONG {
    FLOATL e;
    LONG l;
} FLOAT_LONG, *PFLOAT_LONG;
static_assert(sizeof(FLOAT_LONG) == 4, "FLOAT_LONG layout");

typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECTL, *PRECTL, *LPRECTL;

typedef SIZE SIZEL;
typedef SIZE* PSIZEL;

// Fixed point with 28 integer and 4 fraction bits: 16 FIX units make one
// device unit.
typedef LONG FIX;
typedef FIX* PFIX;

typedef struct _POINTFIX {
    FIX x;
    FIX y;
} POINTFIX, *PPOINTFIX;

typedef struct _RECTFX {
    FIX xLeft;
    FIX yTop;
    FIX xRight;
    FIX yBottom;
} RECTFX, *PRECTFX;

typedef struct _POINTE {
    FLOATL x;
    FLOATL y;
} POINTE, *PPOINTE;

// Coordinates in 28.36 fixed point.
typedef struct _POINTQF {
    LARGE_INTEGER x;
    LARGE_INTEGER y;
} POINTQF, *PPOINTQF;

static_assert(sizeof(POINTL) == 8 && sizeof(RECTL) == 16 && sizeof(SIZEL) == 8, "DDI geometry");
static_assert(sizeof(POINTFIX) == 8 && sizeof(RECTFX) == 16 && sizeof(POINTE) == 8, "DDI geometry");
static_assert(sizeof(POINTQF) == 16, "POINTQF layout");

// Conversions between device units and FIX.
constexpr FIX LTOFX(LONG value) { return static_cast<FIX>(static_cast<ULONG>(value) << 4); }
constexpr LONG FXTOL(FIX value) { return value >> 4; }
constexpr LONG FXTOLFLOOR(FIX value) { return value >> 4; }
constexpr LONG FXTOLCEILING(FIX value) { return (value + 0x0F) >> 4; }
constexpr LONG FXTOLROUND(FIX value) { return (value + 0x08) >> 4; }
