// The TrueType subset writer beside hb-subset on the same fonts: DejaVu
// Sans with 100 code points (U+0020-U+007E and a few accented letters) and
// Droid Sans Fallback with 2,000 CJK ideographs. The font is read once;
// each pass marks the glyphs and writes the subset. hb-subset runs on a
// face loaded once, dropping the layout tables our subset does not carry.
// Counters: the subset's bytes, and hb-subset's (also with --retain-gids,
// which keeps glyph indexes as ours does). Target: each of our rows no
// slower than hb-subset's row of the same font in the same run; ours
// writes cmap, hmtx, name and post whole, so its files are larger.
#include <benchmark/benchmark.h>

#include <hb-subset.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/LByteOrder.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the tables the embedding reads, each from its directory entry.
bool ReadFont(TTFont& font, const std::vector<unsigned char>& file)
{
    const uint32_t tags[] = {TTTag("name"), TTTag("OS/2"), TTTag("head"), TTTag("hhea"), TTTag("maxp"),
                             TTTag("cmap"), TTTag("glyf"), TTTag("post"), TTTag("hmtx"), TTTag("loca"),
                             TTTag("cvt "), TTTag("fpgm"), TTTag("prep")};
    if (file.size() < 12)
        return false;
    uint64_t tables = LLoadBE16(file.data() + 4);
    for (uint32_t tag : tags) {
        for (uint64_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size(); ++i) {
            const unsigned char* entry = file.data() + 12 + 16 * i;
            uint64_t offset = LLoadBE32(entry + 8);
            uint64_t length = LLoadBE32(entry + 12);
            if (LLoadBE32(entry) != tag || offset > file.size() || length > file.size() - offset)
                continue;
            LMemoryReadStreamInstance stream;
            stream.GetReader().Attach(file.data() + offset, length);
            bool ok = font.ReadTable(stream, tag, length);
            stream.GetReader().Clear();
            if (!ok)
                return false;
        }
    }
    return font.locaTable.IsSet();
}

std::vector<uint32_t> LatinCodePoints()
{
    std::vector<uint32_t> points;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        points.push_back(c);
    for (uint32_t c : {0xE0u, 0xE8u, 0xE9u, 0xF6u, 0xFCu})
        points.push_back(c);
    return points;
}

std::vector<uint32_t> CjkCodePoints()
{
    std::vector<uint32_t> points;
    for (uint32_t c = 0x4E00; c < 0x4E00 + 2000; ++c)
        points.push_back(c);
    return points;
}

struct Fixture {
    std::vector<unsigned char> file;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    std::vector<uint32_t> glyphs;  // the code points' glyphs, from the font's cmap

    Fixture(const char* path, const std::vector<uint32_t>& points) : file(ReadFile(path))
    {
        blob = hb_blob_create(reinterpret_cast<const char*>(file.data()), static_cast<unsigned>(file.size()),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face = hb_face_create(blob, 0);
        hb_font_t* font = hb_font_create(face);
        for (uint32_t c : points) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(font, c, &glyph))
                glyphs.push_back(glyph);
        }
        hb_font_destroy(font);
    }
    ~Fixture()
    {
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

void OurSubset(benchmark::State& state, const char* path, std::vector<uint32_t> (*points)())
{
    Fixture fixture(path, points());
    TTFont font(false);
    if (!ReadFont(font, fixture.file)) {
        state.SkipWithError("font not read");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        font.InitGlyphUsage();
        for (uint32_t glyph : fixture.glyphs)
            font.MarkGlyphUsed(glyph, 0x41);
        LArray<unsigned char> out;
        if (!font.WriteSubset(out)) {
            state.SkipWithError("subset failed");
            return;
        }
        bytes = out.GetCount();
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

size_t HbSubsetOnce(const Fixture& fixture, const std::vector<uint32_t>& points, bool retainGids)
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (uint32_t c : points)
        hb_set_add(unicodes, c);
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "MATH"})
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    if (retainGids)
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(fixture.face, input);
    size_t bytes = 0;
    if (subset) {
        hb_blob_t* blob = hb_face_reference_blob(subset);
        bytes = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    return bytes;
}

void HbSubset(benchmark::State& state, const char* path, std::vector<uint32_t> (*points)())
{
    std::vector<uint32_t> codes = points();
    Fixture fixture(path, codes);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = HbSubsetOnce(fixture, codes, false);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_retain_gids"] = static_cast<double>(HbSubsetOnce(fixture, codes, true));
}

BENCHMARK_CAPTURE(OurSubset, dejavu_100, kDejaVuSans, LatinCodePoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HbSubset, dejavu_100, kDejaVuSans, LatinCodePoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurSubset, droid_cjk_2000, kDroidFallback, CjkCodePoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HbSubset, droid_cjk_2000, kDroidFallback, CjkCodePoints)->Unit(benchmark::kMillisecond);

}  // namespace
