// The platform's readers of outside pictures over any bytes: OLE pictures
// from a stream (BMP, JPEG, GIF), and the same bytes as a bitmap resource
// and as an icon file through LoadImageW. Whatever the sizes and offsets
// say, a reader stays inside the data and either makes a whole picture or
// none; nothing it makes outlives the call.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "winplat/winplat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes in a block of their own, so a read past them is caught.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return 0;
    if (size) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        IPicture* picture = nullptr;
        if (SUCCEEDED(OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)))) {
            OLE_HANDLE handle = 0;
            BITMAP description = {};
            if (FAILED(picture->get_Handle(&handle)) ||
                GetObjectW(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)), sizeof description,
                           &description) != sizeof description ||
                description.bmWidth <= 0 || description.bmHeight <= 0)
                __builtin_trap();
            picture->Release();
        }
        stream->Release();
    } else {
        GlobalFree(block);
    }

    // A bitmap resource is a BMP file; an icon resource an .ico file.
    const winplat::DataResource resources[] = {
        {RT_BITMAP, MAKEINTRESOURCEW(1), data, size},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(2), data, size},
    };
    const winplat::ModuleResources table = {nullptr, 0, nullptr, 0, nullptr, nullptr, resources, 2};
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0xF022));
    winplat::RegisterModuleResources(instance, &table);
    for (UINT flags : {UINT(LR_CREATEDIBSECTION), UINT(0)})
        if (HANDLE bitmap = LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0, flags))
            DeleteObject(bitmap);
    for (int cx : {0, 16, 48})
        if (HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(2), IMAGE_ICON, cx, cx, 0))
            DestroyIcon(static_cast<HICON>(icon));
    winplat::RegisterModuleResources(instance, nullptr);
    if (winplat::test::CountLivePictures() != 0 || winplat::test::CountLiveIcons() != 0)
        __builtin_trap();
    return 0;
}
