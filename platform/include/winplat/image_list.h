#pragma once
// Image lists of icons, all of one size. An icon put into a list is copied
// (stretched to the list's size); the caller keeps and destroys its own.
#include <cstddef>

#include "winplat/types.h"

WINPLAT_DECLARE_HANDLE(HIMAGELIST);

#define ILC_MASK 0x00000001
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000

// A list of images cx x cy (both above 0), else null. initial and grow are
// hints.
HIMAGELIST ImageList_Create(INT cx, INT cy, UINT flags, INT initial, INT grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Replaces image `index` by the icon, or with index -1 appends it; answers
// the image's index, -1 for a bad list, icon or index.
INT ImageList_ReplaceIcon(HIMAGELIST list, INT index, HICON icon);
INT ImageList_GetImageCount(HIMAGELIST list);
// A new icon of image `index` (the caller destroys it); null for a bad
// list or index.
HICON ImageList_GetIcon(HIMAGELIST list, INT index, UINT flags);

namespace winplat {
namespace test {

// Image lists alive now, for leak checks.
size_t CountLiveImageLists();

}  // namespace test
}  // namespace winplat
