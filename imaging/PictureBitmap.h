#pragma once
// PictureBitmap: a JPEG, GIF or BMP picture loaded through OLE, from a
// resource of type 800 of the module (LGetModuleInstance) or from a path.
// The picture owns its bitmap; GetHandle is a view of it, valid while the
// holder keeps the picture (until the next load or the destructor).
#include "imaging/LComHolder.h"
#include "winplat/ole_picture.h"
#include "winplat/types.h"

class PictureBitmap
{
public:
    // The custom resource type of pictures.
    static constexpr WORD kPictureResourceType = 800;

    PictureBitmap() = default;
    virtual ~PictureBitmap() = default;
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;

    // Each drops what is held first; a failed load leaves the holder empty.
    void LoadFromResource(const WCHAR* name);
    // A Windows path; a URL fails (nothing is fetched).
    void LoadFromPath(const WCHAR* path);

    HBITMAP GetHandle() const { return handle; }
    IPicture* GetPicture() const { return picture.Get(); }

private:
    void Drop();
    // The picture's bitmap into handle, when a picture was made.
    void TakeHandle();

    HBITMAP handle = nullptr;
    LComHolder<IPicture> picture;
};
