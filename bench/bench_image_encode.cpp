// A Letter page at 288 dpi (2448 x 3168, 24-bit) as the page-image saver
// holds it, an LImage, written to a file the way each page of an image job
// is: JPEG at quality 60 and TIFF through GDI+ (a session per page), BMP by
// the library's own writer. Beside them libjpeg-turbo's cjpeg, run as a
// process per page, from a PPM of the same pixels to a file in the same
// folder. Pages per second.
// Target: the JPEG page within 1.2 times cjpeg's time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/LNullProgress.h"
#include "foundation/LStreamInstance.h"
#include "imaging/LBmpEncoder.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LImage.h"
#include "letter_page.h"

namespace {

// The page as an LImage at 288 dpi (11339 pixels per metre).
const LImage& Page()
{
    static LImage* page = [] {
        LImage* image = new LImage(LImageFormat(LPixelFormat::Bgr24, bench::kWidth, bench::kHeight, false));
        if (image->IsValid() && image->GetFormat().stride == bench::kStride)
            std::memcpy(image->GetPixels(), bench::PagePixels().data(), bench::PagePixels().size());
        image->SetResolution(11339, 11339);
        return image;
    }();
    return *page;
}

enum class Kind { Jpeg, Tiff, Bmp };

// One page file: created, encoded, closed.
bool SavePage(Kind kind, const WCHAR* path)
{
    LFileStreamInstance stream;
    if (!stream.GetFile().Create(path, 3000))
        return false;
    LNullProgress progress;
    LResult result = LResult::kFailed;
    if (kind == Kind::Bmp) {
        LBmpSettings settings;
        LBmpSaveData data;
        data.image = &Page();
        data.settings = &settings;
        data.stream = &stream;
        EncodeBmpImage(result, progress, data);
        return result == LResult::kDone;
    }
    LGdiplusSession session;
    int32_t quality = static_cast<int32_t>(bench::kQuality);
    LGdiplusSaveData data;
    data.image = &Page();
    data.stream = &stream;
    if (kind == Kind::Jpeg) {
        data.encoder = &session.GetEncoder(LGdiplusSession::kJpeg);
        data.parameters.Reset(MakeJpegQualityParameters(&quality));
    } else {
        data.encoder = &session.GetEncoder(LGdiplusSession::kTiff);
    }
    EncodeImageWithGdiplus(result, progress, data);
    return result == LResult::kDone;
}

void SavePages(benchmark::State& state, Kind kind, const WCHAR* path)
{
    if (!Page().IsValid()) {
        state.SkipWithError("no page");
        return;
    }
    for (auto _ : state) {
        if (!SavePage(kind, path)) {
            state.SkipWithError("the page was not saved");
            break;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_JpegPageFile(benchmark::State& state) { SavePages(state, Kind::Jpeg, u"C:\\page.jpg"); }
BENCHMARK(BM_JpegPageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BmpPageFile(benchmark::State& state) { SavePages(state, Kind::Bmp, u"C:\\page.bmp"); }
BENCHMARK(BM_BmpPageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TiffPageFile(benchmark::State& state) { SavePages(state, Kind::Tiff, u"C:\\page.tif"); }
BENCHMARK(BM_TiffPageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegPageFile(benchmark::State& state)
{
    const std::string folder = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/";
    const std::string ppm = folder + "page.ppm";
    const std::string out = folder + "cjpeg.jpg";
    if (!bench::WritePagePpm(ppm.c_str())) {
        state.SkipWithError("cannot write the PPM");
        return;
    }
    for (auto _ : state) {
        if (!bench::RunCjpeg(ppm.c_str(), out.c_str())) {
            state.SkipWithError("cjpeg did not run (package libjpeg-turbo-progs)");
            break;
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CjpegPageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A platform root of its own, whose drive C: holds the page files.
int main(int argc, char** argv)
{
    char root[] = "/tmp/vellum-bench-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    setenv("WINPLAT_ROOT", root, 1);
    const std::string drive = std::string(root) + "/drive_c";
    std::string make = "mkdir -p '" + drive + "'";
    if (system(make.c_str()) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string remove = std::string("rm -rf '") + root + "'";
    return system(remove.c_str()) == 0 ? 0 : 1;
}
