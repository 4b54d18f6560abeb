// Text runs through the text hook's recording and the PDF writer, bands
// off: 100 A4 pages of 400 runs each, realised and laid out by the engine
// as GDI hands them to DrvTextOut, each run recorded once as the hook
// records it. Two pages: 50 lines of 8 words in Arial 10 ("arial10"), and
// the words in turn in Arial, Times New Roman and Courier New from 8 to 24
// points ("mixed").
//
// - BM_RecordTextRuns/deflate/mixed: the hook's recording into a vector
//   PDF; deflate 1 deflates the content with the host's zlib, 0 writes it
//   plain.
// - BM_CairoPdfTextRuns/mixed: cairo's PDF surface showing the same glyphs
//   of the same font files at the same places, for comparison (it embeds
//   every face; the writer shows WinAnsi text of Arial and Times New Roman
//   in standard fonts).
//
// The "runs/s" counters compare the two. Targets, on both pages: the plain
// recording runs at least at cairo's rate, the deflated one in at most 1.5
// times cairo's time. The PDF sizes are reported as "bytes".
//
// Measured (Release, the recording's time over cairo's in the same run,
// medians of 20 runs taking turns with the build before, load average 3 to
// 12 on 8 shared cores; the spread of single runs is wide, 1.1 to 3.0 on
// the deflated page):
//   before: Arial 10 plain 0.64, deflated 1.89; mixed plain 0.50, deflated 1.50
//   after:  Arial 10 plain 0.60, deflated 1.80; mixed plain 0.48, deflated 1.38
// Instructions a run of the timed loop (callgrind, repeatable under load),
// before -> after: Arial 10 plain 19,700 -> 16,700, deflated 65,700 -> 62,000;
// mixed plain 26,600 -> 23,000, deflated 75,900 -> 71,300; cairo's Arial 10
// page 45,400. Of a deflated Arial 10 run, 45,000 are zlib's own: one
// level-9 deflate of a piece of about 100 bytes, its Huffman trees built
// for the one block, about 3 to 6 microseconds, as much as cairo spends on
// a whole run; the 1.5 on the Arial 10 page is not met with one deflate a
// run. Later, medians of 7 repetitions in one process at load 1.3: Arial 10
// plain 0.53, deflated 1.86 (zlib 120 of its 205 ms, perf); mixed plain
// 0.42, deflated 1.43.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/print/PrintSettings.h"
#include "host_zlib.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemTextRecording.h"
#include "winplat/engine_build.h"
#include "winplat/gdi_records.h"

namespace {

constexpr int kPages = 100;
constexpr int kLines = 50;
constexpr int kRunsPerLine = 8;
constexpr LONG kPageWidth = 2381, kPageHeight = 3368;  // A4 at 288 dpi

const char16_t* const kWords[] = {u"Quarterly", u"report:", u"sales", u"rose", u"(again)", u"by",
                                  u"12.5%", u"café", u"naïve", u"Straße", u"€100", u"“quoted”"};

// The faces of the mixed page, each with the family fontconfig gives it,
// and its sizes in points.
struct PageFace {
    const char16_t* name;
    const char* family;
};
const PageFace kFaces[] = {{u"Arial", "Liberation Sans"},
                           {u"Times New Roman", "Liberation Serif"},
                           {u"Courier New", "Liberation Mono"}};
constexpr int kFaceCount = 3;
const int kMixedSizes[] = {8, 10, 12, 14, 18, 24};
constexpr int kSizeCount = 6;

// The runs of one page, laid out once: the hook sees the same engine
// objects on every page.
struct TextPage {
    // One engine font a face and size; each run names its font.
    std::vector<FONTOBJ*> fonts;
    std::vector<int> fontOf;       // run -> fonts
    std::vector<int> faceOf;       // font -> kFaces
    std::vector<int> sizeOf;       // font -> points
    std::vector<STROBJ*> runs;
    std::vector<winplat::engine::TextRunLayout> layouts;
    bool ok = false;

    explicit TextPage(bool mixed)
    {
        const int faces = mixed ? kFaceCount : 1;
        const int sizes = mixed ? kSizeCount : 1;
        for (int face = 0; face < faces; ++face) {
            for (int size = 0; size < sizes; ++size) {
                const int points = mixed ? kMixedSizes[size] : 10;
                LOGFONTW logFont{};
                logFont.lfHeight = -4 * points;
                logFont.lfWeight = 400;
                std::u16string name = kFaces[face].name;
                name.copy(logFont.lfFaceName, name.size());
                FONTOBJ* font = winplat::engine::CreateFontObjForLogFont(logFont);
                if (!font)
                    return;
                fonts.push_back(font);
                faceOf.push_back(face);
                sizeOf.push_back(points);
            }
        }
        for (int line = 0; line < kLines; ++line) {
            LONG x = 200;
            for (int k = 0; k < kRunsPerLine; ++k) {
                const int i = line * kRunsPerLine + k;
                // The faces in turn, the sizes changing every third run.
                const int font = mixed ? (i % kFaceCount) * kSizeCount + (i / kFaceCount) % kSizeCount : 0;
                std::u16string word = kWords[i % 12];
                winplat::engine::TextRunLayout layout;
                if (!winplat::engine::LayOutTextRun(fonts[font], word.c_str(), static_cast<ULONG>(word.size()),
                                                    POINTL{x, 200 + line * 60}, &layout))
                    return;
                fontOf.push_back(font);
                runs.push_back(winplat::engine::CreateStrObj(layout.glyphs.data(),
                                                             static_cast<ULONG>(layout.glyphs.size()), word.c_str(),
                                                             layout.background, 0));
                x = layout.background.right + 40;
                layouts.push_back(std::move(layout));
            }
        }
        ok = true;
    }
    ~TextPage()
    {
        for (STROBJ* run : runs)
            winplat::engine::DeleteStrObj(run);
        for (FONTOBJ* font : fonts)
            winplat::engine::DeleteFontObj(font);
    }
};

double FileBytes(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

double IsDeflated(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.find("/FlateDecode") != std::string::npos ? 1 : 0;
}

// Runs a second over the wall time of the iterations, the file's size and
// whether it was deflated; the file is removed.
void Report(benchmark::State& state, double seconds, const std::string& output)
{
    const double runs = static_cast<double>(state.iterations()) * kPages * kLines * kRunsPerLine;
    state.counters["runs/s"] = seconds > 0 ? runs / seconds : 0;
    state.counters["bytes"] = FileBytes(output);
    state.counters["deflated"] = IsDeflated(output);
    state.SetItemsProcessed(static_cast<int64_t>(runs));
    remove(output.c_str());
}

void BM_RecordTextRuns(benchmark::State& state)
{
    HostZlibRegistration zlib(state.range(0) != 0);
    const std::string output = "/tmp/vellum-bench-text-runs.pdf";
    TextPage page(state.range(1) != 0);
    if (!page.ok) {
        state.SkipWithError("the engine cannot lay out the runs");
        return;
    }
    BRUSHOBJ* brush = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 0));
    CLIPOBJ* clip = winplat::engine::CreateTrivialClip(RECTL{0, 0, kPageWidth, kPageHeight});
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            PdfDriverWriter document(PrintWindowsPath(output).c_str(), 9);
            for (int i = 0; i < kPages; ++i) {
                document.BeginPage();
                for (size_t run = 0; run < page.runs.size(); ++run)
                    OemRecordTextRun(document, 0, kPageWidth, kPageHeight, page.runs[run],
                                     page.fonts[page.fontOf[run]], clip, nullptr, brush, nullptr, false);
                document.EndPage();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, output);
    winplat::engine::DeleteBrushObj(brush);
    winplat::engine::DeleteClipObj(clip);
}

// The font file fontconfig gives a family's regular face.
std::string FontFile(const char* family)
{
    const std::string command = std::string("fc-match -f '%{file}' '") + family + ":style=Regular'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    char path[4096] = {};
    size_t got = fread(path, 1, sizeof path - 1, pipe);
    pclose(pipe);
    return std::string(path, got);
}

void BM_CairoPdfTextRuns(benchmark::State& state)
{
    const std::string output = "/tmp/vellum-bench-text-cairo.pdf";
    TextPage page(state.range(0) != 0);
    FT_Library library = nullptr;
    FT_Face faces[kFaceCount] = {};
    bool found = page.ok && FT_Init_FreeType(&library) == 0;
    for (int i = 0; found && i < kFaceCount; ++i) {
        const std::string file = FontFile(kFaces[i].family);
        found = !file.empty() && FT_New_Face(library, file.c_str(), 0, &faces[i]) == 0;
    }
    if (!found) {
        state.SkipWithError("no font or no layout");
        for (FT_Face face : faces)
            if (face)
                FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    // Each run's glyphs at their places, in points.
    std::vector<std::vector<cairo_glyph_t>> glyphs;
    for (const winplat::engine::TextRunLayout& layout : page.layouts) {
        std::vector<cairo_glyph_t> run;
        for (const GLYPHPOS& g : layout.glyphs)
            run.push_back(cairo_glyph_t{static_cast<unsigned long>(g.hg), g.ptl.x / 4.0, g.ptl.y / 4.0});
        glyphs.push_back(std::move(run));
    }
    cairo_font_face_t* cairoFaces[kFaceCount];
    for (int i = 0; i < kFaceCount; ++i)
        cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(faces[i], 0);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        cairo_surface_t* surface = cairo_pdf_surface_create(output.c_str(), kPageWidth / 4.0, kPageHeight / 4.0);
        cairo_t* cr = cairo_create(surface);
        for (int i = 0; i < kPages; ++i) {
            for (size_t run = 0; run < glyphs.size(); ++run) {
                // Each run in its own font, as the writer selects one for each.
                const int font = page.fontOf[run];
                cairo_set_font_face(cr, cairoFaces[page.faceOf[font]]);
                cairo_set_font_size(cr, page.sizeOf[font]);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_show_glyphs(cr, glyphs[run].data(), static_cast<int>(glyphs[run].size()));
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, output);
    for (int i = 0; i < kFaceCount; ++i) {
        cairo_font_face_destroy(cairoFaces[i]);
        FT_Done_Face(faces[i]);
    }
    FT_Done_FreeType(library);
}

}  // namespace

BENCHMARK(BM_RecordTextRuns)
    ->ArgNames({"deflate", "mixed"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CairoPdfTextRuns)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
