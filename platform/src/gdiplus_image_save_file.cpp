// Saving an image into a file: encoded into memory first, so that a
// refused encode leaves no file behind, then written in one piece.
#include "winplat/file.h"
#include "winplat/gdiplus.h"
#include "winplat/hglobal_stream.h"

using namespace Gdiplus;

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                                  const EncoderParameters* encoderParams)
{
    if (!filename)
        return InvalidParameter;
    IStream* memory = nullptr;
    // The memory stream frees its HGLOBAL when released, at the end of this function.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &memory)))
        return OutOfMemory;
    Status status = GdipSaveImageToStream(image, memory, clsidEncoder, encoderParams);
    HGLOBAL block = nullptr;
    if (status == Ok && FAILED(GetHGlobalFromStream(memory, &block)))
        status = GenericError;
    STATSTG stat = {};
    // cbSize gives the encoded length; the HGLOBAL may be larger than what was written.
    if (status == Ok && FAILED(memory->Stat(&stat, STATFLAG_NONAME)))
        status = GenericError;
    if (status == Ok) {
        // The file is created only after a successful encode, so a failed encode never creates or
        // truncates it. CREATE_ALWAYS replaces an existing file, and share mode 0 keeps others out
        // while writing.
        HANDLE file = CreateFileW(filename, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            status = Win32Error;
        } else {
            const void* bytes = GlobalLock(block);
            const DWORD size = static_cast<DWORD>(stat.cbSize.QuadPart);
            DWORD written = 0;
            // An empty encode leaves an empty file without calling WriteFile.
            if (size > 0 && (!bytes || !WriteFile(file, bytes, size, &written, nullptr) || written != size))
                status = Win32Error;
            GlobalUnlock(block);
            // A failed close also fails the save.
            if (!CloseHandle(file))
                status = Win32Error;
        }
    }
    memory->Release();
    return status;
}

}  // namespace DllExports
}  // namespace Gdiplus
