#pragma once
// The bitmap, picture and icon fixtures (tests/imaging/pictures, made by
// scripts/make-picture-fixtures.sh) compiled into the test program and
// given to a module instance as its resources, and ImageMagick's decoding
// of them as the independent reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/LModuleInstance.h"
#include "tests/support/child_process.h"
#include "winplat/winplat.h"

#define PICTURE_FIXTURE(name)                 \
    extern const unsigned char fixture_##name[]; \
    extern const size_t fixture_##name##_size;
PICTURE_FIXTURE(alpha32_bgra_200_100_50_128_2x2_bmp)
PICTURE_FIXTURE(alpha32_gradient_4x3_bmp)
PICTURE_FIXTURE(pal8_key_grey_5x4_bmp)
PICTURE_FIXTURE(rgb24_3x2_bmp)
PICTURE_FIXTURE(smooth24_16x8_bmp)
PICTURE_FIXTURE(photo_16x12_jpg)
PICTURE_FIXTURE(palette_9x7_gif)
PICTURE_FIXTURE(interlaced_8x10_gif)
PICTURE_FIXTURE(transparent_6x5_gif)
PICTURE_FIXTURE(picture_7x3_bmp)
PICTURE_FIXTURE(icon_red16_green32_ico)
PICTURE_FIXTURE(icon_blue16_ico)
PICTURE_FIXTURE(icon_alpha16_ico)
#undef PICTURE_FIXTURE

namespace picturetest {

// Resource numbers of the fixtures.
enum : WORD {
    kAlpha32 = 101,
    kAlphaGradient = 102,
    kKeyGrey8 = 103,
    kRgb24 = 104,
    kPal4 = 105,
    kSmooth24 = 106,  // not present: ids that do not load
    kIconRedGreen = 201,
    kIconBlue = 202,
    kIconAlpha = 203,
};

inline std::string FixturePath(const std::string& name)
{
    return std::string(VELLUM_SOURCE_DIR) + "/tests/imaging/pictures/" + name;
}

// The module instance the holders look in, with the fixtures as its
// bitmaps (by number and by name), icons and type-800 pictures.
inline HINSTANCE RegisterPictureResources()
{
#define DATA(type, name, fixture) {type, name, fixture_##fixture, fixture_##fixture##_size}
    static const winplat::DataResource kData[] = {
        DATA(RT_BITMAP, MAKEINTRESOURCEW(kAlpha32), alpha32_bgra_200_100_50_128_2x2_bmp),
        DATA(RT_BITMAP, MAKEINTRESOURCEW(kAlphaGradient), alpha32_gradient_4x3_bmp),
        DATA(RT_BITMAP, MAKEINTRESOURCEW(kKeyGrey8), pal8_key_grey_5x4_bmp),
        DATA(RT_BITMAP, MAKEINTRESOURCEW(kRgb24), rgb24_3x2_bmp),
        DATA(RT_BITMAP, MAKEINTRESOURCEW(kSmooth24), smooth24_16x8_bmp),
        DATA(RT_BITMAP, u"KEYGREY", pal8_key_grey_5x4_bmp),
        DATA(RT_GROUP_ICON, MAKEINTRESOURCEW(kIconRedGreen), icon_red16_green32_ico),
        DATA(RT_GROUP_ICON, MAKEINTRESOURCEW(kIconBlue), icon_blue16_ico),
        DATA(RT_GROUP_ICON, MAKEINTRESOURCEW(kIconAlpha), icon_alpha16_ico),
        DATA(MAKEINTRESOURCEW(800), u"PHOTO", photo_16x12_jpg),
        DATA(MAKEINTRESOURCEW(800), u"PALETTE", palette_9x7_gif),
        DATA(MAKEINTRESOURCEW(800), u"INTERLACED", interlaced_8x10_gif),
        DATA(MAKEINTRESOURCEW(800), u"TRANSPARENT", transparent_6x5_gif),
        DATA(MAKEINTRESOURCEW(800), u"PICTURE", picture_7x3_bmp),
        DATA(MAKEINTRESOURCEW(800), u"NOTAPICTURE", rgb24_3x2_bmp),
    };
#undef DATA
    static const winplat::ModuleResources kResources = {nullptr, 0, nullptr, 0, nullptr, nullptr,
                                                         kData, sizeof kData / sizeof kData[0]};
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x51C0000));
    winplat::RegisterModuleResources(instance, &kResources);
    LSetModuleInstance(instance);
    return instance;
}

// RGBA pixels, top row first.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// ImageMagick's decoding of a file (a "format:path[frame]" spec works
// too), after the options; false with a message when it refuses it.
inline bool MagickRgba(const std::string& spec, Rgba& image, std::string& message, const std::string& options = "")
{
    int status = -1;
    const std::string out = vtest::RunCommand(
        "/usr/bin/convert '" + spec + "' " + options + " -depth 8 -print '%w %h\\n' rgba:- 2>/dev/null", &status);
    const size_t line = out.find('\n');
    if (status != 0 || line == std::string::npos) {
        message = "ImageMagick refused " + spec;
        return false;
    }
    image.width = std::atoi(out.c_str());
    image.height = std::atoi(out.c_str() + out.find(' '));
    image.pixels.assign(out.begin() + static_cast<std::ptrdiff_t>(line + 1), out.end());
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        message = "short RGBA output for " + spec;
        return false;
    }
    return true;
}

// A bitmap's pixels as GetDIBits hands them out at 32 bits, top row first:
// 0xAARRGGBB.
inline std::vector<DWORD> BitmapPixels(HBITMAP bitmap, int* width, int* height)
{
    BITMAP description = {};
    if (GetObjectW(bitmap, sizeof description, &description) != sizeof description)
        return {};
    *width = description.bmWidth;
    *height = description.bmHeight;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), *width, -*height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(*height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == *height ? pixels : std::vector<DWORD>{};
}

// A 32-bit DIB section painted white, selected into a memory DC.
struct WhiteCanvas {
    WhiteCanvas(int width, int height)
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WhiteCanvas()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

}  // namespace picturetest
