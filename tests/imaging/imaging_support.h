#pragma once
// Helpers of the imaging tests: a progress that records what it is told and
// cancels on demand, files read back through the platform, ImageMagick's
// BMP reader as the independent decoder of BMP files, and small pictures in
// any pixel format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/image_decoders.h"
#include "tests/foundation/file_support.h"
#include "foundation/LProgress.h"
#include "imaging/LImage.h"
#include "imaging/LPixelWriteIterator.h"
#include "tests/support/child_process.h"
#include "winplat/winplat.h"

namespace imagetest {

// Records status texts and progress fractions; answers IsCancelled true
// from its cancelAfter-th question on (never when negative).
class RecordingProgress : public LProgress
{
public:
    explicit RecordingProgress(int cancelAfter = -1) : cancelAfter(cancelAfter) {}

    bool IsCancelled() override { return cancelAfter >= 0 && ++questions > cancelAfter; }
    LResult Sleep(DWORD) override { return LResult::kDone; }
    LResult Wait(HANDLE, DWORD) override { return LResult::kDone; }
    LResult WaitAny(LHandleSet&, DWORD) override { return LResult::kDone; }
    void SetStatusText(const WCHAR* text, uint32_t level) override
    {
        statusTexts.push_back(std::u16string(text) + u"@" + char16_t(u'0' + level));
    }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }

    int cancelAfter;
    int questions = 0;
    std::vector<std::u16string> statusTexts;  // "text@level"
    std::vector<double> fractions;
};

// The whole file through the platform; empty when it cannot be opened.
inline std::vector<uint8_t> ReadFileBytes(const char16_t* path)
{
    std::string bytes = filetest::ReadBytes(path);
    if (bytes == "<missing>")
        return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A host file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> ReadHostFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The host path of a file directly under C:\.
inline std::string HostPathOnC(const std::string& name)
{
    const char* root = std::getenv("WINPLAT_ROOT");
    return std::string(root ? root : "") + "/drive_c/" + name;
}

// ImageMagick (package imagemagick) reads the BMP file at hostPath; its PPM
// becomes 8-bit RGB pixels. False, with a message, when it refuses the
// file. The program is named by its path, since a convert earlier on PATH
// may be another program.
inline bool ReadBmp(const std::string& hostPath, vtest::DecodedPixels& image, std::string& message)
{
    int status = -1;
    std::string ppm = vtest::RunCommand("/usr/bin/convert 'bmp:" + hostPath + "' -depth 8 ppm:- 2>/dev/null", &status);
    if (status != 0) {
        message = "ImageMagick refused the file (or is not installed)";
        return false;
    }
    // "P6 width height maxval" then the samples; P5 for grey.
    size_t at = 0;
    auto token = [&]() {
        while (at < ppm.size() && (ppm[at] == ' ' || ppm[at] == '\n' || ppm[at] == '\r' || ppm[at] == '\t'))
            ++at;
        size_t begin = at;
        while (at < ppm.size() && !(ppm[at] == ' ' || ppm[at] == '\n' || ppm[at] == '\r' || ppm[at] == '\t'))
            ++at;
        return ppm.substr(begin, at - begin);
    };
    std::string magic = token();
    image.width = std::atoi(token().c_str());
    image.height = std::atoi(token().c_str());
    int maxval = std::atoi(token().c_str());
    ++at;
    if ((magic != "P6" && magic != "P5") || maxval != 255) {
        message = "unexpected PPM output " + magic + " maxval " + std::to_string(maxval);
        return false;
    }
    const size_t samples = size_t(image.width) * image.height * (magic == "P6" ? 3 : 1);
    if (ppm.size() - at < samples) {
        message = "short PPM output";
        return false;
    }
    image.channels = 3;
    image.pixels.clear();
    for (size_t i = 0; i < samples; ++i) {
        uint8_t v = static_cast<uint8_t>(ppm[at + i]);
        if (magic == "P6")
            image.pixels.push_back(v);
        else
            image.pixels.insert(image.pixels.end(), 3, v);
    }
    return true;
}

// A page image file as an independent reader sees it: JPEG through libjpeg,
// TIFF through libtiff, anything else as BMP through ImageMagick; its
// pixels, and its resolution across in dots per inch (the BMP header's
// pixels per metre converted).
inline bool DecodeImageFile(const std::string& hostPath, vtest::DecodedPixels& image, double& dpi,
                            std::string& message)
{
    std::vector<uint8_t> bytes = ReadHostFile(hostPath);
    const std::string extension = hostPath.substr(hostPath.rfind('.'));
    if (extension == ".JPG" || extension == ".jpg") {
        vtest::JpegFacts jpeg;
        bool read = vtest::ReadJpeg(bytes, jpeg, message);
        image = jpeg.image, dpi = jpeg.xDensity;
        return read;
    }
    if (extension == ".tiff" || extension == ".tif") {
        vtest::TiffFacts tiff;
        bool read = vtest::ReadTiff(bytes, tiff, message);
        image = tiff.image, dpi = tiff.xResolution;
        return read;
    }
    if (bytes.size() < 54) {
        message = "no BMP header";
        return false;
    }
    dpi = int32_t(bytes[38] | (bytes[39] << 8) | (bytes[40] << 16) | (uint32_t(bytes[41]) << 24)) * 0.0254;
    return ReadBmp(hostPath, image, message);
}

// A colour that depends on the position and hits every channel, with an
// alpha that runs through 0, partial and full values.
inline LPixelColour TestColour(int x, int y)
{
    return LPixelColour(static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(255 - x * 13 - y * 29),
                        static_cast<uint8_t>(x * y * 7 + 60), static_cast<uint8_t>((x + 2 * y) * 41));
}

// An image of the size and format, every pixel written with TestColour of
// its picture position through a write iterator.
inline void PaintTestPicture(LImage& image)
{
    const LImageFormat& format = image.GetFormat();
    LPixelWriteIterator to(image, LImageOrientation::Normal);
    for (int y = 0; y < format.height; ++y)
        for (int x = 0; x < format.width; ++x, to.Next())
            to.Write(TestColour(x, y));
}

}  // namespace imagetest
