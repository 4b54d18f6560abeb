/*
 * Compresses tightly packed RGB rows into an in-memory JPEG with libjpeg, one scanline per call,
 * then copies the library's output into a vector before freeing the library's buffer.
 */
#include "libjpeg_encode.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace bench {

std::vector<uint8_t> EncodeJpegWithLibjpeg(const uint8_t* rgb, int width, int height, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the image fields come first; the quality call
    // then rescales the default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) + size_t(cinfo.next_scanline) * width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The vector takes its own copy of the output, so the malloc'd buffer can be freed.
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return jpeg;
}

}  // namespace bench
