// The JPEG encoder on libjpeg-turbo: baseline JFIF with the bitmap's
// resolution as density in dots per inch, 4:2:0 chroma subsampling and the
// quality of EncoderQuality, written through a destination manager straight
// into the stream.
//
// libjpeg reports errors through error_exit, which must not return: it
// longjmps back into RunJpeg. Everything that lives across the jump is in
// the plain JpegContext on the heap (no C++ object with a destructor), and
// EncodeJpeg has the one cleanup path.
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "gdiplus_encoders.h"
#include "gdiplus_pixel_rows.h"

// The platform's types already give INT32; this keeps jmorecfg.h from
// declaring it (and INT16) once more.
#define XMD_H
#include <jpeglib.h>

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

constexpr size_t kOutputBufferSize = 64 * 1024;

struct JpegContext {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    jpeg_destination_mgr destination;
    std::jmp_buf jump;
    Status failure;  // what a jump reports
    bool created;    // cinfo needs jpeg_destroy_compress
    IStream* stream;
    JOCTET* output;  // kOutputBufferSize bytes
    RowSource rows;
};

JpegContext& ContextOf(j_common_ptr cinfo) { return *static_cast<JpegContext*>(cinfo->client_data); }

[[noreturn]] void Fail(JpegContext& context, Status status)
{
    context.failure = status;
    std::longjmp(context.jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) { Fail(ContextOf(cinfo), GenericError); }
// Warnings and traces are not printed.
void OnMessage(j_common_ptr) {}

void OnInitDestination(j_compress_ptr cinfo)
{
    JpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(cinfo));
    context.destination.next_output_byte = context.output;
    context.destination.free_in_buffer = kOutputBufferSize;
}

boolean OnBufferFull(j_compress_ptr cinfo)
{
    JpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(cinfo));
    // A full buffer is written whole, whatever free_in_buffer says.
    if (!WriteToStream(context.stream, context.output, kOutputBufferSize))
        Fail(context, Win32Error);
    OnInitDestination(cinfo);
    return TRUE;
}

void OnTermDestination(j_compress_ptr cinfo)
{
    JpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(cinfo));
    size_t used = kOutputBufferSize - context.destination.free_in_buffer;
    if (used > 0 && !WriteToStream(context.stream, context.output, used))
        Fail(context, Win32Error);
}

// JFIF densities are 16-bit whole numbers.
UINT16 Density(REAL dpi)
{
    double rounded = std::floor(static_cast<double>(dpi) + 0.5);
    return static_cast<UINT16>(rounded < 1 ? 1 : rounded > 65535 ? 65535 : rounded);
}

// The bitmap layouts libjpeg-turbo reads in place; other formats are
// converted to RGB row by row.
bool ReadsInPlace(PixelFormat format, J_COLOR_SPACE& space, int& components)
{
    switch (format) {
    case PixelFormat24bppRGB:
        space = JCS_EXT_BGR;
        components = 3;
        return true;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:  // alpha is dropped
        space = JCS_EXT_BGRX;
        components = 4;
        return true;
    default:
        space = JCS_RGB;
        components = 3;
        return false;
    }
}

Status RunJpeg(JpegContext& c, const BitmapObject& bitmap, ULONG quality)
{
    jpeg_compress_struct& cinfo = c.cinfo;
    cinfo.err = jpeg_std_error(&c.error);
    c.error.error_exit = OnError;
    c.error.output_message = OnMessage;
    cinfo.client_data = &c;
    if (setjmp(c.jump))
        return c.failure;

    jpeg_create_compress(&cinfo);
    c.created = true;
    c.destination.init_destination = OnInitDestination;
    c.destination.empty_output_buffer = OnBufferFull;
    c.destination.term_destination = OnTermDestination;
    cinfo.dest = &c.destination;

    cinfo.image_width = static_cast<JDIMENSION>(bitmap.width);
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.height);
    bool inPlace = ReadsInPlace(bitmap.format, cinfo.in_color_space, cinfo.input_components);
    if (!OpenRowSource(c.rows, bitmap, !inPlace, false))
        Fail(c, OutOfMemory);
    jpeg_set_defaults(&cinfo);  // YCbCr, 4:2:0, Huffman tables of the standard
    jpeg_set_quality(&cinfo, static_cast<int>(quality), TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = Density(bitmap.dpiX);
    cinfo.Y_density = Density(bitmap.dpiY);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(ReadRow(c.rows, static_cast<INT>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return Ok;
}

}  // namespace

Status EncodeJpeg(const BitmapObject& bitmap, IStream* stream, const EncodeSettings& settings)
{
    JpegContext* context = static_cast<JpegContext*>(std::calloc(1, sizeof(JpegContext)));
    if (!context)
        return OutOfMemory;
    context->stream = stream;
    context->output = static_cast<JOCTET*>(std::malloc(kOutputBufferSize));
    Status status = context->output ? RunJpeg(*context, bitmap, settings.quality) : OutOfMemory;
    if (context->created)
        jpeg_destroy_compress(&context->cinfo);
    CloseRowSource(context->rows);
    std::free(context->output);
    std::free(context);
    return status;
}

}  // namespace gdiplus
}  // namespace winplat
