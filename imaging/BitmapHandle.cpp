/*
 * Owns the held GDI bitmap, reads its size and loads it from the module's resources. Replace is
 * the only place a bitmap is deleted, and the destructor and every load go through it.
 */
#include "imaging/BitmapHandle.h"

#include "foundation/LModuleInstance.h"
#include "winplat/images.h"
#include "winplat/loader.h"

BitmapHandle::~BitmapHandle() { Replace(nullptr); }

void BitmapHandle::Replace(HBITMAP bitmap)
{
    // Replacing a bitmap with itself must not delete it, or the handle kept would be dead.
    if (handle && handle != bitmap)
        DeleteObject(handle);
    handle = bitmap;
}

bool BitmapHandle::GetSize(int32_t* width, int32_t* height) const
{
    BITMAP description = {};
    // The size counts only when GetObjectW fills the whole BITMAP.
    const bool known = handle && GetObjectW(handle, sizeof description, &description) == sizeof description;
    if (width)
        *width = known ? description.bmWidth : 0;
    if (height)
        *height = known ? description.bmHeight : 0;
    return known;
}

bool BitmapHandle::LoadFromResource(const WCHAR* name)
{
    // The old bitmap goes first, so a failed load leaves the holder empty.
    Replace(nullptr);
    HANDLE loaded = LoadImageW(LGetModuleInstance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!loaded)
        return false;
    Replace(static_cast<HBITMAP>(loaded));
    // PrepareAlpha may swap in a new 32-bit bitmap; when it cannot, the loaded one stays.
    PrepareAlpha();
    return handle != nullptr;
}

// MAKEINTRESOURCEW takes a 16-bit id, so higher bits are masked off: 0x10001 loads resource 1.
bool BitmapHandle::LoadFromResource(int32_t id) { return LoadFromResource(MAKEINTRESOURCEW(id & 0xFFFF)); }
