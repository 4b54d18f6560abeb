// A Letter page at 288 dpi (2448 x 3168, 24-bit), as the page-image saver
// hands it to GDI+, saved as JPEG, TIFF and PNG into a memory stream; beside
// it libjpeg-turbo's own cjpeg on the same pixels written as a PPM, run as a
// process per page, and libjpeg's plain API with the same settings in this
// process. Pages per second.
// Target: JPEG through GDI+ no slower than 1.2 times cjpeg.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "letter_page.h"
#include "tests/support/memory_stream.h"
#include "winplat/gdiplus.h"

#define XMD_H  // the platform's types declare INT32
#include <jpeglib.h>

namespace {

using bench::kHeight;
using bench::kQuality;
using bench::kStride;
using bench::kWidth;
using bench::PagePixels;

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
// /dev/null.
void BM_CjpegPage(benchmark::State& state)
{
    char path[] = "/tmp/bench-gdiplus-page-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || close(fd) != 0 || !bench::WritePagePpm(path)) {
        state.SkipWithError("cannot write the PPM");
        return;
    }
    for (auto _ : state) {
        if (!bench::RunCjpeg(path, "/dev/null")) {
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
