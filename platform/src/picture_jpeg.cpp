// JPEG pictures on libjpeg-turbo's decompressor, read from memory.
//
// libjpeg reports errors through error_exit, which longjmps back into
// RunDecode; everything that lives across the jump is in the plain
// JpegDecodeContext on the heap, and DecodeJpeg has the one cleanup path.
// A warning (data damaged or cut short, which libjpeg would fill in) fails
// the decode too: a picture is decoded whole or not at all.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture_decode.h"

#define XMD_H
#include <jpeglib.h>

namespace winplat {
namespace picture {
namespace {

struct JpegDecodeContext {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    std::jmp_buf jump;
    bool created;
    DWORD* pixels;  // malloc'd, width * height
    JDIMENSION width;
    JDIMENSION height;
};

JpegDecodeContext& ContextOf(j_common_ptr cinfo) { return *static_cast<JpegDecodeContext*>(cinfo->client_data); }

[[noreturn]] void OnError(j_common_ptr cinfo) { std::longjmp(ContextOf(cinfo).jump, 1); }

// Level -1 is a warning: damaged data. Traces (0 and above) are ignored.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        std::longjmp(ContextOf(cinfo).jump, 1);
}

bool RunDecode(JpegDecodeContext& c, const BYTE* data, size_t size)
{
    jpeg_decompress_struct& cinfo = c.cinfo;
    cinfo.err = jpeg_std_error(&c.error);
    c.error.error_exit = OnError;
    c.error.emit_message = OnMessage;
    cinfo.client_data = &c;
    if (setjmp(c.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    c.created = true;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        static_cast<long long>(cinfo.image_width) * cinfo.image_height > kLargestPicture)
        return false;
    // Grey and colour pictures; CMYK has no conversion to RGB here.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        return false;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    c.width = cinfo.output_width;
    c.height = cinfo.output_height;
    if (c.width != cinfo.image_width || c.height != cinfo.image_height || cinfo.output_components != 4)
        return false;
    c.pixels = static_cast<DWORD*>(std::malloc(static_cast<size_t>(c.width) * c.height * sizeof(DWORD)));
    if (!c.pixels)
        return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(c.pixels + static_cast<size_t>(cinfo.output_scanline) * c.width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

HRESULT DecodeJpeg(const BYTE* data, size_t size, DecodedPicture* picture)
{
    JpegDecodeContext* context = static_cast<JpegDecodeContext*>(std::calloc(1, sizeof(JpegDecodeContext)));
    if (!context)
        return E_OUTOFMEMORY;
    const bool decoded = RunDecode(*context, data, size);
    HRESULT result = decoded ? S_OK : kInvalidPicture;
    if (decoded) {
        picture->width = static_cast<LONG>(context->width);
        picture->height = static_cast<LONG>(context->height);
        const size_t count = static_cast<size_t>(context->width) * context->height;
        picture->pixels.assign(context->pixels, context->pixels + count);
        // The fourth byte of BGRX is libjpeg's filler: every pixel is opaque.
        for (DWORD& p : picture->pixels)
            p |= 0xFF000000u;
    }
    if (context->created)
        jpeg_destroy_decompress(&context->cinfo);
    std::free(context->pixels);
    std::free(context);
    return result;
}

}  // namespace picture
}  // namespace winplat
