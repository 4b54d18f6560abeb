// The TIFF encoder on libtiff: one image of 8-bit RGB (RGBA with
// unassociated alpha for formats with alpha), LZW-compressed in strips, with
// the bitmap's resolution in inches.
//
// libtiff needs to seek back to patch offsets, and the stream must only be
// written sequentially, so the file is built in a memory buffer through
// TIFFClientOpenExt and then written in one go. libtiff's error handler of
// this file marks the context failed; every libtiff call's result is
// checked, and EncodeTiff has the one cleanup path.
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

#include "gdiplus_encoders.h"
#include "gdiplus_pixel_rows.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

// A growable file in memory behind libtiff's client procedures.
struct TiffFile {
    BYTE* data;
    uint64_t size;      // bytes written so far, up to the highest end
    uint64_t capacity;  // bytes allocated
    uint64_t position;
    bool outOfMemory;
    bool libraryError;  // libtiff reported an error
};

TiffFile& FileOf(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

bool Reserve(TiffFile& file, uint64_t end)
{
    if (end <= file.capacity)
        return true;
    uint64_t capacity = file.capacity ? file.capacity : 64 * 1024;
    while (capacity < end)
        capacity *= 2;
    BYTE* grown = capacity <= SIZE_MAX ? static_cast<BYTE*>(std::realloc(file.data, capacity)) : nullptr;
    if (!grown) {
        file.outOfMemory = true;
        return false;
    }
    file.data = grown;
    file.capacity = capacity;
    return true;
}

tmsize_t OnRead(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffFile& file = FileOf(handle);
    if (size < 0 || file.position >= file.size)
        return 0;
    uint64_t count = file.size - file.position;
    if (count > static_cast<uint64_t>(size))
        count = static_cast<uint64_t>(size);
    std::memcpy(buffer, file.data + file.position, count);
    file.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t OnWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffFile& file = FileOf(handle);
    if (size < 0)
        return -1;
    uint64_t end = file.position + static_cast<uint64_t>(size);
    if (!Reserve(file, end))
        return -1;
    if (file.position > file.size)  // a seek past the end leaves a gap of zeros
        std::memset(file.data + file.size, 0, file.position - file.size);
    std::memcpy(file.data + file.position, buffer, static_cast<size_t>(size));
    file.position = end;
    if (end > file.size)
        file.size = end;
    return size;
}

toff_t OnSeek(thandle_t handle, toff_t offset, int whence)
{
    TiffFile& file = FileOf(handle);
    uint64_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size : 0;
    int64_t delta = static_cast<int64_t>(offset);
    if (whence != SEEK_SET && delta < 0 && static_cast<uint64_t>(-delta) > base)
        return static_cast<toff_t>(-1);
    file.position = whence == SEEK_SET ? offset : base + delta;
    return file.position;
}

int OnClose(thandle_t) { return 0; }
toff_t OnSize(thandle_t handle) { return FileOf(handle).size; }
int OnMap(thandle_t, void**, toff_t*) { return 0; }  // no mapping: libtiff reads and writes through the procedures
void OnUnmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<TiffFile*>(user)->libraryError = true;
    return 1;  // handled: nothing is printed
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool WriteImage(TIFF* tif, const BitmapObject& bitmap, RowSource& rows)
{
    const bool alpha = rows.alpha;
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bitmap.width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bitmap.height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, alpha ? 4 : 3) &&
              (!alpha || TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra)) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0)) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(bitmap.dpiX)) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(bitmap.dpiY)) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    for (INT y = 0; ok && y < bitmap.height; ++y)
        ok = TIFFWriteScanline(tif, const_cast<BYTE*>(ReadRow(rows, y)), static_cast<uint32_t>(y), 0) == 1;
    return ok && TIFFFlush(tif) == 1;
}

}  // namespace

Status EncodeTiff(const BitmapObject& bitmap, IStream* stream, const EncodeSettings&)
{
    TiffFile file = {};
    RowSource rows;
    if (!OpenRowSource(rows, bitmap, true, IsAlphaPixelFormat(bitmap.format)))
        return OutOfMemory;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFF* tif = nullptr;
    if (options) {
        TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
        TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
        tif = TIFFClientOpenExt("stream", "w", &file, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap, OnUnmap,
                                options);
    }
    bool written = tif && WriteImage(tif, bitmap, rows);
    if (tif)
        TIFFClose(tif);
    TIFFOpenOptionsFree(options);
    CloseRowSource(rows);

    Status status = Ok;
    if (file.outOfMemory || !options)
        status = OutOfMemory;
    else if (!written || file.libraryError)
        status = GenericError;
    else if (!WriteToStream(stream, file.data, static_cast<size_t>(file.size)))
        status = Win32Error;
    std::free(file.data);
    return status;
}

}  // namespace gdiplus
}  // namespace winplat
