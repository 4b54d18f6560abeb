/*
 * Loads a picture through OLE, either from a resource of this module or from a file. It keeps the
 * IPicture together with the bitmap handle read from it. Each load first drops the previous
 * picture and handle, so a failed load leaves neither. TakeHandle fills the handle only when a
 * picture loaded.
 */
#include "imaging/PictureBitmap.h"

#include <cstring>

#include "foundation/LCoInit.h"
#include "foundation/LModuleInstance.h"
#include "imaging/GlobalMemory.h"
#include "winplat/hglobal_stream.h"
#include "winplat/resources.h"

void PictureBitmap::Drop()
{
    handle = nullptr;
    picture.Release();
}

void PictureBitmap::TakeHandle()
{
    OLE_HANDLE bitmap = 0;
    if (picture.Get() && SUCCEEDED(picture.Get()->get_Handle(&bitmap)))
        handle = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(bitmap));
}

void PictureBitmap::LoadFromResource(const WCHAR* name)
{
    // COM is initialised for the length of the load.
    LCoInit com;
    Drop();
    HMODULE module = LGetModuleInstance();
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(kPictureResourceType));
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return;
    const DWORD size = SizeofResource(module, resource);
    GlobalMemory block;
    // OLE reads from a stream, and CreateStreamOnHGlobal needs a global block, so the resource
    // bytes are copied into one.
    block.AllocMoveable(static_cast<int32_t>(size));
    void* copy = block.Get() ? block.Lock() : nullptr;
    if (copy) {
        std::memcpy(copy, bytes, size);
        block.Unlock();
        LStreamHolder stream;
        // FALSE: the stream does not free the block, so the Free below does it.
        if (SUCCEEDED(CreateStreamOnHGlobal(block.Get(), FALSE, stream.ReleaseAndGetAddress()))) {
            OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                           reinterpret_cast<void**>(picture.ReleaseAndGetAddress()));
            stream.Release();
            TakeHandle();
        }
    }
    block.Free();
}

void PictureBitmap::LoadFromPath(const WCHAR* path)
{
    LCoInit com;
    Drop();
    OleLoadPicturePath(const_cast<LPOLESTR>(path), nullptr, 0, 0, IID_IPicture,
                       reinterpret_cast<void**>(picture.ReleaseAndGetAddress()));
    TakeHandle();
}
