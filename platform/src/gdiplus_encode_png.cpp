// The PNG encoder on libpng: 8-bit RGB (RGBA for formats with alpha), not
// interlaced, with the bitmap's resolution in pHYs, written through libpng's
// write callback straight into the stream.
//
// libpng's error callback must not return: it longjmps back into RunPng.
// Everything that lives across the jump is in the plain PngContext on the
// heap (no C++ object with a destructor), and EncodePng has the one cleanup
// path.
#include <cmath>
#include <csetjmp>
#include <cstdlib>

#include <png.h>

#include "gdiplus_encoders.h"
#include "gdiplus_pixel_rows.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

struct PngContext {
    std::jmp_buf jump;
    Status failure;  // what a jump reports
    png_structp png;
    png_infop info;
    IStream* stream;
    RowSource rows;
};

[[noreturn]] void Fail(PngContext& context, Status status)
{
    context.failure = status;
    std::longjmp(context.jump, 1);
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    Fail(*static_cast<PngContext*>(png_get_error_ptr(png)), GenericError);
}
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t size)
{
    PngContext& context = *static_cast<PngContext*>(png_get_io_ptr(png));
    if (!WriteToStream(context.stream, data, size))
        Fail(context, Win32Error);
}
void OnFlush(png_structp) {}

// pHYs counts pixels per metre in 31 bits.
png_uint_32 PixelsPerMetre(REAL dpi)
{
    double rounded = std::floor(static_cast<double>(dpi) / 0.0254 + 0.5);
    return static_cast<png_uint_32>(rounded < 1 ? 1 : rounded > 0x7fffffff ? 0x7fffffff : rounded);
}

Status RunPng(PngContext& c, const BitmapObject& bitmap)
{
    const PixelFormat format = bitmap.format;
    const bool alpha = IsAlphaPixelFormat(format);
    // 24bppRGB, 32bppRGB and 32bppARGB are read in place, libpng swapping
    // blue and red and dropping the unused byte; the others are converted.
    const bool inPlace =
        format == PixelFormat24bppRGB || format == PixelFormat32bppRGB || format == PixelFormat32bppARGB;
    if (setjmp(c.jump))
        return c.failure;
    c.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &c, OnError, OnWarning);
    if (!c.png || !(c.info = png_create_info_struct(c.png)))
        return OutOfMemory;
    if (!OpenRowSource(c.rows, bitmap, !inPlace, alpha))
        return OutOfMemory;
    png_set_write_fn(c.png, &c, OnWrite, OnFlush);
    // Page images are mostly flat areas and text: the Up filter with zlib
    // level 3 writes a Letter page at 288 dpi about three times faster than
    // libpng's adaptive filters at level 6, and no larger.
    png_set_filter(c.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(c.png, 3);
    png_set_IHDR(c.png, c.info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(c.png, c.info, PixelsPerMetre(bitmap.dpiX), PixelsPerMetre(bitmap.dpiY), PNG_RESOLUTION_METER);
    png_write_info(c.png, c.info);
    if (inPlace) {
        png_set_bgr(c.png);
        if (format == PixelFormat32bppRGB)
            png_set_filler(c.png, 0, PNG_FILLER_AFTER);
    }
    for (INT y = 0; y < bitmap.height; ++y)
        png_write_row(c.png, ReadRow(c.rows, y));
    png_write_end(c.png, c.info);
    return Ok;
}

}  // namespace

Status EncodePng(const BitmapObject& bitmap, IStream* stream, const EncodeSettings&)
{
    PngContext* context = static_cast<PngContext*>(std::calloc(1, sizeof(PngContext)));
    if (!context)
        return OutOfMemory;
    context->stream = stream;
    Status status = RunPng(*context, bitmap);
    if (context->png)
        png_destroy_write_struct(&context->png, context->info ? &context->info : nullptr);
    CloseRowSource(context->rows);
    std::free(context);
    return status;
}

}  // namespace gdiplus
}  // namespace winplat
