// Saving a bitmap as a BMP file (file header, info header, rows) and as a
// JPEG file through GDI+.
#include <cstring>

#include "foundation/LArray.h"
#include "foundation/LFile.h"
#include "imaging/BitmapHandle.h"
#include "imaging/BitmapInfo256.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "winplat/gdiplus.h"

namespace {

// Sharing violations on the output file are retried for this long (ms).
constexpr DWORD kSaveBudget = 1000;

void PutUInt16(BYTE* p, uint32_t v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8); }
void PutUInt32(BYTE* p, uint32_t v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24); }

}  // namespace

bool BitmapHandle::SaveAsBmp(const WCHAR* path) const
{
    if (!handle)
        return false;
    HDC screen = GetDC(nullptr);
    BitmapInfo256 info;
    if (!GetDIBits(screen, handle, 0, 0, nullptr, info.Get(), DIB_RGB_COLORS)) {
        ReleaseDC(nullptr, screen);
        return false;
    }
    BITMAPINFOHEADER& header = info.header;
    // No colour table is written, so indexed depths are saved as 24 bits.
    if (header.biBitCount <= 8) {
        header.biBitCount = 24;
        header.biSizeImage = 0;
    }
    header.biCompression = BI_RGB;
    const size_t rows = static_cast<size_t>(header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                                                : header.biHeight);
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    if (header.biSizeImage == 0 || header.biSizeImage != rows * stride)
        header.biSizeImage = static_cast<DWORD>(rows * stride);
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    LArray<BYTE> pixels(header.biSizeImage);
    if (!pixels.IsSet()) {
        ReleaseDC(nullptr, screen);
        return false;
    }
    // Padding GetDIBits leaves is written as zeros.
    std::memset(pixels.GetData(), 0, header.biSizeImage);
    const bool read = GetDIBits(screen, handle, 0, static_cast<UINT>(rows), pixels.GetData(), info.Get(),
                                DIB_RGB_COLORS) == static_cast<int>(rows);
    ReleaseDC(nullptr, screen);
    if (!read)
        return false;

    // The file header (BITMAPFILEHEADER, 14 bytes, little-endian): "BM",
    // the file's size, two reserved words, the offset of the rows.
    BYTE fileHeader[14] = {'B', 'M'};
    PutUInt32(fileHeader + 2, header.biSizeImage + 54);
    PutUInt16(fileHeader + 6, 0);
    PutUInt16(fileHeader + 8, 0);
    PutUInt32(fileHeader + 10, 54);
    LFile file;
    if (!file.Create(path, kSaveBudget))
        return false;
    return file.Write(fileHeader, sizeof fileHeader) == sizeof fileHeader &&
           file.Write(&header, sizeof header) == sizeof header &&
           file.Write(pixels.GetConstData(), header.biSizeImage) == header.biSizeImage;
}

bool BitmapHandle::SaveAsJpeg(const WCHAR* path, int32_t quality) const
{
    if (!handle)
        return false;
    LGdiplusSession session;
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromHBITMAP(handle, nullptr);
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
        delete bitmap;
        return false;
    }
    ULONG value = static_cast<ULONG>(quality);
    Gdiplus::EncoderParameters parameters;
    FillJpegQualityParameters(parameters, &value);
    const bool saved = bitmap->Save(path, &session.GetEncoder(LGdiplusSession::kJpeg), &parameters) == Gdiplus::Ok;
    // The bitmap goes while GDI+ still runs: the session ends after it.
    delete bitmap;
    return saved;
}
