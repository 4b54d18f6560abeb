// The page's recent pieces: a piece kept is found by its bytes alone, the
// oldest go first so that the kept bytes and entries stay within their
// bounds, and a writer deflates a piece that a later band repeats once per
// page.
#include <gtest/gtest.h>

#include <string>

#include "pdf/PdfRecentPieces.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "winplat/loader.h"

namespace {

// The number then a space, padded with 'p' to length: Piece(3, 6) is "3 pppp", so pieces of one
// length differ only in their first bytes.
std::string Piece(int number, size_t length)
{
    std::string piece = std::to_string(number) + " ";
    piece.resize(length, 'p');
    return piece;
}

// Find gives the kept packed bytes and their length, or null; a piece counts as kept only when
// those bytes equal packed.
bool IsKept(const PdfRecentPieces& recent, const std::string& piece, const std::string& packed)
{
    size_t length = 0;
    const unsigned char* bytes = recent.Find(piece.data(), piece.size(), &length);
    return bytes && std::string(reinterpret_cast<const char*>(bytes), length) == packed;
}

void Add(PdfRecentPieces& recent, const std::string& piece, const std::string& packed)
{
    recent.Add(piece.data(), piece.size(), reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
}

TEST(RecentPieces, APieceIsFoundByItsBytesOnly)
{
    PdfRecentPieces recent;
    const std::string piece = "0.5 0.25 0.125 rg\r\n10.000000 20.000000 m 30.000000 40.000000 l h f*\r\n";
    Add(recent, piece, "packed one");
    EXPECT_TRUE(IsKept(recent, piece, "packed one"));
    const struct {
        const char* name;
        std::string bytes;
    } others[] = {
        {"one byte changed", std::string(piece).replace(20, 1, "9")},
        {"one byte shorter", piece.substr(0, piece.size() - 1)},
        {"one byte longer", piece + " "},
        {"empty", ""},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        size_t length = 0;
        // Each variant differs from the kept piece by one byte or in length, or is empty, and none
        // may match.
        EXPECT_EQ(recent.Find(other.bytes.data(), other.bytes.size(), &length), nullptr);
    }
    // The same piece again is kept once, with its first bytes.
    Add(recent, piece, "packed two");
    // Adding bytes already kept neither adds an entry nor replaces the packed bytes stored first.
    EXPECT_EQ(recent.GetKeptCount(), 1u);
    EXPECT_TRUE(IsKept(recent, piece, "packed one"));
    recent.Clear();
    EXPECT_FALSE(IsKept(recent, piece, "packed one"));
    EXPECT_EQ(recent.GetKeptBytes(), 0u);
}

TEST(RecentPieces, TheOldestGoFirstWithinTheByteBudgetAndTheSlots)
{
    const struct {
        const char* name;
        size_t pieceLength;
        int pieces;
    } cases[] = {
        {"long pieces reach the byte budget", 20000, 40},
        {"short pieces reach the slots", 40, static_cast<int>(PdfRecentPieces::kSlots) * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfRecentPieces recent;
        for (int i = 0; i < c.pieces; ++i) {
            Add(recent, Piece(i, c.pieceLength), "z" + std::to_string(i));
            // Both limits are checked after every add, not only at the end.
            ASSERT_LE(recent.GetKeptBytes(), PdfRecentPieces::kByteBudget);
            ASSERT_LE(recent.GetKeptCount(), PdfRecentPieces::kSlots);
        }
        const size_t kept = recent.GetKeptCount();
        ASSERT_GT(kept, 1u);
        ASSERT_LT(kept, static_cast<size_t>(c.pieces));
        // Exactly the newest are kept.
        for (int i = 0; i < c.pieces; ++i) {
            // With, say, 40 pieces and 12 kept, pieces 28 to 39 must be found and 0 to 27 not.
            const bool newest = i >= c.pieces - static_cast<int>(kept);
            EXPECT_EQ(IsKept(recent, Piece(i, c.pieceLength), "z" + std::to_string(i)), newest) << i;
        }
    }
}

TEST(RecentPieces, APieceLongerThanTheLimitIsNotKept)
{
    PdfRecentPieces recent;
    const std::string longest = Piece(1, PdfRecentPieces::kMaxPieceBytes);
    const std::string tooLong = Piece(2, PdfRecentPieces::kMaxPieceBytes + 1);
    Add(recent, longest, "a");
    Add(recent, tooLong, "b");
    EXPECT_TRUE(IsKept(recent, longest, "a"));
    EXPECT_FALSE(IsKept(recent, tooLong, "b"));
    // Nor one whose deflated bytes would pass the budget with it.
    Add(recent, Piece(3, 100), std::string(PdfRecentPieces::kByteBudget, 'x'));
    EXPECT_EQ(recent.GetKeptCount(), 1u);
}

// The fake zlib counts its deflate calls; the writer loads the same library.
class CountingZlib
{
public:
    // Loads the fake library, looks up its two exports, registers the same file under HKLM so the
    // writer loads it too, then calls FakeZlibBehave with fixed arguments before any writing.
    CountingZlib() : module_(LoadLibraryW(pdftest::BuildModuleWindowsPath("libvellum_fake_zlib.so").c_str()))
    {
        EXPECT_NE(module_, nullptr) << "build the fake zlib first";
        behave_ = reinterpret_cast<void (*)(int, int, uint64_t)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module_, "FakeZlibBehave")));
        calls_ = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module_, "FakeZlibDeflateCalls")));
        EXPECT_TRUE(behave_ && calls_);
        pdftest::RegisterZlibPath(HKEY_LOCAL_MACHINE, pdftest::BuildModuleWindowsPath("libvellum_fake_zlib.so"));
        behave_(0, 0, 24);
    }
    ~CountingZlib() { FreeLibrary(module_); }
    int Calls() const { return calls_(); }

private:
    HMODULE module_;
    void (*behave_)(int, int, uint64_t) = nullptr;
    int (*calls_)() = nullptr;
};

void WriteRectangle(PdfWriter& document, double x)
{
    document.BeginPath();
    document.WriteFilledRectangle(x, 100.25, 10.5, 20.75);
    document.FlushPath(true);
}

TEST(RecentPieces, AWriterDeflatesAPieceThatALaterBandRepeatsOncePerPage)
{
    CountingZlib zlib;
    pdftest::OutputFile out = pdftest::MakeOutputFile("repeats.pdf");
    PdfWriter document(out.windowsPath.c_str(), 1);
    // Compression must be on, or no deflate calls would be counted at all.
    ASSERT_TRUE(document.IsCompressing());
    document.BeginPage();
    WriteRectangle(document, 10);
    // once is the number of deflate calls one new piece costs; later counts are measured in
    // multiples of it.
    const int once = zlib.Calls();
    ASSERT_GT(once, 0);
    WriteRectangle(document, 10);
    WriteRectangle(document, 10);
    // Repeating the same rectangle twice more deflates nothing.
    EXPECT_EQ(zlib.Calls(), once);
    WriteRectangle(document, 20);
    // A rectangle at x 20 is a new piece and costs another once.
    EXPECT_EQ(zlib.Calls(), 2 * once);
    document.EndPage();
    // A new page starts with nothing kept.
    document.BeginPage();
    WriteRectangle(document, 10);
    // The new page forgot the x 10 piece, so it is deflated again: three times once in all.
    EXPECT_EQ(zlib.Calls(), 3 * once);
    document.EndPage();
}

}  // namespace
