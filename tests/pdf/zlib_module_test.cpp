// The zlib module: finding and binding the zlib DLL through the registry,
// deflating with the host's zlib (inflated back by the zlib linked into the
// test), the output growing past one step, and every way deflate can fail
// ending in a failure instead of a loop or a write through freed memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "foundation/LNullProgress.h"
#include "pdf/ZlibModule.h"
#include "pdf_support.h"
#include "tests/foundation/forced_memory.h"
#include "winplat/loader.h"
#include "winplat/testing.h"

namespace {

using pdftest::Inflate;
using pdftest::RegisterZlibPath;
using winplat::test::CountLoadedModules;

// File names of the test-only libraries; BuildModuleWindowsPath turns them into paths that can be
// loaded and registered.
const char kFakeZlib[] = "libvellum_fake_zlib.so";
const char kZlibWithoutInflateEnd[] = "libvellum_zlib_without_inflate_end.so";

// Reports cancellation on every poll, so a run stops at its first progress check.
class CancelledProgress : public LNullProgress
{
public:
    bool IsCancelled() override { return true; }
};

// Deflate with a progress that never cancels; the result comes back through the pointer so callers
// can assert on it, and the output is returned even when the run fails.
std::string Deflated(ZlibModule& module, const std::string& input, LResult* result)
{
    LArray<unsigned char> out;
    LNullProgress progress;
    *result = module.Deflate(input.data(), input.size(), &progress, out);
    return std::string(reinterpret_cast<const char*>(out.GetConstData()), out.GetCount());
}

// The fake zlib, loaded by the test as well so that it can be told what to
// do; the module under test loads the same library (counted once more).
class FakeZlib
{
public:
    // Loading the fake here as well gives the test its control exports; registering it under
    // HKEY_LOCAL_MACHINE makes every ZlibModule built afterwards load the same library.
    FakeZlib() : module_(LoadLibraryW(pdftest::BuildModuleWindowsPath(kFakeZlib).c_str()))
    {
        EXPECT_NE(module_, nullptr) << "build the fake zlib first";
        Bind("FakeZlibBehave", behave_);
        Bind("FakeZlibDeflateCalls", deflateCalls_);
        Bind("FakeZlibEndCalls", endCalls_);
        RegisterZlibPath(HKEY_LOCAL_MACHINE, pdftest::BuildModuleWindowsPath(kFakeZlib));
    }
    ~FakeZlib() { FreeLibrary(module_); }

    // After Fill(target), a deflate of "short" yields exactly target bytes of 'x'; after
    // Answer(n), deflate returns n, as the tests below expect.
    void Fill(uint64_t target) { behave_(0, 0, target); }
    void Answer(int result) { behave_(1, result, 0); }
    // The tests read these after each run and expect 1 every time, so the counts cover only the
    // latest run.
    int DeflateCalls() { return deflateCalls_(); }
    int EndCalls() { return endCalls_(); }

private:
    template <typename F>
    void Bind(const char* name, F& function)
    {
        // GetProcAddress returns a generic procedure pointer, which is cast through void (*)() to
        // the exact function type.
        function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
        // ASSERT_NE needs a void function; on failure it leaves Bind only and marks the test
        // failed.
        ASSERT_NE(function, nullptr) << name;
    }

    HMODULE module_;
    void (*behave_)(int, int, uint64_t) = nullptr;
    int (*deflateCalls_)() = nullptr;
    int (*endCalls_)() = nullptr;
};

TEST(ZlibModule, WithoutARegisteredDllNothingLoadsAndDeflateFails)
{
    EXPECT_FALSE(IsZlibAvailable());
    LNullProgress progress;
    EXPECT_EQ(CheckZlibAvailable(progress), LResult::kFailed);
    ZlibModule module;
    EXPECT_FALSE(module.IsLoaded());
    LResult result = LResult::kDone;
    Deflated(module, "text", &result);
    EXPECT_EQ(result, LResult::kFailed);

    // A registered path whose file is gone counts as no zlib.
    RegisterZlibPath(HKEY_LOCAL_MACHINE, u"C:\\gone\\zlib1.dll");
    EXPECT_FALSE(IsZlibAvailable());
    ZlibModule gone;
    EXPECT_FALSE(gone.IsLoaded());
}

TEST(ZlibModule, TheHostZlibDeflatesWhatInflatesBack)
{
    pdftest::RegisterHostZlib();
    ASSERT_TRUE(IsZlibAvailable());
    LNullProgress progress;
    EXPECT_EQ(CheckZlibAvailable(progress), LResult::kDone);
    CancelledProgress cancelled;
    EXPECT_EQ(CheckZlibAvailable(cancelled), LResult::kCancelled);

    // Seeded noise is reproducible and incompressible, so its deflated size exceeds
    // ZlibModule::kOutputStep and the output has to grow.
    std::string random(3 * 1024 * 1024, '\0');
    std::mt19937 generator(7);
    for (char& c : random)
        c = static_cast<char>(generator());
    std::string text;
    // Text repeated many times compresses to under a twentieth of its size, as checked below.
    while (text.size() < 200000)
        text += "0.000000 0.000000 m\r\n612.000000 791.000000 l\r\nS\r\n";
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"nothing", ""},
        {"one line", "0 0 m\r\n10 10 l\r\nS\r\n"},
        {"a long content stream", text},
        // Incompressible: the output outgrows the first block and a step.
        {"3 MiB of noise", random},
    };
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LResult result = LResult::kFailed;
        // Each output is inflated by the zlib linked into the test, not the host's, so both
        // implementations must agree.
        std::string packed = Deflated(module, c.input, &result);
        ASSERT_EQ(result, LResult::kDone);
        // zlib format: the header of level 9, then data and the Adler-32.
        ASSERT_GE(packed.size(), 8u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
        std::string back;
        EXPECT_TRUE(Inflate(packed, &back));
        EXPECT_TRUE(back == c.input) << back.size() << " bytes back of " << c.input.size();
        if (c.input == random) {
            EXPECT_GT(packed.size(), ZlibModule::kOutputStep);
        } else if (c.input == text) {
            EXPECT_LT(packed.size(), c.input.size() / 20);
        }
    }
}

// DeflatePiece points packed either into the module's kept block or into spill; spilled is true
// only when it points at spill's data. Because spill is local, the bytes are copied before it goes
// out of scope.
std::string DeflatedPiece(ZlibModule& module, const std::string& input, LResult* result, bool* spilled)
{
    LArray<unsigned char> spill;
    const unsigned char* packed = nullptr;
    uint64_t length = 0;
    *result = module.DeflatePiece(input.data(), input.size(), spill, &packed, &length);
    *spilled = packed && packed == spill.GetConstData();
    return packed ? std::string(reinterpret_cast<const char*>(packed), length) : std::string();
}

// Each piece must match a standalone zlib deflate and the module's own Deflate. Inputs of exactly
// kKeptInput bytes stay in the kept block, and one byte more spills.
TEST(ZlibModule, APieceDeflatesToDeflatesBytesInTheKeptBlockOrOutOfIt)
{
    pdftest::RegisterHostZlib();
    std::mt19937 generator(5);
    auto noise = [&generator](size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(generator());
        return bytes;
    };
    std::string text;
    while (text.size() < 300000)
        text += "BT\r\n/FNT_Helvetica 10.000000 Tf 100.000000 Tz 0.000000 Tw\r\n(Quarterly) Tj\r\nET\r\n";
    const uint64_t kept = ZlibModule::kKeptInput;
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"nothing", ""},
        {"q", "q\r\n"},
        {"the most of the smallest window", text.substr(0, 250)},
        {"one byte more", text.substr(0, 251)},
        {"noise as long as a kept piece", noise(kept)},
        {"noise one byte longer", noise(kept + 1)},
        {"noise past the kept block", noise(3 * kept)},
        {"a long content stream", text},
        {"q again", "q\r\n"},
    };
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LResult result = LResult::kFailed;
        bool spilled = false;
        const std::string piece = DeflatedPiece(module, c.input, &result, &spilled);
        ASSERT_EQ(result, LResult::kDone);
        EXPECT_TRUE(piece == pdftest::DeflatedByZlib(c.input)) << piece.size() << " bytes";
        EXPECT_TRUE(piece == Deflated(module, c.input, &result));
        EXPECT_EQ(spilled, c.input.size() > kept);
    }
}

TEST(ZlibModule, APieceThatOutgrowsTheKeptBlockOrFailsEndsAsDeflateWould)
{
    FakeZlib fake;
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    // Three steps plus 17 bytes cannot fit in the kept block, so the piece has to spill.
    const uint64_t target = 3 * ZlibModule::kOutputStep + 17;
    fake.Fill(target);
    LResult result = LResult::kFailed;
    bool spilled = false;
    std::string out = DeflatedPiece(module, "short", &result, &spilled);
    EXPECT_EQ(result, LResult::kDone);
    EXPECT_TRUE(spilled);
    EXPECT_EQ(out.size(), target);
    EXPECT_EQ(out.find_first_not_of('x'), std::string::npos);
    // The zlib codes Z_STREAM_ERROR (-2), Z_MEM_ERROR (-4) and Z_OK (0) must each fail after a
    // single deflate call.
    for (int answer : {-2, -4, 0}) {
        SCOPED_TRACE(answer);
        fake.Answer(answer);
        LArray<unsigned char> spill;
        // packed and length start out non-null and nonzero, so the expectations below show that a
        // failure clears both.
        const unsigned char* packed = spill.GetData();
        uint64_t length = 1;
        EXPECT_EQ(module.DeflatePiece("short", 5, spill, &packed, &length), LResult::kFailed);
        EXPECT_EQ(packed, nullptr);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(fake.DeflateCalls(), 1);
    }
}

TEST(ZlibModule, TheDllIsUnloadedWithTheModule)
{
    pdftest::RegisterHostZlib();
    // The difference in loaded-module count shows the module holds exactly one library while alive
    // and releases it in its destructor.
    size_t before = CountLoadedModules();
    {
        ZlibModule module;
        EXPECT_TRUE(module.IsLoaded());
        EXPECT_EQ(CountLoadedModules(), before + 1);
    }
    EXPECT_EQ(CountLoadedModules(), before);
}

// The file exists, so zlib counts as available, yet the library lacks inflateEnd and fails to
// load; the unchanged count shows it was freed at once.
TEST(ZlibModule, ADllWithoutInflateEndIsFreedAtOnce)
{
    RegisterZlibPath(HKEY_LOCAL_MACHINE, pdftest::BuildModuleWindowsPath(kZlibWithoutInflateEnd));
    EXPECT_TRUE(IsZlibAvailable());
    size_t before = CountLoadedModules();
    ZlibModule module;
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(CountLoadedModules(), before);
    LResult result = LResult::kDone;
    Deflated(module, "text", &result);
    EXPECT_EQ(result, LResult::kFailed);
}

TEST(ZlibModule, TheMachinesPathIsReadBeforeTheUsers)
{
    // A user's value must not choose the code a more privileged process
    // loads while the machine names one.
    RegisterZlibPath(HKEY_CURRENT_USER, pdftest::BuildModuleWindowsPath(kZlibWithoutInflateEnd));
    // Registered after the user's value, yet it must win. The user's library alone would leave
    // IsLoaded false, as the previous test shows, so true here proves the machine's path was read
    // first.
    pdftest::RegisterHostZlib();
    ZlibModule module;
    EXPECT_TRUE(module.IsLoaded());
}

TEST(ZlibModule, TheUsersPathServesWhenTheMachineHasNone)
{
    RegisterZlibPath(HKEY_CURRENT_USER, pdftest::HostZlibWindowsPath());
    ZlibModule module;
    EXPECT_TRUE(module.IsLoaded());
}

TEST(ZlibModule, ACancelledProgressStopsDeflate)
{
    pdftest::RegisterHostZlib();
    ZlibModule module;
    LArray<unsigned char> out;
    CancelledProgress cancelled;
    // Cancellation returns kCancelled rather than kFailed.
    EXPECT_EQ(module.Deflate("text", 4, &cancelled, out), LResult::kCancelled);
}

TEST(ZlibModule, AModuleKeepsNoTraceOfItsEarlierStreams)
{
    // One stream serves every call; each output must still be the one a
    // module that never deflated before gives, also after a run that
    // stopped part-way.
    pdftest::RegisterHostZlib();
    std::string noise(2 * 1024 * 1024, '\0');
    std::mt19937 generator(11);
    for (char& c : noise)
        c = static_cast<char>(generator());
    const std::string inputs[] = {"q\r\n", "0 0 m\r\n10 10 l\r\nS\r\n", noise, "Q\r\n", "q\r\n"};
    ZlibModule used;
    ASSERT_TRUE(used.IsLoaded());
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        LArray<unsigned char> out;
        CancelledProgress cancelled;
        // A cancelled run comes first, so stream state left part-way must not change the two full
        // runs that follow.
        EXPECT_EQ(used.Deflate(input.data(), input.size(), &cancelled, out), LResult::kCancelled);
        LResult result = LResult::kFailed;
        std::string again = Deflated(used, input, &result);
        ASSERT_EQ(result, LResult::kDone);
        std::string second = Deflated(used, input, &result);
        ASSERT_EQ(result, LResult::kDone);
        ZlibModule fresh;
        std::string first = Deflated(fresh, input, &result);
        ASSERT_EQ(result, LResult::kDone);
        EXPECT_TRUE(again == first);
        EXPECT_TRUE(second == first);
    }
}

// The answers cover zlib's Z_ERRNO through Z_VERSION_ERROR (-1 to -6), Z_NEED_DICT (2) and Z_OK
// (0). Each must cause exactly one deflate call, and the stream must be ended once even on
// failure.
TEST(ZlibModule, EveryErrorAnswerEndsDeflateWithAFailure)
{
    FakeZlib fake;
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    // Z_OK here moves nothing: another call would loop for ever.
    const int answers[] = {-1, -2, -3, -4, -5, -6, 2, 0};
    for (int answer : answers) {
        SCOPED_TRACE(answer);
        fake.Answer(answer);
        LResult result = LResult::kDone;
        Deflated(module, "some content", &result);
        EXPECT_EQ(result, LResult::kFailed);
        EXPECT_EQ(fake.DeflateCalls(), 1);
        EXPECT_EQ(fake.EndCalls(), 1);
    }
}

TEST(ZlibModule, OutputGrowsAStepAtATimeAndAFailedGrowthStops)
{
    FakeZlib fake;
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    // Filling past three steps forces the output to grow step by step; one end call shows the
    // stream is ended once per run.
    uint64_t target = 3 * ZlibModule::kOutputStep + 17;
    fake.Fill(target);
    LResult result = LResult::kFailed;
    std::string out = Deflated(module, "short", &result);
    EXPECT_EQ(result, LResult::kDone);
    EXPECT_EQ(out.size(), target);
    EXPECT_EQ(out.find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(fake.EndCalls(), 1);

    // The first block is small for a short input; the step after it is
    // refused, and deflate is not called again with the old block.
    vtest::ForcedMemory scarce(vtest::kScarceMemory, vtest::kScarceMemory);
    fake.Fill(target);
    Deflated(module, "short", &result);
    EXPECT_EQ(result, LResult::kFailed);
    EXPECT_EQ(fake.DeflateCalls(), 1);
    EXPECT_EQ(fake.EndCalls(), 1);
}

}  // namespace

namespace {

// The bytes of a string a piece at a time, failing from the given read on
// (0: never), counting the reads.
class StringInput : public ZlibInput
{
public:
    // bytes_ is held by reference, so the string must outlive the input. failingRead 0 never
    // matches, because reads is at least 1 by the time it is compared.
    StringInput(const std::string& bytes, int failingRead) : bytes_(bytes), failingRead_(failingRead) {}
    bool Read(unsigned char* to, uint64_t count) override
    {
        // Counted before the failure check, so the failing read is counted too, as the test below
        // expects.
        ++reads;
        // A read past the end of the string also fails.
        if (reads == failingRead_ || at_ + count > bytes_.size())
            return false;
        memcpy(to, bytes_.data() + at_, count);
        at_ += count;
        return true;
    }
    int reads = 0;

private:
    const std::string& bytes_;
    int failingRead_;
    uint64_t at_ = 0;
};

// DeflateFrom reads the input in pieces of kInputPiece bytes and must give the same bytes as
// Deflate on the whole input.
TEST(ZlibModule, DeflateFromGivesDeflatesBytesWhateverThePieces)
{
    pdftest::RegisterHostZlib();
    std::mt19937 generator(3);
    std::string mixed;
    // Each turn adds 19 bytes of text and 40 bytes in 0..6, 59 in all, so the loop stops between
    // 3*kInputPiece+1234 and 3*kInputPiece+1292 bytes: three full pieces and a short fourth.
    while (mixed.size() < 3 * ZlibModule::kInputPiece + 1234) {
        mixed += "0 0 m\r\n10 10 l\r\nS\r\n";
        for (int i = 0; i < 40; ++i)
            mixed += static_cast<char>(generator() % 7);
    }
    const struct {
        const char* name;
        std::string input;
        int pieces;
    } cases[] = {
        {"nothing", "", 0},
        {"one piece, a fitted window", "q\r\n1 0 0 1 0 0 cm\r\nQ\r\n", 1},
        {"one whole piece", std::string(ZlibModule::kInputPiece, 'x'), 1},
        {"four pieces, the last short", mixed, 4},
    };
    ZlibModule module;
    ASSERT_TRUE(module.IsLoaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LResult result = LResult::kFailed;
        const std::string whole = Deflated(module, c.input, &result);
        ASSERT_EQ(result, LResult::kDone);
        StringInput input(c.input, 0);
        LArray<unsigned char> out;
        // A null progress is accepted here.
        EXPECT_EQ(module.DeflateFrom(input, c.input.size(), nullptr, out), LResult::kDone);
        EXPECT_EQ(input.reads, c.pieces);
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(out.GetConstData()), out.GetCount()) == whole);
    }
    // An input that fails ends the run, and the next one is whole again.
    for (int failing : {1, 3}) {
        SCOPED_TRACE(failing);
        StringInput input(mixed, failing);
        LArray<unsigned char> out;
        EXPECT_EQ(module.DeflateFrom(input, mixed.size(), nullptr, out), LResult::kFailed);
        EXPECT_EQ(input.reads, failing);
    }
    // After the failed runs, a full deflate on the same module still inflates back to the input.
    LResult result = LResult::kFailed;
    std::string back;
    EXPECT_TRUE(Inflate(Deflated(module, mixed, &result), &back));
    EXPECT_TRUE(back == mixed);
}

}  // namespace
