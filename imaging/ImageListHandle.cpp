/*
 * Appends module icons to a caller-owned image list, loading each one into a temporary IconHandle.
 */
#include "imaging/ImageListHandle.h"

int32_t ImageListHandle::AddIcon(IconHandle& icon) { return ImageList_ReplaceIcon(list, -1, icon.Get()); }

void ImageListHandle::AddIcons(const int32_t* ids, uint64_t count) { AddIconsSized(ids, count, 0, 0); }

void ImageListHandle::AddIconsSized(const int32_t* ids, uint64_t count, int32_t cx, int32_t cy)
{
    for (uint64_t i = 0; ids && i < count; ++i) {
        IconHandle icon;
        if (!icon.LoadFromResourceSized(ids[i], cx, cy))
            continue;
        AddIcon(icon);
        // The image list keeps its own copy of the icon, so the loaded icon can be destroyed right
        // after it is appended.
        icon.Destroy();
    }
}
