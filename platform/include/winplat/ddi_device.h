/*
 * A driver enabling itself fills a DRVENABLEDATA with its version and a table of c DRVFN entries.
 * Each entry pairs an INDEX_Drv... number with a generic PFN, which the caller must cast back to
 * the matching PFN_Drv... type before calling. For each device, the driver also describes itself
 * in two structures. GDIINFO holds raster geometry, resolution, styling steps, halftone data and a
 * COLORINFO of CIECHROMA triples and dye values. DEVINFO holds capability bits, default fonts and
 * dither settings. The static_asserts fix each size to its layout with 8-byte pointers, so a
 * member that is added, removed or resized breaks the build.
 */
#pragma once
// What a graphics driver declares when it is enabled: its table of DDI
// functions (DRVENABLEDATA, DRVFN) and, per device, its capabilities
// (GDIINFO, DEVINFO).
#include "winplat/ddi_base.h"
#include "winplat/gdi_records.h"

// Versions a driver reports in DRVENABLEDATA.iDriverVersion.
#define DDI_DRIVER_VERSION_NT4 0x00020000u
// Each version keeps the major part in the high word and the minor part in the low word, for
// example 0x00020003 as 2.3.
#define DDI_DRIVER_VERSION_SP3 0x00020003u
#define DDI_DRIVER_VERSION_NT5 0x00030000u
#define DDI_DRIVER_VERSION_NT5_01 0x00030100u

// DrvQueryDriverInfo queries.
#define DRVQUERY_USERMODE 0x00000001u

// One entry of a driver's function table: a DDI index (INDEX_Drv...) and
// the function, to be cast to its PFN_Drv... type.
typedef struct _DRVFN {
    // An INDEX_Drv... value from ddi_functions.h; it tells which PFN_Drv... signature pfn really
    // has.
    ULONG iFunc;
    PFN pfn;
} DRVFN, *PDRVFN;
// 16 bytes: the 4-byte iFunc, 4 bytes of padding, then the 8-byte pointer.
static_assert(sizeof(DRVFN) == 16, "DRVFN layout");

typedef struct _DRVENABLEDATA {
    ULONG iDriverVersion;
    // The number of DRVFN entries that pdrvfn points to.
    ULONG c;
    DRVFN* pdrvfn;
} DRVENABLEDATA, *PDRVENABLEDATA;
// 16 bytes: iDriverVersion and c take 4 bytes each, then the 8-byte pointer with no padding before
// it.
static_assert(sizeof(DRVENABLEDATA) == 16, "DRVENABLEDATA layout");

// GDIINFO.ulTechnology.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4

// GDIINFO.ulPrimaryOrder.
#define PRIMARY_ORDER_ABC 0
#define PRIMARY_ORDER_ACB 1
#define PRIMARY_ORDER_BAC 2
#define PRIMARY_ORDER_BCA 3
#define PRIMARY_ORDER_CBA 4
#define PRIMARY_ORDER_CAB 5

typedef struct _CIECHROMA {
    LDECI4 x;
    LDECI4 y;
    LDECI4 Y;
} CIECHROMA;

typedef struct _COLORINFO {
    CIECHROMA Red;
    CIECHROMA Green;
    CIECHROMA Blue;
    CIECHROMA Cyan;
    CIECHROMA Magenta;
    CIECHROMA Yellow;
    CIECHROMA AlignmentWhite;
    LDECI4 RedGamma;
    LDECI4 GreenGamma;
    LDECI4 BlueGamma;
    LDECI4 MagentaInCyanDye;
    LDECI4 YellowInCyanDye;
    LDECI4 CyanInMagentaDye;
    LDECI4 YellowInMagentaDye;
    LDECI4 CyanInYellowDye;
    LDECI4 MagentaInYellowDye;
} COLORINFO, *PCOLORINFO;
// Worked size: 7 CIECHROMA of 3 LDECI4 each make 7 × 12 = 84 bytes; the 9 trailing LDECI4 add 36,
// giving 120.
static_assert(sizeof(COLORINFO) == 120, "COLORINFO layout");

typedef struct _GDIINFO {
    ULONG ulVersion;
    ULONG ulTechnology;
    ULONG ulHorzSize;
    ULONG ulVertSize;
    ULONG ulHorzRes;
    ULONG ulVertRes;
    ULONG cBitsPixel;
    ULONG cPlanes;
    ULONG ulNumColors;
    ULONG flRaster;
    ULONG ulLogPixelsX;
    ULONG ulLogPixelsY;
    ULONG flTextCaps;
    ULONG ulDACRed;
    ULONG ulDACGreen;
    ULONG ulDACBlue;
    ULONG ulAspectX;
    ULONG ulAspectY;
    ULONG ulAspectXY;
    LONG xStyleStep;
    LONG yStyleStep;
    LONG denStyleStep;
    POINTL ptlPhysOffset;
    SIZEL szlPhysSize;
    ULONG ulNumPalReg;
    COLORINFO ciDevice;
    ULONG ulDevicePelsDPI;
    ULONG ulPrimaryOrder;
    ULONG ulHTPatternSize;
    ULONG ulHTOutputFormat;
    ULONG flHTFlags;
    ULONG ulVRefresh;
    ULONG ulBltAlignment;
    ULONG ulPanningHorzRes;
    ULONG ulPanningVertRes;
    ULONG xPanningAlignment;
    ULONG yPanningAlignment;
    ULONG cxHTPat;
    ULONG cyHTPat;
    // Three pointers, which make GDIINFO 8-byte aligned.
    LPBYTE pHTPatA;
    LPBYTE pHTPatB;
    LPBYTE pHTPatC;
    ULONG flShadeBlend;
    ULONG ulPhysicalPixelCharacteristics;
    ULONG ulPhysicalPixelGamma;
} GDIINFO, *PGDIINFO;
// 320 bytes holds only while every member keeps its size and order, including the 120-byte
// ciDevice and the three pointers.
static_assert(sizeof(GDIINFO) == 320, "GDIINFO layout");

// DEVINFO.flGraphicsCaps.
#define GCAPS_BEZIERS 0x00000001u
#define GCAPS_GEOMETRICWIDE 0x00000002u
#define GCAPS_ALTERNATEFILL 0x00000004u
#define GCAPS_WINDINGFILL 0x00000008u
#define GCAPS_HALFTONE 0x00000010u
#define GCAPS_COLOR_DITHER 0x00000020u
#define GCAPS_HORIZSTRIKE 0x00000040u
#define GCAPS_VERTSTRIKE 0x00000080u
#define GCAPS_OPAQUERECT 0x00000100u
#define GCAPS_VECTORFONT 0x00000200u
#define GCAPS_MONO_DITHER 0x00000400u
#define GCAPS_ASYNCCHANGE 0x00000800u
#define GCAPS_ASYNCMOVE 0x00001000u
#define GCAPS_DONTJOURNAL 0x00002000u
#define GCAPS_DIRECTDRAW 0x00004000u
#define GCAPS_ARBRUSHOPAQUE 0x00008000u
#define GCAPS_PANNING 0x00010000u
#define GCAPS_HIGHRESTEXT 0x00040000u
#define GCAPS_PALMANAGED 0x00080000u
#define GCAPS_DITHERONREALIZE 0x00200000u
#define GCAPS_NO64BITMEMACCESS 0x00400000u
#define GCAPS_FORCEDITHER 0x00800000u
#define GCAPS_GRAY16 0x01000000u
#define GCAPS_ICM 0x02000000u
#define GCAPS_CMYKCOLOR 0x04000000u
#define GCAPS_LAYERED 0x08000000u
#define GCAPS_ARBRUSHTEXT 0x10000000u
#define GCAPS_SCREENPRECISION 0x20000000u
#define GCAPS_FONT_RASTERIZER 0x40000000u
#define GCAPS_NUP 0x80000000u

typedef struct _DEVINFO {
    FLONG flGraphicsCaps;
    LOGFONTW lfDefaultFont;
    LOGFONTW lfAnsiVarFont;
    LOGFONTW lfAnsiFixFont;
    ULONG cFonts;
    ULONG iDitherFormat;  // a BMF_... format
    USHORT cxDither;
    USHORT cyDither;
    HPALETTE hpalDefault;
    FLONG flGraphicsCaps2;
} DEVINFO, *PDEVINFO;
// Worked size with the 92-byte LOGFONTW: 4 + 3 × 92 = 280, then cFonts and iDitherFormat reach
// 288, then cxDither and cyDither reach 292. Padding to 296 aligns hpalDefault, which brings the
// total to 304, and flGraphicsCaps2 adds 4 to make 308. Tail padding rounds this up to 312.
static_assert(sizeof(DEVINFO) == 312, "DEVINFO layout");

// EngAssociateSurface: the drawing functions the driver hooks for a surface.
#define HOOK_BITBLT 0x00000001u
#define HOOK_STRETCHBLT 0x00000002u
#define HOOK_PLGBLT 0x00000004u
#define HOOK_TEXTOUT 0x00000008u
#define HOOK_PAINT 0x00000010u
#define HOOK_STROKEPATH 0x00000020u
#define HOOK_FILLPATH 0x00000040u
#define HOOK_STROKEANDFILLPATH 0x00000080u
#define HOOK_LINETO 0x00000100u
#define HOOK_COPYBITS 0x00000400u
#define HOOK_STRETCHBLTROP 0x00002000u
#define HOOK_TRANSPARENTBLT 0x00008000u
#define HOOK_ALPHABLEND 0x00010000u
#define HOOK_GRADIENTFILL 0x00020000u
