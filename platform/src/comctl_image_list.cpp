// Image lists: icons of one size in a list of their own, counted for leak
// checks.
#include <map>
#include <mutex>

#include "user_icons.h"
#include "winplat/errors.h"
#include "winplat/image_list.h"

namespace {

// cx and cy are the size every stored image is stretched to.
struct ImageList {
    INT cx = 0;
    INT cy = 0;
    std::vector<std::shared_ptr<winplat::icons::Icon>> images;
};

struct Lists {
    std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<ImageList>> lists;
    // Each handle is a map key; keys are handed out in steps of 16 and never reused within a
    // process.
    uintptr_t next = 0x7B0000;
};

Lists& TheLists()
{
    static Lists* lists = new Lists;  // outlives static destructors
    return *lists;
}

// Returns a shared pointer, so a list that ImageList_Destroy removes stays alive for a call
// already holding it.
std::shared_ptr<ImageList> FindList(HIMAGELIST handle)
{
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    auto it = l.lists.find(reinterpret_cast<uintptr_t>(handle));
    return it == l.lists.end() ? nullptr : it->second;
}

}  // namespace

namespace winplat {
namespace test {

size_t CountLiveImageLists()
{
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    return l.lists.size();
}

}  // namespace test
}  // namespace winplat

HIMAGELIST ImageList_Create(INT cx, INT cy, UINT, INT, INT)
{
    // A width or height outside 1..4096 fails with ERROR_INVALID_PARAMETER; the flag and growth
    // arguments are not used.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>();
    list->cx = cx;
    list->cy = cy;
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    const uintptr_t value = l.next;
    l.next += 16;
    l.lists[value] = list;
    return reinterpret_cast<HIMAGELIST>(value);
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    // TRUE only when the handle was live, so destroying twice gives FALSE the second time.
    return l.lists.erase(reinterpret_cast<uintptr_t>(handle)) == 1;
}

INT ImageList_ReplaceIcon(HIMAGELIST handle, INT index, HICON icon)
{
    std::shared_ptr<ImageList> list = FindList(handle);
    std::shared_ptr<winplat::icons::Icon> image = winplat::icons::Find(icon);
    if (!list || !image)
        return -1;
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    // -1 appends and 0..count-1 replaces; any other index fails. The bounds check is made under
    // the table lock, which also guards every list's images.
    if (index < -1 || index >= static_cast<INT>(list->images.size()))
        return -1;
    // The list keeps its own stretched copy, so later changes to the source icon do not reach it.
    auto copy = winplat::icons::Stretch(*image, list->cx, list->cy);
    if (index == -1) {
        list->images.push_back(copy);
        return static_cast<INT>(list->images.size() - 1);
    }
    list->images[static_cast<size_t>(index)] = copy;
    return index;
}

INT ImageList_GetImageCount(HIMAGELIST handle)
{
    std::shared_ptr<ImageList> list = FindList(handle);
    if (!list)
        return 0;
    Lists& l = TheLists();
    std::lock_guard<std::mutex> guard(l.lock);
    return static_cast<INT>(list->images.size());
}

HICON ImageList_GetIcon(HIMAGELIST handle, INT index, UINT)
{
    std::shared_ptr<ImageList> list = FindList(handle);
    if (!list)
        return nullptr;
    std::shared_ptr<winplat::icons::Icon> copy;
    {
        Lists& l = TheLists();
        std::lock_guard<std::mutex> guard(l.lock);
        if (index < 0 || index >= static_cast<INT>(list->images.size()))
            return nullptr;
        // The copy is taken under the lock and registered after it is released; the caller gets a
        // new icon, apart from the stored image.
        copy = std::make_shared<winplat::icons::Icon>(*list->images[static_cast<size_t>(index)]);
    }
    return winplat::icons::Enter(copy);
}
