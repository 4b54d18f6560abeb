// Folder copies: CopyFolderWithProgress and CopyFolderTree of 10,000 small
// files (100 folders of 80, one of 2,080) beside `cp -r` of the same tree,
// in one run. Target: each within 2x of cp -r.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "foundation/LFile.h"
#include "foundation/LNullProgress.h"
#include "winplat/winplat.h"

namespace {

// The platform root as a host path, set by Tree. BM_CpRecursive builds its shell paths from it.
std::string g_root;

// The tree under C:\src, made once.
struct Tree {
    // Builds 100 folders, d00 to d99. d00 holds 2,080 files and each of the others 80, so 2,080 +
    // 99 x 80 = 10,000 files. Each file holds "file N", with N counting across all folders.
    Tree()
    {
        char folder[] = "/tmp/bench-copy-XXXXXX";
        if (!std::getenv("WINPLAT_ROOT") && mkdtemp(folder))
            setenv("WINPLAT_ROOT", folder, 1);
        g_root = std::getenv("WINPLAT_ROOT");
        CreateDirectoryW(u"C:\\src", nullptr);
        int file = 0;
        for (int f = 0; f < 100; ++f) {
            // Two digits from f: f = 7 gives d07, f = 42 gives d42.
            std::u16string dir = u"C:\\src\\d" + std::u16string(1, u'0' + f / 10) + std::u16string(1, u'0' + f % 10);
            CreateDirectoryW(dir.c_str(), nullptr);
            int count = f == 0 ? 2080 : 80;
            for (int i = 0; i < count; ++i, ++file) {
                std::string digits = std::to_string(i);
                std::u16string name = dir + u"\\f" + std::u16string(digits.begin(), digits.end()) + u".txt";
                HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                std::string text = "file " + std::to_string(file) + "\n";
                DWORD written = 0;
                WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
                CloseHandle(h);
            }
        }
    }
};

// The static local builds the tree once, on the first benchmark's call, so its cost falls outside
// every timed loop.
void MakeTree()
{
    static Tree tree;
}

void BM_CopyFolderWithProgress(benchmark::State& state)
{
    MakeTree();
    LNullProgress progress;
    for (auto _ : state) {
        // The copy is deleted while timing is paused, so each iteration copies into a missing
        // target and deletion is not measured.
        LFile::CopyFolderWithProgress(progress, {u"C:\\src", u"C:\\copy"});
        state.PauseTiming();
        LFile::DeleteFolderTree(u"C:\\copy");
        state.ResumeTiming();
    }
}

void BM_CopyFolderTree(benchmark::State& state)
{
    MakeTree();
    for (auto _ : state) {
        LFile::CopyFolderTree(u"C:\\src", u"C:\\copy");
        state.PauseTiming();
        LFile::DeleteFolderTree(u"C:\\copy");
        state.ResumeTiming();
    }
}

// The anchor: the same tree copied by cp -r (fixed arguments, no user input).
void BM_CpRecursive(benchmark::State& state)
{
    MakeTree();
    // C:\src is the folder drive_c/src under the root, so cp reads the same files as the engine's
    // copies.
    std::string copy = "cp -r '" + g_root + "/drive_c/src' '" + g_root + "/drive_c/cp-copy'";
    std::string remove = "rm -rf '" + g_root + "/drive_c/cp-copy'";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(copy.c_str()));
        state.PauseTiming();
        benchmark::DoNotOptimize(std::system(remove.c_str()));
        state.ResumeTiming();
    }
}

// Three iterations each, in milliseconds, with the cp -r anchor registered first.
BENCHMARK(BM_CpRecursive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFolderWithProgress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFolderTree)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
