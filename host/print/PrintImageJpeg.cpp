// JPEG files through libjpeg. Its error exit jumps back to one boundary in
// Decode, which no C++ object with a destructor spans: the pixels go into
// a block the caller owns, and the message into a plain buffer.
#include <csetjmp>
#include <cstdio>
#include <cstring>

// The platform's types already give INT32; this keeps jmorecfg.h from
// declaring it (and INT16) once more.
#define XMD_H
#include <jpeglib.h>

#include "host/print/PrintImageReader.h"

namespace {

struct ErrorExit {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo)
{
    ErrorExit* exit = reinterpret_cast<ErrorExit*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, exit->message);
    longjmp(exit->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

struct Output {
    UnidrvImage* image;
    bool cmyk;
    bool inverted;  // Adobe CMYK: every value stored inverted
    std::string* error;
};

// The block of the image's rows is sized from the frame before the scan;
// answers whether the frame's size is within the limits.
bool SizeImage(Output* out, JDIMENSION width, JDIMENSION height)
{
    if (!CheckPrintImageSize(width, height, out->error))
        return false;
    UnidrvImage* image = out->image;
    image->width = LONG(width);
    image->height = LONG(height);
    image->format = BMF_24BPP;
    image->stride = LONG(UnidrvImage::StrideOf(image->width, BMF_24BPP));
    image->bits.assign(size_t(image->stride) * size_t(height), 0);
    return true;
}

int Decode(const BYTE* data, size_t size, Output* out, unsigned char* cmykRow, char* message)
{
    jpeg_decompress_struct cinfo;
    ErrorExit exit;
    exit.message[0] = '\0';
    cinfo.err = jpeg_std_error(&exit.manager);
    exit.manager.error_exit = OnError;
    exit.manager.emit_message = OnMessage;
    if (setjmp(exit.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", exit.message);
        jpeg_destroy_decompress(&cinfo);
        return 2;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    out->cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    out->inverted = out->cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = out->cmyk ? JCS_CMYK : JCS_EXT_BGR;
    if (!SizeImage(out, cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != (out->cmyk ? 4 : 3)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "the decoder gave an unexpected size");
        jpeg_destroy_decompress(&cinfo);
        return 2;
    }
    UnidrvImage* image = out->image;
    while (cinfo.output_scanline < cinfo.output_height) {
        BYTE* row = image->bits.data() + size_t(cinfo.output_scanline) * size_t(image->stride);
        JSAMPROW rows[1] = {out->cmyk ? cmykRow : row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        if (out->cmyk) {
            for (LONG x = 0; x < image->width; ++x) {
                const BYTE* c = cmykRow + 4 * x;
                // Adobe's files store 255 - value; plain CMYK the value.
                const unsigned k = out->inverted ? c[3] : 255u - c[3];
                const unsigned cyan = out->inverted ? c[0] : 255u - c[0];
                const unsigned magenta = out->inverted ? c[1] : 255u - c[1];
                const unsigned yellow = out->inverted ? c[2] : 255u - c[2];
                BYTE* p = row + 3 * size_t(x);
                p[0] = BYTE(yellow * k / 255);
                p[1] = BYTE(magenta * k / 255);
                p[2] = BYTE(cyan * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}  // namespace

bool DecodePrintJpeg(const BYTE* data, size_t size, UnidrvImage* image, std::string* error)
{
    *image = UnidrvImage();
    Output out{image, false, false, error};
    // A CMYK row of the largest width, before the decoder's boundary.
    std::vector<unsigned char> cmykRow(size_t(kPrintImageLargestSide) * 4);
    char message[JMSG_LENGTH_MAX] = "";
    const int result = Decode(data, size, &out, cmykRow.data(), message);
    if (result == 0)
        return true;
    if (result == 2)
        *error = std::string("the JPEG data cannot be decoded: ") + message;
    *image = UnidrvImage();
    return false;
}
