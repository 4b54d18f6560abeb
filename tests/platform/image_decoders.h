#pragma once
// Independent readers for the files the GDI+ encoders write: libjpeg's
// decompressor, libtiff's reader and libpng's reader used directly, so that a
// test checks the files as other programs will see them.
#include <cstdint>
#include <string>
#include <vector>

namespace vtest {

// Pixels top-down, 8 bits per channel, `channels` per pixel (3 RGB, 4 RGBA).
struct DecodedPixels {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

struct JpegFacts {
    DecodedPixels image;  // decoded to RGB
    bool jfif = false;
    int densityUnit = -1;  // 1: dots per inch
    int xDensity = 0;
    int yDensity = 0;
    int components = 0;
    int samplingH[3] = {};  // per component
    int samplingV[3] = {};
    std::vector<uint16_t> luminanceTable;  // 64 values in natural order
    bool progressive = false;
};

struct TiffFacts {
    DecodedPixels image;
    int bitsPerSample = 0;
    int photometric = -1;
    int compression = -1;
    int planarConfig = -1;
    std::vector<uint16_t> extraSamples;
    float xResolution = 0;
    float yResolution = 0;
    int resolutionUnit = -1;
    int directories = 0;
};

struct PngFacts {
    DecodedPixels image;
    int colorType = -1;
    int bitDepth = 0;
    bool hasPhys = false;
    uint32_t xPixelsPerUnit = 0;
    uint32_t yPixelsPerUnit = 0;
    int physUnit = -1;  // 1: metre
};

// Each answers false, with a message, when the reader refuses the data.
bool ReadJpeg(const std::vector<uint8_t>& file, JpegFacts& facts, std::string& message);
bool ReadTiff(const std::vector<uint8_t>& file, TiffFacts& facts, std::string& message);
bool ReadPng(const std::vector<uint8_t>& file, PngFacts& facts, std::string& message);

}  // namespace vtest
