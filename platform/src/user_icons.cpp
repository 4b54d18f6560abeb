// The icon table, GetIconInfo and DestroyIcon.
#include "user_icons.h"

#include <atomic>
#include <map>
#include <mutex>

#include "winplat/errors.h"
#include "winplat/images.h"

namespace winplat {
namespace icons {
namespace {

// Every live icon by handle value. The lock guards both the map and the counter that gives out
// handle values.
struct Table {
    std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<Icon>> icons;
    uintptr_t next = 0x7A0000;  // away from GDI's handles, so no mix-up passes
};

Table& TheTable()
{
    static Table* table = new Table;  // outlives static destructors
    return *table;
}

}  // namespace

// A null icon gets a null handle and uses up no handle value.
HICON Enter(std::shared_ptr<Icon> icon)
{
    if (!icon)
        return nullptr;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // Handle values step by 16 from the start value: the first icon gets 0x7A0000, the next
    // 0x7A0010. Because the counter only grows, a destroyed icon's value is never handed out
    // again, so Find on a stale handle returns null rather than another icon.
    const uintptr_t value = t.next;
    t.next += 16;
    t.icons[value] = std::move(icon);
    return reinterpret_cast<HICON>(value);
}

std::shared_ptr<Icon> Find(HICON icon)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.icons.find(reinterpret_cast<uintptr_t>(icon));
    // Returns a copy of the shared pointer, so an icon in use stays alive even if DestroyIcon
    // removes it from the table meanwhile.
    return it == t.icons.end() ? nullptr : it->second;
}

bool Remove(HICON icon)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // Fails for a handle never entered or already removed, so a second DestroyIcon on the same
    // handle fails.
    return t.icons.erase(reinterpret_cast<uintptr_t>(icon)) == 1;
}

std::shared_ptr<Icon> Stretch(const Icon& icon, LONG width, LONG height)
{
    auto out = std::make_shared<Icon>();
    out->width = width;
    out->height = height;
    out->colour.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    out->mask.resize(out->colour.size());
    for (LONG y = 0; y < height; ++y) {
        // Each target row takes the source row under its centre, floor((2y+1)*srcH / 2H), in 64
        // bits so the products cannot overflow. Shrinking 32 to 16 gives y=0 -> 1, y=1 -> 3.
        // Growing 16 to 32 gives y=0 -> 0, y=1 -> 0, y=2 -> 1.
        const long long sy = (2ll * y + 1) * icon.height / (2ll * height);
        for (LONG x = 0; x < width; ++x) {
            const long long sx = (2ll * x + 1) * icon.width / (2ll * width);
            // Both the source and the target pixel arrays are row-major, top row first.
            const size_t from = static_cast<size_t>(sy * icon.width + sx);
            const size_t to = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            out->colour[to] = icon.colour[from];
            out->mask[to] = icon.mask[from];
        }
    }
    return out;
}

}  // namespace icons

namespace test {

// The number of icons entered and not yet destroyed.
size_t CountLiveIcons()
{
    icons::Table& t = icons::TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.icons.size();
}

}  // namespace test
}  // namespace winplat

BOOL GetIconInfo(HICON handle, PICONINFO info)
{
    std::shared_ptr<winplat::icons::Icon> icon = winplat::icons::Find(handle);
    // An unknown handle reports ERROR_INVALID_HANDLE, even when info is also null. Only a known
    // icon with a null info reports ERROR_INVALID_PARAMETER.
    if (!icon || !info) {
        SetLastError(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HBITMAP colour = CreateBitmap(icon->width, icon->height, 1, 32, icon->colour.data());
    // The mask as a monochrome bitmap: 1 (white) where transparent.
    std::vector<BYTE> rows(((static_cast<size_t>(icon->width) + 31) / 32) * 4 * static_cast<size_t>(icon->height));
    // Each mask row is padded to a multiple of 32 bits. For width 20 that is (20+31)/32 = 1 word,
    // or 4 bytes per row. The buffer starts zero-filled, so the loop below only sets the
    // transparent bits.
    const size_t stride = rows.size() / static_cast<size_t>(icon->height);
    // The leftmost pixel of each byte is the high bit: x=0 is 0x80 of byte 0, and x=9 is 0x40 of
    // byte 1.
    for (LONG y = 0; y < icon->height; ++y)
        for (LONG x = 0; x < icon->width; ++x)
            if (icon->mask[static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x)])
                rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8] |= BYTE(0x80 >> (x % 8));
    // The mask bitmap is created empty and then filled through SetDIBits. The negative height in
    // the header marks the rows as top-down, matching the order of icon->mask.
    HBITMAP mask = CreateBitmap(icon->width, icon->height, 1, 1, nullptr);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } monochrome = {{sizeof(BITMAPINFOHEADER), icon->width, -icon->height, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
                    {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    // SetDIBits needs a device context. The screen's is borrowed only for that call.
    HDC screen = GetDC(nullptr);
    const bool masked = mask && SetDIBits(screen, mask, 0, static_cast<UINT>(icon->height), rows.data(),
                                          reinterpret_cast<const BITMAPINFO*>(&monochrome), DIB_RGB_COLORS) > 0;
    ReleaseDC(nullptr, screen);
    // If either bitmap failed, both are deleted and info is left untouched.
    if (!colour || !masked) {
        DeleteObject(colour);
        DeleteObject(mask);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // The hotspot is the centre: a 32x32 icon gives 16,16. The two bitmaps returned belong to the
    // caller.
    info->fIcon = TRUE;
    info->xHotspot = static_cast<DWORD>(icon->width / 2);
    info->yHotspot = static_cast<DWORD>(icon->height / 2);
    info->hbmMask = mask;
    info->hbmColor = colour;
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    if (!winplat::icons::Remove(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
