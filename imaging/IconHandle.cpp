/*
 * Loads an icon resource of the module into the held handle and destroys it on request; the
 * unsized load asks for the resource's own size.
 */
#include "imaging/IconHandle.h"

#include "foundation/LModuleInstance.h"

bool IconHandle::LoadFromResource(int32_t id) { return LoadFromResourceSized(id, 0, 0); }

bool IconHandle::LoadFromResourceSized(int32_t id, int32_t cx, int32_t cy)
{
    // Only the low 16 bits of id form the resource ordinal.
    handle = static_cast<HICON>(
        LoadImageW(LGetModuleInstance(), MAKEINTRESOURCEW(id & 0xFFFF), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    return handle != nullptr;
}

void IconHandle::Destroy()
{
    if (handle)
        DestroyIcon(handle);
    handle = nullptr;
}
