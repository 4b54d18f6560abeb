#pragma once
// The engine objects the DDI hands a driver: surfaces, clip regions, paths,
// brushes, line attributes, transforms, colour translations, palettes and
// blend parameters, with their flags. Each public structure is what a driver
// may read; the engine keeps the rest of the object behind it.
#include "winplat/ddi_base.h"
#include "winplat/gdi_records.h"

// --- Surfaces -------------------------------------------------------------

// iBitmapFormat.
#define BMF_1BPP 1
#define BMF_4BPP 2
#define BMF_8BPP 3
#define BMF_16BPP 4
#define BMF_24BPP 5
#define BMF_32BPP 6
#define BMF_4RLE 7
#define BMF_8RLE 8
#define BMF_JPEG 9
#define BMF_PNG 10

// fjBitmap and the flags of EngCreateBitmap.
#define BMF_TOPDOWN 0x0001
#define BMF_NOZEROINIT 0x0002
#define BMF_DONTCACHE 0x0004
#define BMF_USERMEM 0x0008

// iType.
#define STYPE_BITMAP 0
#define STYPE_DEVICE 1
#define STYPE_DEVBITMAP 3

// A drawing surface. For a bitmap, row y starts at pvScan0 + y * lDelta;
// lDelta is negative for a bottom-up bitmap, whose pvBits is its last row.
typedef struct _SURFOBJ {
    DHSURF dhsurf;
    HSURF hsurf;
    DHPDEV dhpdev;
    HDEV hdev;
    SIZEL sizlBitmap;
    ULONG cjBits;
    PVOID pvBits;
    PVOID pvScan0;
    LONG lDelta;
    ULONG iUniq;
    ULONG iBitmapFormat;
    USHORT iType;
    USHORT fjBitmap;
} SURFOBJ, *PSURFOBJ;
static_assert(sizeof(SURFOBJ) == 80, "SURFOBJ layout");

// --- Clip regions ---------------------------------------------------------

// iDComplexity.
#define DC_TRIVIAL 0
#define DC_RECT 1
#define DC_COMPLEX 3
// iFComplexity.
#define FC_RECT 1
#define FC_RECT4 2
#define FC_COMPLEX 3
// iMode.
#define TC_RECTANGLES 0
#define TC_PATHOBJ 2
// fjOptions.
#define OC_BANK_CLIP 1
// CLIPOBJ_cEnumStart: what to enumerate and in which order.
#define CT_RECTANGLES 0u
#define CD_RIGHTDOWN 0x00000000u
#define CD_LEFTDOWN 0x00000001u
#define CD_LEFTWARDS 0x00000001u
#define CD_RIGHTUP 0x00000002u
#define CD_UPWARDS 0x00000002u
#define CD_LEFTUP 0x00000003u
#define CD_ANY 0x00000004u

typedef struct _CLIPOBJ {
    ULONG iUniq;
    RECTL rclBounds;
    BYTE iDComplexity;
    BYTE iFComplexity;
    BYTE iMode;
    BYTE fjOptions;
} CLIPOBJ, *PCLIPOBJ;
static_assert(sizeof(CLIPOBJ) == 24, "CLIPOBJ layout");

// What CLIPOBJ_bEnum writes: a count and that many rectangles.
typedef struct _ENUMRECTS {
    ULONG c;
    RECTL arcl[1];
} ENUMRECTS, *PENUMRECTS;
static_assert(sizeof(ENUMRECTS) == 20, "ENUMRECTS layout");

// --- Paths ----------------------------------------------------------------

// PATHOBJ.fl.
#define PO_BEZIERS 0x00000001u
#define PO_ELLIPSE 0x00000002u
#define PO_ALL_INTEGERS 0x00000004u
#define PO_ENUM_AS_INTEGERS 0x00000008u
#define PO_WIDENED 0x00000010u

// PATHDATA.flags.
#define PD_BEGINSUBPATH 0x00000001u
#define PD_ENDSUBPATH 0x00000002u
#define PD_RESETSTYLE 0x00000004u
#define PD_CLOSEFIGURE 0x00000008u
#define PD_BEZIERS 0x00000010u
#define PD_ALL (PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_RESETSTYLE | PD_CLOSEFIGURE | PD_BEZIERS)

// Fill modes of DrvFillPath's flOptions.
#define FP_ALTERNATEMODE 1
#define FP_WINDINGMODE 2

typedef struct _PATHOBJ {
    FLONG fl;
    ULONG cCurves;
} PATHOBJ, *PPATHOBJ;
static_assert(sizeof(PATHOBJ) == 8, "PATHOBJ layout");

// One batch of a path's points, as PATHOBJ_bEnum hands it out.
typedef struct _PATHDATA {
    FLONG flags;
    ULONG count;
    POINTFIX* pptfx;
} PATHDATA, *PPATHDATA;
static_assert(sizeof(PATHDATA) == 16, "PATHDATA layout");

// --- Brushes and lines ----------------------------------------------------

typedef struct _BRUSHOBJ {
    ULONG iSolidColor;  // device colour index, 0xFFFFFFFF when not solid
    PVOID pvRbrush;
    FLONG flColorType;
} BRUSHOBJ, *PBRUSHOBJ;
static_assert(sizeof(BRUSHOBJ) == 24, "BRUSHOBJ layout");

// LINEATTRS.fl.
#define LA_GEOMETRIC 0x00000001u
#define LA_ALTERNATE 0x00000002u
#define LA_STARTGAP 0x00000004u
#define LA_STYLED 0x00000008u

#define JOIN_ROUND 0
#define JOIN_BEVEL 1
#define JOIN_MITER 2

#define ENDCAP_ROUND 0
#define ENDCAP_SQUARE 1
#define ENDCAP_BUTT 2

// Line attributes. elWidth and the style entries are FLOATL for geometric
// lines (LA_GEOMETRIC) and LONG for cosmetic ones.
typedef struct _LINEATTRS {
    FLONG fl;
    ULONG iJoin;
    ULONG iEndCap;
    FLOAT_LONG elWidth;
    FLOATL eMiterLimit;
    ULONG cstyle;
    PFLOAT_LONG pstyle;
    FLOAT_LONG elStyleState;
} LINEATTRS, *PLINEATTRS;
static_assert(sizeof(LINEATTRS) == 40, "LINEATTRS layout");

// --- Transforms -----------------------------------------------------------

// XFORMOBJ_iGetXform: the complexity of a transform.
#define GX_IDENTITY 0u
#define GX_OFFSET 1u
#define GX_SCALE 2u
#define GX_GENERAL 3u

// XFORMOBJ_bApplyXform modes.
#define XF_LTOL 0u
#define XF_INV_LTOL 1u
#define XF_LTOFX 2u
#define XF_INV_FXTOL 3u

typedef struct _XFORMOBJ {
    ULONG ulReserved;
} XFORMOBJ, *PXFORMOBJ;
static_assert(sizeof(XFORMOBJ) == 4, "XFORMOBJ layout");

// A point (x, y) maps to (x eM11 + y eM21 + eDx, x eM12 + y eM22 + eDy).
typedef struct _XFORML {
    FLOATL eM11;
    FLOATL eM12;
    FLOATL eM21;
    FLOATL eM22;
    FLOATL eDx;
    FLOATL eDy;
} XFORML, *PXFORML;
static_assert(sizeof(XFORML) == 24, "XFORML layout");

typedef struct _FLOATOBJ_XFORM {
    FLOATOBJ eM11;
    FLOATOBJ eM12;
    FLOATOBJ eM21;
    FLOATOBJ eM22;
    FLOATOBJ eDx;
    FLOATOBJ eDy;
} FLOATOBJ_XFORM, *PFLOATOBJ_XFORM;

// --- Colour translation and palettes --------------------------------------

// XLATEOBJ.flXlate.
#define XO_TRIVIAL 0x00000001u
#define XO_TABLE 0x00000002u
#define XO_TO_MONO 0x00000004u
#define XO_FROM_CMYK 0x00000008u
#define XO_DEVICE_ICM 0x00000010u
#define XO_HOST_ICM 0x00000020u

typedef struct _XLATEOBJ {
    ULONG iUniq;
    FLONG flXlate;
    USHORT iSrcType;
    USHORT iDstType;
    ULONG cEntries;
    ULONG* pulXlate;
} XLATEOBJ, *PXLATEOBJ;
static_assert(sizeof(XLATEOBJ) == 24, "XLATEOBJ layout");

// EngCreatePalette modes. PAL_BGR: a colour index holds blue in its low
// byte, then green, then red (the byte order of a 24-bit DIB pixel);
// PAL_RGB: red in the low byte, as a COLORREF.
#define PAL_INDEXED 0x00000001u
#define PAL_BITFIELDS 0x00000002u
#define PAL_RGB 0x00000004u
#define PAL_BGR 0x00000008u
#define PAL_CMYK 0x00000010u

typedef struct _PALOBJ {
    ULONG ulReserved;
} PALOBJ, *PPALOBJ;

// --- Blending -------------------------------------------------------------

typedef struct _BLENDOBJ {
    BLENDFUNCTION BlendFunction;
} BLENDOBJ, *PBLENDOBJ;
static_assert(sizeof(BLENDOBJ) == 4, "BLENDOBJ layout");
