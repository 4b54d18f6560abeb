// Images on PDF pages, in one run:
// - a raster page: a Letter page at 288 dpi (2448 x 3168, 24-bit) placed on
//   its PDF page as the raster-page job does (PdfDocument::DrawImage, Flate
//   RGB), pages a second; beside it zlib deflating the page's RGB bytes at
//   level 9 (the writer's level) and libjpeg-turbo's API writing the page
//   as a JPEG of quality 80 into memory.
//   Target: the raster page within 1.2 times the deflate.
// - image XObjects a second: a 200 x 200 Flate RGB image (DrawRgbPixels)
//   beside deflating its bytes; a JPEG placed by DrawJpegBytes beside
//   writing its bytes to a file.
//   Targets: Flate within 1.2 times its deflate; DrawJpegBytes within 1.5
//   times writing its bytes.
//
// Measured, DrawJpegBytes over writing its bytes in the same run (Release,
// medians of 20 runs taking turns with the build before, load average 3 to
// 12 on 8 shared cores): 2.05 before, 1.99 after; single runs spread from
// 1.5 to 3.0. Instructions a placement (callgrind): 44,600 before, 39,700
// after, of which zlib's deflate of the placement piece is 32,600: every
// piece names a new image, so none repeats. What the profile shows beside
// it is the page's bookkeeping growing with every image (its resource
// entry and the document's image list, about 600 bytes of fresh memory a
// placement on this one page of 10^5 images): allocating and clearing its
// two items, each first touch of a page a fault on this virtual machine,
// takes about 40% of a placement's time; with huge pages for the heap
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=1) the ratio measured 1.46 to 1.72
// in three runs. Later: a fresh process's one run 1.42 on a quiet machine
// and 2.9 at load 5 (median of 7 processes); from the second of 7
// repetitions in one process, the memory warmed, 1.07 quiet and 1.21 at
// load 16.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "host_zlib.h"
#include "libjpeg_encode.h"
#include "imaging/LImage.h"
#include "letter_page.h"
#include "pdf/PdfWriter.h"

namespace {

const WCHAR kOutput[] = u"C:\\bench-images.pdf";

// The page's pixels as red-first RGB rows.
const std::vector<uint8_t>& PageRgb()
{
    static std::vector<uint8_t>* rgb = [] {
        auto* bytes = new std::vector<uint8_t>(bench::PagePixels().begin(), bench::PagePixels().end());
        for (size_t i = 0; i + 2 < bytes->size(); i += 3)
            std::swap((*bytes)[i], (*bytes)[i + 2]);
        return bytes;
    }();
    return *rgb;
}

const LImage& PageImage()
{
    static LImage* page = [] {
        auto* image = new LImage(LImageFormat(LPixelFormat::Bgr24, bench::kWidth, bench::kHeight, false));
        if (image->IsValid() && image->GetFormat().stride == bench::kStride)
            std::memcpy(image->GetPixels(), bench::PagePixels().data(), bench::PagePixels().size());
        return image;
    }();
    return *page;
}

void BM_RasterPdfPage(benchmark::State& state)
{
    HostZlibRegistration zlib;
    PdfWriter document(kOutput, 1);
    // The page is made before the clock runs, as the anchors' pages are.
    const LImage& page = PageImage();
    for (auto _ : state) {
        document.BeginPage();
        document.DrawImage(page, 0, 0, document.GetPageWidth(), document.GetPageHeight());
        document.EndPage();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

void BM_DeflatePageLevel9(benchmark::State& state)
{
    const std::vector<uint8_t>& rgb = PageRgb();
    std::vector<uint8_t> out(compressBound(rgb.size()));
    for (auto _ : state) {
        uLongf size = out.size();
        compress2(out.data(), &size, rgb.data(), rgb.size(), 9);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

void BM_LibjpegPageQuality80(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::EncodeJpegWithLibjpeg(PageRgb().data(), bench::kWidth, bench::kHeight, 80).size());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

// A 200 x 200 part of the page.
const std::vector<uint8_t>& SmallRgb()
{
    static std::vector<uint8_t>* rgb = [] {
        auto* bytes = new std::vector<uint8_t>();
        for (int y = 0; y < 200; ++y) {
            const uint8_t* row = PageRgb().data() + size_t(y + 1000) * bench::kWidth * 3 + 1000 * 3;
            bytes->insert(bytes->end(), row, row + 600);
        }
        return bytes;
    }();
    return *rgb;
}

void BM_FlateXObject(benchmark::State& state)
{
    HostZlibRegistration zlib;
    PdfWriter document(kOutput, 1);
    const std::vector<uint8_t>& rgb = SmallRgb();
    document.BeginPage();
    for (auto _ : state)
        document.DrawRgbPixels(rgb.data(), 10, 10, 200, 200, 50, 50, rgb.size());
    document.EndPage();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("images");
}

void BM_DeflateXObjectBytes(benchmark::State& state)
{
    std::vector<uint8_t> out(compressBound(SmallRgb().size()));
    for (auto _ : state) {
        uLongf size = out.size();
        compress2(out.data(), &size, SmallRgb().data(), SmallRgb().size(), 9);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("images");
}

const std::vector<uint8_t>& SmallJpeg()
{
    static std::vector<uint8_t>* jpeg = new std::vector<uint8_t>(bench::EncodeJpegWithLibjpeg(SmallRgb().data(), 200, 200, 80));
    return *jpeg;
}

void BM_JpegXObject(benchmark::State& state)
{
    HostZlibRegistration zlib;
    PdfWriter document(kOutput, 1);
    const std::vector<uint8_t>& jpeg = SmallJpeg();
    document.BeginPage();
    for (auto _ : state)
        document.DrawJpegBytes(jpeg.data(), jpeg.size(), 10, 10, 50, 50);
    document.EndPage();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("images");
}

void BM_WriteJpegBytes(benchmark::State& state)
{
    const std::string path = std::string(std::getenv("WINPLAT_ROOT") ? std::getenv("WINPLAT_ROOT") : "/tmp") +
                             "/bench-jpeg-bytes.bin";
    const std::vector<uint8_t>& jpeg = SmallJpeg();
    FILE* file = fopen(path.c_str(), "wb");
    for (auto _ : state)
        fwrite(jpeg.data(), 1, jpeg.size(), file);
    if (file)
        fclose(file);
    remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("images");
}

}  // namespace

BENCHMARK(BM_RasterPdfPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflatePageLevel9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegPageQuality80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlateXObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeflateXObjectBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JpegXObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteJpegBytes)->Unit(benchmark::kMicrosecond);

// A platform root of its own, whose drive C: holds the PDF files.
int main(int argc, char** argv)
{
    char root[] = "/tmp/vellum-bench-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    setenv("WINPLAT_ROOT", root, 1);
    const std::string make = std::string("mkdir -p '") + root + "/drive_c'";
    if (system(make.c_str()) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string remove = std::string("rm -rf '") + root + "'";
    return system(remove.c_str()) == 0 ? 0 : 1;
}
