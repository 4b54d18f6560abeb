// LoadImageW over the module tables: bitmaps from RT_BITMAP resources and
// icons from RT_GROUP_ICON resources (.ico files), read with the bounded
// readers of outside data.
#include <cstdlib>
#include <cstring>

#include "picture_decode.h"
#include "picture_dib.h"
#include "user_icons.h"
#include "winplat/errors.h"
#include "winplat/images.h"

namespace {

using winplat::picture::PackedDib;

// Sets the last error and returns a null handle, so each failure path is a single return.
HANDLE Fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

HANDLE LoadBitmapResource(const BYTE* bytes, size_t size, UINT flags)
{
    PackedDib dib;
    if (!winplat::picture::ReadPackedDib(bytes, size, 0, false, &dib))
        return Fail(ERROR_INVALID_DATA);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.info.data());
    // The size of the pixel rows: stride times height.
    const size_t rowsBytes = dib.rows.stride * static_cast<size_t>(dib.rows.height);
    // A DIB section takes the resource's own header, so its rows have the same layout and are
    // copied byte for byte.
    if (flags & LR_CREATEDIBSECTION) {
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return Fail(ERROR_NOT_ENOUGH_MEMORY);
        // Same header, same layout: the rows are copied as they are.
        std::memcpy(bits, dib.bits, rowsBytes);
        return bitmap;
    }
    // Without LR_CREATEDIBSECTION, the rows are converted by SetDIBits into a bitmap compatible
    // with the screen.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, dib.rows.width, dib.rows.height);
    const bool set = bitmap && SetDIBits(screen, bitmap, 0, static_cast<UINT>(dib.rows.height), dib.bits, info,
                                         DIB_RGB_COLORS) > 0;
    ReleaseDC(nullptr, screen);
    // This covers both a failed creation and a failed conversion. Either way the bitmap is deleted
    // and the call reports ERROR_NOT_ENOUGH_MEMORY.
    if (!set) {
        DeleteObject(bitmap);
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return bitmap;
}

// One image of an icon file's directory.
struct IconEntry {
    // Width and height run from 1 to 256, because a stored 0 is read as 256.
    LONG width;
    LONG height;
    WORD bitCount;
    DWORD size;
    DWORD offset;
};

// Little-endian reads. Each caller has already checked that the bytes lie within the data.
WORD Read16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
DWORD Read32(const BYTE* p) { return p[0] | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

// The directory: reserved 0, type 1, count, then 16 bytes per image
// (width and height with 0 for 256, colours, reserved, planes, bit count,
// bytes, offset), each image within the file.
bool ReadIconDirectory(const BYTE* bytes, size_t size, std::vector<IconEntry>* entries)
{
    if (size < 6 || Read16(bytes) != 0 || Read16(bytes + 2) != 1)
        return false;
    const size_t count = Read16(bytes + 4);
    // Size is at least 6 here, so size - 6 cannot wrap. Dividing instead of multiplying avoids
    // overflow: a 38-byte file holds (38-6)/16 = 2 entries.
    if (count == 0 || (size - 6) / 16 < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = bytes + 6 + 16 * i;
        // The entry's fields are read at these offsets: width at byte 0, height at 1, bit count at
        // 6, size at 8 and offset at 12.
        IconEntry entry = {e[0] ? e[0] : 256, e[1] ? e[1] : 256, Read16(e + 6), Read32(e + 8), Read32(e + 12)};
        // Offset is checked against size first, so size - offset cannot wrap. Each image must be
        // non-empty and lie wholly inside the file.
        if (entry.offset > size || entry.size > size - entry.offset || entry.size == 0)
            return false;
        entries->push_back(entry);
    }
    return true;
}

// The image nearest the wanted size (summed differences of width and
// height), the deeper one of equal distance, else the first.
const IconEntry& ChooseEntry(const std::vector<IconEntry>& entries, LONG cx, LONG cy)
{
    // ReadIconDirectory rejects a count of 0, so entries[0] exists.
    const IconEntry* best = &entries[0];
    long best_distance = -1;
    for (const IconEntry& e : entries) {
        // Wanting 32x32, a 16x16 entry scores 32 and a 32x32 entry scores 0. If a 16x16 8-bit
        // entry and a 48x48 32-bit entry tie at 32, the 32-bit one wins. On equal depth, the
        // earlier entry is kept, because the depth test is strict.
        const long distance = std::labs(long(e.width) - cx) + std::labs(long(e.height) - cy);
        if (best_distance < 0 || distance < best_distance ||
            (distance == best_distance && e.bitCount > best->bitCount)) {
            best = &e;
            best_distance = distance;
        }
    }
    return *best;
}

// An icon image: a PNG, or a DIB of colour rows and an AND mask. Without
// alpha of their own, the mask gives it.
std::shared_ptr<winplat::icons::Icon> DecodeIconImage(const BYTE* bytes, size_t size)
{
    auto icon = std::make_shared<winplat::icons::Icon>();
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // An image that starts with the PNG signature is decoded as a PNG. Its mask is wherever alpha
    // is zero.
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) {
        winplat::picture::DecodedPicture png;
        if (FAILED(winplat::picture::DecodePng(bytes, size, &png)))
            return nullptr;
        icon->width = png.width;
        icon->height = png.height;
        icon->colour = std::move(png.pixels);
        icon->mask.resize(icon->colour.size());
        for (size_t i = 0; i < icon->colour.size(); ++i)
            icon->mask[i] = (icon->colour[i] >> 24) == 0;
        return icon;
    }
    PackedDib dib;
    // Otherwise the image is a DIB of colour rows followed by a 1-bit AND mask.
    if (!winplat::picture::ReadPackedDib(bytes, size, 0, true, &dib))
        return nullptr;
    icon->width = dib.rows.width;
    icon->height = dib.rows.height;
    icon->colour = winplat::picture::DibPixels(dib);
    icon->mask.resize(icon->colour.size());
    bool ownAlpha = false;
    // Only a 32-bit DIB with at least one non-zero alpha counts as having its own alpha. An
    // all-zero alpha channel leaves transparency to the AND mask.
    if (dib.rows.bits == 32)
        for (DWORD p : icon->colour)
            ownAlpha = ownAlpha || (p >> 24) != 0;
    for (LONG y = 0; y < icon->height; ++y) {
        // Mask rows are bottom-up, as the colour rows of an icon are.
        const BYTE* row = dib.mask + static_cast<size_t>(icon->height - 1 - y) * dib.maskStride;
        for (LONG x = 0; x < icon->width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(icon->width) + static_cast<size_t>(x);
            // Bit 7 of each mask byte is the leftmost of its eight pixels.
            const bool masked = (row[x / 8] >> (7 - x % 8)) & 1;
            if (ownAlpha) {
                // With its own alpha, the AND mask is ignored and transparency follows alpha
                // alone.
                icon->mask[i] = (icon->colour[i] >> 24) == 0;
            } else {
                icon->mask[i] = masked;
                // Without its own alpha, a masked pixel gets alpha 0 and every other pixel gets
                // 0xFF. The RGB part is kept either way.
                icon->colour[i] = (icon->colour[i] & 0xFFFFFF) | (masked ? 0 : 0xFF000000u);
            }
        }
    }
    return icon;
}

HANDLE LoadIconResource(const BYTE* bytes, size_t size, INT cx, INT cy, UINT flags)
{
    std::vector<IconEntry> entries;
    if (!ReadIconDirectory(bytes, size, &entries))
        return Fail(ERROR_INVALID_DATA);
    // A zero size takes the system icon size under LR_DEFAULTSIZE. Otherwise it takes the first
    // directory entry's size, so a file's first image loads unstretched.
    if (cx == 0)
        cx = (flags & LR_DEFAULTSIZE) ? WINPLAT_SYSTEM_ICON_SIZE : entries[0].width;
    if (cy == 0)
        cy = (flags & LR_DEFAULTSIZE) ? WINPLAT_SYSTEM_ICON_SIZE : entries[0].height;
    const IconEntry& entry = ChooseEntry(entries, cx, cy);
    std::shared_ptr<winplat::icons::Icon> icon = DecodeIconImage(bytes + entry.offset, entry.size);
    if (!icon)
        return Fail(ERROR_INVALID_DATA);
    // Stretching runs only when the chosen image's decoded size differs from the size wanted.
    if (icon->width != cx || icon->height != cy)
        icon = winplat::icons::Stretch(*icon, cx, cy);
    HICON handle = winplat::icons::Enter(icon);
    // A null handle from Enter is reported as out of memory.
    return handle ? handle : Fail(ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, INT cx, INT cy, UINT flags)
{
    // Any flag bit other than these two fails the call.
    const UINT known = LR_DEFAULTSIZE | LR_CREATEDIBSECTION;
    // Sizes must lie from 0 to 4096. Bitmaps take no size at all, so a non-zero cx or cy with
    // IMAGE_BITMAP fails.
    if ((type != IMAGE_BITMAP && type != IMAGE_ICON) || (flags & ~known) || cx < 0 || cy < 0 ||
        cx > 256 * 16 || cy > 256 * 16 || (type == IMAGE_BITMAP && (cx || cy)))
        return Fail(ERROR_INVALID_PARAMETER);
    const winplat::DataResource* resource =
        winplat::FindDataResource(instance, name, type == IMAGE_BITMAP ? RT_BITMAP : RT_GROUP_ICON);
    if (!resource)
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    const BYTE* bytes = nullptr;
    size_t size = 0;
    if (!winplat::DataResourceBytes(*resource, &bytes, &size))
        return Fail(ERROR_INVALID_DATA);
    return type == IMAGE_BITMAP ? LoadBitmapResource(bytes, size, flags) : LoadIconResource(bytes, size, cx, cy, flags);
}
