#pragma once
// GDI device contexts, bitmaps, brushes and the calls on objects of every
// kind. The platform has no screen: the screen DC (GetDC(NULL)) is a 32-bit
// 96-dpi device without pixels of its own; memory DCs draw into the bitmap
// selected into them. Handles are never reused: a deleted handle stays
// invalid for the life of the process.
#include "winplat/gdi_records.h"
#include "winplat/types.h"

// A bitmap as GetObjectW describes it.
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;
static_assert(sizeof(BITMAP) == 32, "BITMAP layout on 64-bit Windows");

// A brush as GetObjectW describes it.
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;
static_assert(sizeof(LOGBRUSH) == 16, "LOGBRUSH layout on 64-bit Windows");

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

// Stock objects (GetStockObject). Deleting one does nothing.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType, GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

#define CLR_INVALID 0xFFFFFFFFu

// Mapping modes.
#define MM_TEXT 1
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// DIB colour tables.
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Colour spaces of a BITMAPV4HEADER.
#define LCS_CALIBRATED_RGB 0x00000000
#define LCS_sRGB 0x73524742

typedef LONG FXPT2DOT30;

typedef struct tagCIEXYZ {
    FXPT2DOT30 ciexyzX;
    FXPT2DOT30 ciexyzY;
    FXPT2DOT30 ciexyzZ;
} CIEXYZ, *LPCIEXYZ;

typedef struct tagCIEXYZTRIPLE {
    CIEXYZ ciexyzRed;
    CIEXYZ ciexyzGreen;
    CIEXYZ ciexyzBlue;
} CIEXYZTRIPLE, *LPCIEXYZTRIPLE;

// The version 4 DIB header: BITMAPINFOHEADER's fields, then the channel
// masks of BI_BITFIELDS and the colour space.
typedef struct {
    DWORD bV4Size;
    LONG bV4Width;
    LONG bV4Height;
    WORD bV4Planes;
    WORD bV4BitCount;
    DWORD bV4V4Compression;
    DWORD bV4SizeImage;
    LONG bV4XPelsPerMeter;
    LONG bV4YPelsPerMeter;
    DWORD bV4ClrUsed;
    DWORD bV4ClrImportant;
    DWORD bV4RedMask;
    DWORD bV4GreenMask;
    DWORD bV4BlueMask;
    DWORD bV4AlphaMask;
    DWORD bV4CSType;
    CIEXYZTRIPLE bV4Endpoints;
    DWORD bV4GammaRed;
    DWORD bV4GammaGreen;
    DWORD bV4GammaBlue;
} BITMAPV4HEADER, *LPBITMAPV4HEADER, *PBITMAPV4HEADER;
static_assert(sizeof(BITMAPV4HEADER) == 108, "BITMAPV4HEADER layout");

// Device contexts. GetDC(NULL) and CreateCompatibleDC(NULL) give screen and
// memory DCs; a window DC is not offered (there are no windows). A memory DC
// starts with a 1 x 1 monochrome stock bitmap, the stock white brush, black
// pen and system font selected.
HDC GetDC(HWND window);
INT ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HWND WindowFromDC(HDC dc);
INT GetDeviceCaps(HDC dc, INT index);

// Objects. SelectObject answers the object it replaced (null for a bad
// handle or an object the DC cannot take; a bitmap selected into another DC
// is refused). DeleteObject answers FALSE for an object selected into a DC
// or a bad handle. GetObjectW fills a LOGFONTW, BITMAP or LOGBRUSH; with a
// null buffer it answers the size it would write.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(INT object);
INT GetObjectW(HANDLE object, INT size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// Bitmaps: every bitmap keeps 32-bit pixels; a compatible bitmap of a DC
// holding the monochrome stock bitmap is monochrome in its description.
HBITMAP CreateCompatibleBitmap(HDC dc, INT width, INT height);
HBITMAP CreateBitmap(INT width, INT height, UINT planes, UINT bitCount, const void* bits);
// DIB transfers take a BITMAPINFOHEADER or a BITMAPV4HEADER (its size
// field tells which) of 1, 4 or 8 bits with a colour table, 16 bits
// (BI_RGB 1-5-5-5 or BI_BITFIELDS), 24 or 32 bits (BI_RGB, or
// BI_BITFIELDS). Answer the number of scan lines copied, 0 on failure.
// With null bits and a bit count of 0 GetDIBits describes the bitmap
// (size, depth, biSizeImage; a DIB section's own depth and masks); with
// null bits and a bit count it fills biSizeImage and, for 1 to 8 bits, the
// colour table. Indexed rows GetDIBits writes use a DIB section's own
// table when the depth is its own, else a default table (black and white;
// the 16 standard colours; a 6 x 6 x 6 cube and 40 grays), each pixel the
// nearest entry. A 32-bit transfer keeps the fourth byte of each pixel;
// drawing clears it.
INT SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
INT GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);

// A DIB section as GetObjectW describes it (with a buffer of this size):
// the BITMAP (bmBits its memory), its header, masks and section.
typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;
static_assert(sizeof(DIBSECTION) == 104, "DIBSECTION layout on 64-bit Windows");

// A bitmap over zeroed memory laid out as info describes it (1, 4, 8 or 24
// bits BI_RGB, 16 or 32 bits BI_RGB or BI_BITFIELDS; the colour table of
// 1 to 8 bits taken from info), whose address *bits receives; the
// application writes pixels there directly, and GDI's drawing into a DC
// holding it lands there too. Only DIB_RGB_COLORS, and no file mapping
// (section null, offset 0); null with ERROR_INVALID_PARAMETER otherwise.
// DeleteObject frees the memory.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Entries of the colour table of the DIB section selected into a memory DC.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours);

// Brushes and painting.
HBRUSH CreateSolidBrush(COLORREF colour);
INT FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL BitBlt(HDC dest, INT x, INT y, INT width, INT height, HDC source, INT sourceX, INT sourceY, DWORD rop);
BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode);
// The source DC's bitmap rectangle over the destination's, stretched to it
// (the source pixel under each destination pixel's centre), with the
// blend's constant alpha and, with AC_SRC_ALPHA, the source's premultiplied
// per-pixel alpha (the fourth byte of a 32-bit bitmap). FALSE with
// ERROR_INVALID_PARAMETER for a bad DC, BlendOp other than AC_SRC_OVER, a
// negative size or a source rectangle outside the source bitmap.
BOOL AlphaBlend(HDC dest, INT x, INT y, INT width, INT height, HDC source, INT sourceX, INT sourceY,
                INT sourceWidth, INT sourceHeight, BLENDFUNCTION blend);
COLORREF SetPixel(HDC dc, INT x, INT y, COLORREF colour);
COLORREF GetPixel(HDC dc, INT x, INT y);

// Text and background attributes of a DC.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
INT SetBkMode(HDC dc, INT mode);
INT GetBkMode(HDC dc);

// Mapping. Only MM_TEXT maps (one logical unit a pixel); the extents are
// kept and reported in every mode.
INT SetMapMode(HDC dc, INT mode);
INT GetMapMode(HDC dc);
BOOL SetWindowExtEx(HDC dc, INT x, INT y, LPSIZE previous);
BOOL GetWindowExtEx(HDC dc, LPSIZE size);
BOOL SetViewportExtEx(HDC dc, INT x, INT y, LPSIZE previous);
BOOL GetViewportExtEx(HDC dc, LPSIZE size);

// The client area of a window; there are no windows, so it fails with
// ERROR_INVALID_WINDOW_HANDLE.
BOOL GetClientRect(HWND window, LPRECT rect);
