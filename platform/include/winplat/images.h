#pragma once
// Bitmaps and icons loaded from a module's resources (winplat/resources.h),
// and the icon objects behind HICON. An icon keeps its colour pixels (with
// alpha) and its mask; GetIconInfo hands out bitmaps of them that the
// caller deletes.
#include <cstddef>

#include "winplat/gdi.h"
#include "winplat/resources.h"
#include "winplat/types.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

#define LR_DEFAULTCOLOR 0x00000000
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000

// The size of an icon when LR_DEFAULTSIZE asks for the system's.
#define WINPLAT_SYSTEM_ICON_SIZE 32

// IMAGE_BITMAP: the RT_BITMAP resource `name` as a bitmap: with
// LR_CREATEDIBSECTION a DIB section of the resource's own depth, colour
// table and masks (its rows copied as they are), else a bitmap compatible
// with the screen. cx and cy must be 0 (bitmaps are not stretched here).
// IMAGE_ICON: the RT_GROUP_ICON resource `name` (an .ico file) as an icon:
// the image of the wanted size is chosen (cx and cy; when 0, the system
// size with LR_DEFAULTSIZE, else the first image's size): the one nearest
// in size, of the greater bit depth when sizes tie, stretched to the wanted
// size when it differs. Images are BMPs with an AND mask, or PNGs.
// Null for a missing resource (ERROR_RESOURCE_NAME_NOT_FOUND), damaged data
// (ERROR_INVALID_DATA) or another type or option (ERROR_INVALID_PARAMETER).
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, INT cx, INT cy, UINT flags);

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;
static_assert(sizeof(ICONINFO) == 32, "ICONINFO layout on 64-bit Windows");

// New bitmaps of the icon: a monochrome mask (white where the icon is
// transparent) and a 32-bit colour bitmap whose fourth byte is the alpha.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// FALSE with ERROR_INVALID_HANDLE for a handle that is not a live icon.
BOOL DestroyIcon(HICON icon);

namespace winplat {
namespace test {

// Icons alive now, for leak checks.
size_t CountLiveIcons();

}  // namespace test
}  // namespace winplat
