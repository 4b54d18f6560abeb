#pragma once
// ImageListHandle: icons appended to an image list that the caller owns
// (not destroyed here).
#include <cstdint>

#include "imaging/IconHandle.h"
#include "winplat/image_list.h"

class ImageListHandle
{
public:
    explicit ImageListHandle(HIMAGELIST list = nullptr) : list(list) {}

    HIMAGELIST Get() const { return list; }
    // ImageList_ReplaceIcon(list, -1, icon): appends; the new index, -1
    // when refused.
    int32_t AddIcon(IconHandle& icon);
    // For each id: loads the icon (at its default size, or cx x cy),
    // appends it and destroys it. Ids that do not load are skipped.
    void AddIcons(const int32_t* ids, uint64_t count);
    void AddIconsSized(const int32_t* ids, uint64_t count, int32_t cx, int32_t cy);

private:
    HIMAGELIST list;
};
