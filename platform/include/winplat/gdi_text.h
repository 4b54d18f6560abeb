#pragma once
// Formatted text: DrawTextW lays text out in a rectangle with the DC's font,
// measures it (DT_CALCRECT) or draws it in the DC's text colour (without
// anti-aliasing, as a printer's GDI draws), on the background colour when
// the background mode is OPAQUE.
#include "winplat/types.h"

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

typedef struct tagDRAWTEXTPARAMS {
    UINT cbSize;
    INT iTabLength;
    INT iLeftMargin;
    INT iRightMargin;
    UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;
static_assert(sizeof(DRAWTEXTPARAMS) == 20, "DRAWTEXTPARAMS layout");

// count -1 reads to the terminator. Lines break at CR, LF and CR LF unless
// DT_SINGLELINE; DT_WORDBREAK also breaks between words where a line would
// pass the rectangle's right edge (a word wider than the rectangle stays
// whole). DT_CALCRECT draws nothing and sets the rectangle's right edge to
// the widest line's end and its bottom to the last line's. Without
// DT_NOCLIP drawing is clipped to the rectangle. Answers the height of the
// text (from the rectangle's top to the last line's bottom, for DT_VCENTER
// and DT_BOTTOM from the rectangle's top), 0 on failure.
INT DrawTextW(HDC dc, LPCWSTR text, INT count, LPRECT rect, UINT format);
INT DrawTextExW(HDC dc, LPWSTR text, INT count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
