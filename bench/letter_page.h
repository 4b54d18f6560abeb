#pragma once
// The page the encoder benchmarks save: a Letter page at 288 dpi (2448 x
// 3168, 24-bit) of text-like bars on white, a photo-like block and a rule,
// in the 24-bit layout (blue, green, red), rows top-down; and the same
// pixels written as a PPM for cjpeg.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "winplat/types.h"

extern char** environ;

namespace bench {

constexpr int kWidth = 2448;
constexpr int kHeight = 3168;
constexpr int kStride = kWidth * 3;  // a multiple of 4
constexpr ULONG kQuality = 60;       // the page-image saver's quality

// A page of text-like bars on white, a photo-like block and a few rules, in
// GDI+'s 24-bit layout (blue, green, red), rows top-down.
inline const std::vector<BYTE>& PagePixels()
{
    static const std::vector<BYTE> pixels = [] {
        std::vector<BYTE> p(size_t(kStride) * kHeight, 0xff);
        std::mt19937 random(7);
        auto fill = [&](int x0, int y0, int x1, int y1, BYTE b, BYTE g, BYTE r) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    BYTE* d = &p[size_t(y) * kStride + x * 3];
                    d[0] = b, d[1] = g, d[2] = r;
                }
        };
        for (int line = 0; line < 120; ++line) {  // lines of words in 11-point type
            int y = 300 + line * 46;
            if (y + 30 > kHeight - 200 || (y > 1200 && y < 2000))
                continue;
            for (int x = 288; x < kWidth - 288;) {
                int word = 30 + int(random() % 120);
                fill(x, y, std::min(x + word, kWidth - 288), y + 30, 0x20, 0x20, 0x20);
                x += word + 24;
            }
        }
        for (int y = 1250; y < 1950; ++y)  // a photo: smooth colour with grain
            for (int x = 400; x < 2048; ++x) {
                BYTE* d = &p[size_t(y) * kStride + x * 3];
                int grain = int(random() % 17) - 8;
                d[0] = BYTE(std::clamp((x - 400) / 7 + grain, 0, 255));
                d[1] = BYTE(std::clamp((y - 1250) / 3 + grain, 0, 255));
                d[2] = BYTE(std::clamp(255 - (x + y) / 20 + grain, 0, 255));
            }
        fill(288, 250, kWidth - 288, 256, 0x90, 0x30, 0x10);  // a rule
        return p;
    }();
    return pixels;
}

// Writes the page as a binary PPM (red, green, blue); false when it cannot.
inline bool WritePagePpm(const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::vector<BYTE> row(size_t(kWidth) * 3);
    for (int y = 0; y < kHeight; ++y) {
        const BYTE* s = &PagePixels()[size_t(y) * kStride];
        for (int x = 0; x < kWidth; ++x)
            row[x * 3] = s[x * 3 + 2], row[x * 3 + 1] = s[x * 3 + 1], row[x * 3 + 2] = s[x * 3];
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

// cjpeg at the page-image quality, one process, from the PPM to out; its
// default settings are GDI+'s: 4:2:0, integer DCT, standard Huffman tables.
// False when it did not run or failed.
inline bool RunCjpeg(const char* ppm, const char* out)
{
    std::string quality = std::to_string(kQuality);
    char* argv[] = {const_cast<char*>("cjpeg"), const_cast<char*>("-quality"), quality.data(),
                    const_cast<char*>("-outfile"), const_cast<char*>(out), const_cast<char*>(ppm), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, "cjpeg", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
