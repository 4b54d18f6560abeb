// A Letter page at 288 dpi (2448 x 3168, 24-bit), as the page-image saver
// hands it to GDI+, saved as JPEG, TIFF and PNG into a memory stream; beside
// it libjpeg-turbo's own cjpeg on the same pixels written as a PPM, run as a
// process per page, and libjpeg's plain API with the same settings in this
// process. Pages per second.
// Target: JPEG through GDI+ no slower than 1.2 times cjpeg.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/memory_stream.h"
#include "winplat/gdiplus.h"

#define XMD_H  // the platform's types declare INT32
#include <jpeglib.h>

extern char** environ;

namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 3168;
constexpr int kStride = kWidth * 3;  // a multiple of 4
constexpr ULONG kQuality = 60;       // the page-image saver's quality

// A page of text-like bars on white, a photo-like block and a few rules, in
// GDI+'s 24-bit layout (blue, green, red), rows top-down.
const std::vector<BYTE>& PagePixels()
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

class GdiplusSession
{
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

CLSID FindEncoder(const char16_t* description)
{
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<uint64_t> block((size + 7) / 8);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) == Gdiplus::Ok)
        for (UINT i = 0; i < count; ++i)
            if (std::u16string(codecs[i].FormatDescription) == description)
                return codecs[i].Clsid;
    return GUID_NULL;
}

void SavePages(benchmark::State& state, const char16_t* description, const Gdiplus::EncoderParameters* parameters)
{
    GdiplusSession session;
    CLSID encoder = FindEncoder(description);
    Gdiplus::Bitmap page(kWidth, kHeight, kStride, Gdiplus::PixelFormat24bppRGB,
                         const_cast<BYTE*>(PagePixels().data()));
    page.SetResolution(288, 288);
    vtest::MemoryStream stream;
    stream.bytes.reserve(size_t(kStride) * kHeight);
    for (auto _ : state) {
        stream.bytes.clear();
        stream.position = 0;
        if (page.Save(&stream, &encoder, parameters) != Gdiplus::Ok) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(stream.bytes.size());
}

void BM_GdiplusJpegPage(benchmark::State& state)
{
    ULONG quality = kQuality;
    Gdiplus::EncoderParameters parameters = {
        1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
    SavePages(state, u"JPEG", &parameters);
}
BENCHMARK(BM_GdiplusJpegPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GdiplusTiffPage(benchmark::State& state) { SavePages(state, u"TIFF", nullptr); }
BENCHMARK(BM_GdiplusTiffPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GdiplusPngPage(benchmark::State& state) { SavePages(state, u"PNG", nullptr); }
BENCHMARK(BM_GdiplusPngPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// cjpeg reads the page from a PPM file (red, green, blue) and writes to
// /dev/null; its default settings are GDI+'s: 4:2:0, integer DCT, standard
// Huffman tables.
void BM_CjpegPage(benchmark::State& state)
{
    char path[] = "/tmp/bench-gdiplus-page-XXXXXX";
    int fd = mkstemp(path);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        state.SkipWithError("cannot write the PPM");
        return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::vector<BYTE> row(size_t(kWidth) * 3);
    for (int y = 0; y < kHeight; ++y) {
        const BYTE* s = &PagePixels()[size_t(y) * kStride];
        for (int x = 0; x < kWidth; ++x)
            row[x * 3] = s[x * 3 + 2], row[x * 3 + 1] = s[x * 3 + 1], row[x * 3 + 2] = s[x * 3];
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
    std::string quality = std::to_string(kQuality);
    char* argv[] = {const_cast<char*>("cjpeg"), const_cast<char*>("-quality"), quality.data(),
                    const_cast<char*>("-outfile"), const_cast<char*>("/dev/null"), path, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "cjpeg", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cjpeg did not run (package libjpeg-turbo-progs)");
            break;
        }
    }
    unlink(path);
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CjpegPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg's plain API with the same settings into memory: the encoder's
// own cost, without the process or the file.
void BM_LibjpegPlainPage(benchmark::State& state)
{
    const std::vector<BYTE>& pixels = PagePixels();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, int(kQuality), TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<BYTE*>(&pixels[size_t(cinfo.next_scanline) * kStride]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(size);
    std::free(out);
}
BENCHMARK(BM_LibjpegPlainPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
