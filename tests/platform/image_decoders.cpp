// The readers behind image_decoders.h.
#include "image_decoders.h"

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <tiffio.h>

#define XMD_H  // the platform's types declare INT32
#include <jpeglib.h>

namespace vtest {
namespace {

// Keep manager as the first member: libjpeg holds a pointer to manager in cinfo->err, and
// OnJpegError casts that pointer back to the whole JpegError to reach jump and message.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit in ReadJpeg. It writes libjpeg's text for the error into message, then
// longjmps to the setjmp in ReadJpeg, where setjmp returns 1. It never returns to libjpeg.
void OnJpegError(j_common_ptr cinfo)
{
    JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
    error->manager.format_message(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

// Read cursor that ReadPng hands to libpng through png_set_read_fn. position counts the bytes of
// file already given out.
struct PngInput {
    const std::vector<uint8_t>* file;
    size_t position;
};

// libpng calls this for each block of bytes it wants. Example: with a 100-byte file, position 96
// and size 8, the sum is 104, which is more than 100, so png_error longjmps to ReadPng's setjmp
// before any copy is made.
void OnPngRead(png_structp png, png_bytep data, size_t size)
{
    PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->position + size > input->file->size())
        png_error(png, "read past the end");
    std::memcpy(data, input->file->data() + input->position, size);
    input->position += size;
}

// The first factor is widened to size_t, so the whole product is computed in size_t. Example: 1000
// x 1000 x 3 gives 3,000,000 zeroed bytes. Any earlier pixels are replaced.
void Allocate(DecodedPixels& image, int width, int height, int channels)
{
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(static_cast<size_t>(width) * height * channels, 0);
}

}  // namespace

// Reads the header facts first, then decodes the image as RGB one scanline at a time into
// facts.image. Any libjpeg error returns false with libjpeg's message.
bool ReadJpeg(const std::vector<uint8_t>& file, JpegFacts& facts, std::string& message)
{
    jpeg_decompress_struct cinfo;
    JpegError error;
    // jpeg_std_error fills manager with the default handlers. Only error_exit is then replaced, so
    // warnings keep their default handling.
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    std::vector<uint8_t>& pixels = facts.image.pixels;
    // setjmp returns 0 on the first pass. Any libjpeg error raised by a later call lands here with
    // a nonzero value, and the decompressor is released before returning.
    if (setjmp(error.jump)) {
        message = error.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    // With TRUE, libjpeg requires an image, so a tables-only stream is reported as an error
    // through OnJpegError.
    jpeg_read_header(&cinfo, TRUE);
    facts.jfif = cinfo.saw_JFIF_marker;
    facts.densityUnit = cinfo.density_unit;
    facts.xDensity = cinfo.X_density;
    facts.yDensity = cinfo.Y_density;
    facts.components = cinfo.num_components;
    facts.progressive = cinfo.progressive_mode;
    // At most three components are recorded, since samplingH and samplingV hold three entries. A
    // four-component file still reports components as 4.
    for (int i = 0; i < cinfo.num_components && i < 3; ++i) {
        facts.samplingH[i] = cinfo.comp_info[i].h_samp_factor;
        facts.samplingV[i] = cinfo.comp_info[i].v_samp_factor;
    }
    // The table is filled only when the file defined quantization slot 0; otherwise luminanceTable
    // stays empty.
    if (cinfo.quant_tbl_ptrs[0]) {
        facts.luminanceTable.assign(64, 0);
        for (int k = 0; k < 64; ++k)  // stored in natural order
            facts.luminanceTable[k] = cinfo.quant_tbl_ptrs[0]->quantval[k];
    }
    // Asks for RGB output, so output has three bytes per pixel, matching the 3 passed to Allocate.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // output_width and output_height are final only after jpeg_start_decompress.
    Allocate(facts.image, cinfo.output_width, cinfo.output_height, 3);
    // Each row starts at scanline * width * 3. Example: for width 10, scanline 2 starts at byte
    // 60.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool ReadTiff(const std::vector<uint8_t>& file, TiffFacts& facts, std::string& message)
{
    // libtiff reads from a descriptor: the file goes into an anonymous one.
    std::FILE* temp = std::tmpfile();
    // The flush moves the bytes out of the stdio buffer into the file. libtiff reads the
    // descriptor directly and would otherwise see a short file.
    if (!temp || std::fwrite(file.data(), 1, file.size(), temp) != file.size() || std::fflush(temp) != 0) {
        message = "cannot stage the file";
        if (temp)
            std::fclose(temp);
        return false;
    }
    std::rewind(temp);  // the duplicate shares the file offset
    // dup gives libtiff its own descriptor, so the fclose below leaves the anonymous file open;
    // TIFFClose closes the duplicate later. "memory" is only the name used in libtiff's messages.
    TIFF* tif = TIFFFdOpen(dup(fileno(temp)), "memory", "r");
    std::fclose(temp);
    if (!tif) {
        message = "TIFFFdOpen refused the file";
        return false;
    }
    // Tags read with plain TIFFGetField stay 0 when the file lacks them.
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, compression = 0, planar = 0, unit = 0, extraCount = 0;
    uint16_t* extra = nullptr;
    float xres = 0, yres = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The Defaulted calls return libtiff's default value when the tag is absent, so these facts
    // are filled even for a minimal file.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // extra points into libtiff's own storage, so it is copied here, before TIFFClose.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra))
        facts.extraSamples.assign(extra, extra + extraCount);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    facts.bitsPerSample = bits;
    facts.photometric = photometric;
    facts.compression = compression;
    facts.planarConfig = planar;
    facts.xResolution = xres;
    facts.yResolution = yres;
    facts.resolutionUnit = unit;
    // Decoding goes ahead only when each scanline is exactly width * samples bytes. Example: an
    // RGBA image 100 pixels wide needs 400 bytes per row. Any other layout skips decoding but
    // still reports the facts.
    bool ok = bits == 8 && (samples == 3 || samples == 4) && planar == PLANARCONFIG_CONTIG &&
              TIFFScanlineSize(tif) == static_cast<tmsize_t>(width) * samples;
    if (ok) {
        Allocate(facts.image, static_cast<int>(width), static_cast<int>(height), samples);
        // The loop stops at the first row that fails.
        for (uint32_t y = 0; ok && y < height; ++y)
            ok = TIFFReadScanline(tif, &facts.image.pixels[static_cast<size_t>(y) * width * samples], y, 0) == 1;
        if (!ok)
            message = "TIFFReadScanline failed";
    } else {
        message = "not 8-bit contiguous RGB or RGBA";
    }
    // The first directory is always counted, and each successful TIFFReadDirectory adds one, so a
    // single-page file adds 1. This runs even when decoding failed.
    do
        ++facts.directories;
    while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return ok;
}

bool ReadPng(const std::vector<uint8_t>& file, PngFacts& facts, std::string& message)
{
    // No error handlers are passed, so libpng reports errors by longjmp to png_jmpbuf, which is
    // set below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either structure could not be made.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        message = "no libpng structures";
        return false;
    }
    // input lives on this stack frame until the function returns, which covers every OnPngRead
    // call.
    PngInput input = {&file, 0};
    // Errors from png_read_info, png_read_row, png_read_end and OnPngRead's png_error all come
    // back here.
    if (setjmp(png_jmpbuf(png))) {
        message = "libpng refused the file";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, OnPngRead);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    facts.colorType = png_get_color_type(png, info);
    facts.bitDepth = png_get_bit_depth(png, info);
    png_uint_32 x = 0, y = 0;
    // unit stays -1 when the file has no pHYs chunk.
    int unit = -1;
    facts.hasPhys = png_get_pHYs(png, info, &x, &y, &unit) != 0;
    facts.xPixelsPerUnit = x;
    facts.yPixelsPerUnit = y;
    facts.physUnit = unit;
    // No transforms are requested, so the channel count is the one the file's color type stores,
    // for example 3 for RGB or 4 for RGBA.
    int channels = png_get_channels(png, info);
    Allocate(facts.image, static_cast<int>(width), static_cast<int>(height), channels);
    for (png_uint_32 row = 0; row < height; ++row)
        png_read_row(png, &facts.image.pixels[static_cast<size_t>(row) * width * channels], nullptr);
    // Reads the chunks after the image data; a bad tail still fails through the setjmp.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace vtest
