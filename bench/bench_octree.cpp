// The octree colour quantizer beside ImageMagick's, in one run, on two
// pictures: ImageMagick's built-in "rose:" enlarged tenfold (700 x 460) and
// a seeded 1024 x 768 "plasma:", each at 256, 64 and 16 colours.
// - Ours: the pixels summed by their top six bits a channel, each such cell
//   inserted into the tree as one leaf at depth 6 with their mean colour, the
//   palette read out (GetPalette, which reduces with the sorted work list),
//   and each pixel mapped to its nearest palette colour.
// - ImageMagick: "convert in.ppm +dither -colors N out.ppm", timed less the
//   same command without "-colors" (reading and writing the file), so that
//   only its quantization is counted.
// Both outputs are measured alike: the mean RGB distance per pixel between
// the picture and its quantized form. The iteration time is ours; counters
// carry ImageMagick's time and both errors, and the ratios.
// Targets at 256 colours: error_ratio within 1.5, time_ratio at most 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "imaging/LOctreeQuantizer.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // red first, rows top-down
};

double Seconds(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    int status = system(command.c_str());
    auto end = std::chrono::steady_clock::now();
    if (status != 0)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

const std::string& ScratchFolder()
{
    static std::string* folder = [] {
        char pattern[] = "/tmp/bench-octree-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            return new std::string("/tmp");
        std::atexit([] { Seconds("rm -rf '" + ScratchFolder() + "'"); });
        return new std::string(made);
    }();
    return *folder;
}

bool ReadPpm(const std::string& path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    if (!(header >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255)
        return false;
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    size_t size = static_cast<size_t>(picture.width) * picture.height * 3;
    if (bytes.size() < start + size)
        return false;
    picture.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
    return true;
}

// The picture ImageMagick makes from its arguments, written once as PPM.
const Picture& Source(const std::string& name, const char* arguments)
{
    static std::unordered_map<std::string, Picture> made;
    auto found = made.find(name);
    if (found != made.end())
        return found->second;
    std::string path = ScratchFolder() + "/" + name + ".ppm";
    Seconds(std::string("convert ") + arguments + " -depth 8 '" + path + "'");
    Picture& picture = made[name];
    ReadPpm(path, picture);
    return picture;
}

double MeanError(const Picture& a, const Picture& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        double dr = double(a.rgb[i]) - b.rgb[i];
        double dg = double(a.rgb[i + 1]) - b.rgb[i + 1];
        double db = double(a.rgb[i + 2]) - b.rgb[i + 2];
        sum += std::sqrt(dr * dr + dg * dg + db * db);
    }
    return sum / (a.rgb.size() / 3);
}

// Leaves sit at this depth: the colours that share their top kLeafDepth
// bits of each channel meet in one leaf, whose colour is their mean (a
// histogram pass sums them first, so that each leaf is inserted once).
constexpr unsigned kLeafDepth = 6;
constexpr unsigned kDropped = 8 - kLeafDepth;
constexpr size_t kCells = size_t(1) << (3 * kLeafDepth);

struct Cell {
    uint32_t red, green, blue, count;
};

size_t CellOf(const uint8_t* rgb)
{
    return size_t(rgb[0] >> kDropped) << (2 * kLeafDepth) | size_t(rgb[1] >> kDropped) << kLeafDepth |
           size_t(rgb[2] >> kDropped);
}

// The palette colour nearest to (r, g, b): entries sorted by red are
// searched outwards from the nearest red until the red distance alone
// exceeds the best.
struct NearestFinder {
    std::vector<LOctreePaletteEntry> byRed;
    std::vector<int> redOf;

    explicit NearestFinder(const LOctreePalette& palette)
        : byRed(palette.GetEntries(), palette.GetEntries() + palette.GetCount())
    {
        std::sort(byRed.begin(), byRed.end(),
                  [](const LOctreePaletteEntry& a, const LOctreePaletteEntry& b) { return a.red < b.red; });
        for (const LOctreePaletteEntry& e : byRed)
            redOf.push_back(e.red);
    }

    const LOctreePaletteEntry& Find(int r, int g, int b) const
    {
        const int n = static_cast<int>(byRed.size());
        int start = int(std::lower_bound(redOf.begin(), redOf.end(), r) - redOf.begin());
        int best = 1 << 30;
        int found = start < n ? start : n - 1;
        auto consider = [&](int i) {
            const LOctreePaletteEntry& e = byRed[i];
            int dr = r - e.red, dg = g - e.green, db = b - e.blue;
            int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                found = i;
            }
            return dr * dr;
        };
        for (int up = start, down = start - 1; up < n || down >= 0;) {
            if (up < n && consider(up++) > best)
                up = n;
            if (down >= 0 && consider(down--) > best)
                down = -1;
        }
        return byRed[found];
    }
};

// Tree, palette and nearest colour for every pixel.
bool QuantizeWithOctree(const Picture& in, uint64_t colours, Picture& out)
{
    const size_t pixels = in.rgb.size() / 3;
    std::vector<Cell> cells(kCells, Cell{0, 0, 0, 0});
    for (size_t p = 0; p < pixels; ++p) {
        const uint8_t* rgb = &in.rgb[3 * p];
        Cell& cell = cells[CellOf(rgb)];
        cell.red += rgb[0];
        cell.green += rgb[1];
        cell.blue += rgb[2];
        ++cell.count;
    }
    LOctreeQuantizer tree(colours);
    for (const Cell& cell : cells) {
        if (cell.count == 0)
            continue;
        LOctreeColour colour(uint8_t(cell.red / cell.count), uint8_t(cell.green / cell.count),
                             uint8_t(cell.blue / cell.count));
        LOctreeNode* node = &tree;
        for (uint64_t depth = 0; depth < kLeafDepth; ++depth) {
            uint64_t slot = colour.ChildIndex(depth);
            if (!node->EnsureChildren())
                return false;
            LOctreeNode* child = node->GetChild(slot);
            if (!child) {
                child = node->CreateChild();
                if (!child || !node->SetChild(slot, child))
                    return false;
            }
            node = child;
        }
        node->SetColour(colour);
        node->SetCount(cell.count);
        tree.SetLeafCount(tree.GetLeafCount() + 1);
    }
    LOctreePalette palette;
    if (!tree.GetPalette(palette) || palette.GetCount() == 0)
        return false;
    NearestFinder nearest(palette);
    out.width = in.width;
    out.height = in.height;
    out.rgb.resize(in.rgb.size());
    for (size_t p = 0; p < pixels; ++p) {
        const LOctreePaletteEntry& e = nearest.Find(in.rgb[3 * p], in.rgb[3 * p + 1], in.rgb[3 * p + 2]);
        out.rgb[3 * p] = e.red;
        out.rgb[3 * p + 1] = e.green;
        out.rgb[3 * p + 2] = e.blue;
    }
    return true;
}

void Quantize(benchmark::State& state, const char* name, const char* arguments)
{
    const Picture& picture = Source(name, arguments);
    if (picture.rgb.empty()) {
        state.SkipWithError("ImageMagick's convert made no picture");
        return;
    }
    const uint64_t colours = static_cast<uint64_t>(state.range(0));
    const std::string in = ScratchFolder() + "/" + name + ".ppm";
    const std::string out = ScratchFolder() + "/" + name + "-im.ppm";
    const std::string copied = ScratchFolder() + "/" + name + "-copy.ppm";
    const std::string quantizeCommand =
        "convert '" + in + "' +dither -colors " + std::to_string(colours) + " '" + out + "'";
    const std::string copyCommand = "convert '" + in + "' '" + copied + "'";

    Picture ours;
    double oursSeconds = 0;
    double imSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool done = QuantizeWithOctree(picture, colours, ours);
        auto end = std::chrono::steady_clock::now();
        if (!done) {
            state.SkipWithError("the octree found no memory");
            return;
        }
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        oursSeconds += seconds;
        double quantizing = Seconds(quantizeCommand);
        double copying = Seconds(copyCommand);
        if (quantizing < 0 || copying < 0) {
            state.SkipWithError("convert failed");
            return;
        }
        imSeconds += quantizing - copying;
    }
    Picture theirs;
    if (!ReadPpm(out, theirs)) {
        state.SkipWithError("convert wrote no picture");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double oursError = MeanError(picture, ours);
    const double imError = MeanError(picture, theirs);
    state.counters["ours_error"] = oursError;
    state.counters["im_error"] = imError;
    state.counters["error_ratio"] = imError > 0 ? oursError / imError : 0;
    state.counters["ours_ms"] = 1000 * oursSeconds / iterations;
    state.counters["im_ms"] = 1000 * imSeconds / iterations;
    state.counters["time_ratio"] = imSeconds > 0 ? oursSeconds / imSeconds : 0;
}

BENCHMARK_CAPTURE(Quantize, rose_x10, "rose", "rose: -resize 1000%")
    ->Arg(256)->Arg(64)->Arg(16)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quantize, plasma_1024x768, "plasma", "-seed 7 -size 1024x768 plasma:")
    ->Arg(256)->Arg(64)->Arg(16)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
