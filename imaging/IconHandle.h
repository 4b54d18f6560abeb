#pragma once
// IconHandle: one icon loaded from the module's icon resources
// (LGetModuleInstance), destroyed explicitly with Destroy, never by the
// destructor.
#include <cstdint>

#include "winplat/images.h"

class IconHandle
{
public:
    IconHandle() = default;

    // LoadImageW(module, id, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR): the
    // resource's own size; false when it does not load (a held icon is
    // not destroyed first).
    bool LoadFromResource(int32_t id);
    // The same at cx x cy.
    bool LoadFromResourceSized(int32_t id, int32_t cx, int32_t cy);
    // DestroyIcon; the holder is empty afterwards.
    void Destroy();

    bool IsValid() const { return handle != nullptr; }
    HICON Get() const { return handle; }

private:
    HICON handle = nullptr;
};
