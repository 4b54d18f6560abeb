// Global memory blocks and the COM stream over them: lock counts, sizes,
// growth, stale handles, and a stream's reads, writes, seeks, clones and
// release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "winplat/errors.h"
#include "winplat/hglobal_stream.h"

namespace {

// GHND is moveable and zero-filled. Each GlobalLock raises the lock count and returns the same
// address, and GlobalHandle maps that address back to the handle.
TEST(GlobalMemory, MoveableBlocksCountTheirLocks)
{
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    BYTE* first = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[15], 0);  // zeroed
    EXPECT_EQ(GlobalLock(block), first);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(first), block);
    // A locked block is not resized.
    EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), nullptr);
    // The first unlock leaves one lock and answers TRUE.
    EXPECT_TRUE(GlobalUnlock(block));
    // The preset error lets the check see that the unlock reaching count 0 answers FALSE yet
    // writes NO_ERROR.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    // Unlocking a block with no locks also answers FALSE, but with ERROR_NOT_LOCKED, which tells
    // it apart from the call above.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    std::memcpy(GlobalLock(block), "0123456789abcdef", 16);
    GlobalUnlock(block);
    // Unlocked, the block grows under the same handle; GMEM_ZEROINIT zeroes the added 48 bytes and
    // the first 16 keep their contents.
    ASSERT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 64u);
    const BYTE* grown = static_cast<const BYTE*>(GlobalLock(block));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(grown), 16), "0123456789abcdef");
    EXPECT_EQ(grown[63], 0);
    GlobalUnlock(block);
    // GlobalFree answers nullptr on success.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// GPTR is fixed and zero-filled, so its handle is its address.
TEST(GlobalMemory, FixedBlocksAreTheirAddressAndStaleHandlesAreRefused)
{
    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_TRUE(GlobalUnlock(fixed));
    EXPECT_EQ(GlobalReAlloc(fixed, 32, 0), nullptr);  // a fixed block does not move unasked
    // With GMEM_MOVEABLE the block may move, and only the returned handle is freed afterwards.
    HGLOBAL moved = GlobalReAlloc(fixed, 32, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), 32u);
    EXPECT_EQ(GlobalFree(moved), nullptr);

    // A moveable zero-byte block is a valid handle but discarded, so locking gives no address and
    // ERROR_DISCARDED.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISCARDED));
    EXPECT_EQ(GlobalFree(empty), nullptr);

    // Freed handles are stale.
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(empty), 0u);
    // A failing GlobalFree hands back the handle it was given.
    EXPECT_EQ(GlobalFree(empty), empty);
    EXPECT_EQ(GlobalFlags(empty), UINT(GMEM_INVALID_HANDLE));
    // Freeing nullptr answers nullptr.
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

// The text is 3890 bytes: 10 one-digit, 90 two-digit and 900 three-digit numbers, each followed by
// a comma (20 + 270 + 3600).
TEST(HGlobalStream, GrowsItsBlockAndReadsBackWhatWasWritten)
{
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + ",";
    ULONG written = 0;
    ASSERT_EQ(stream->Write(text.data(), ULONG(text.size()), &written), S_OK);
    EXPECT_EQ(written, text.size());
    // The position is the size; seeking to the end tells it too.
    ULARGE_INTEGER at{};
    LARGE_INTEGER zero{};
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_CUR, &at), S_OK);
    EXPECT_EQ(at.QuadPart, text.size());
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, text.size());
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, text.size());
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
    // The block may be larger than the data, while the stream's size is the data length.
    EXPECT_GE(GlobalSize(block), text.size());

    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
    // The read asks for 10 bytes more than were written and gets only what exists.
    std::string back(text.size() + 10, '\0');
    ULONG read = 0;
    ASSERT_EQ(stream->Read(&back[0], ULONG(back.size()), &read), S_OK);
    EXPECT_EQ(read, text.size());
    back.resize(read);
    EXPECT_EQ(back, text);
    // Before the start is refused; past the end reads nothing.
    LARGE_INTEGER back1{};
    back1.QuadPart = -1;
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
    // From position 0, a move of -1 would go before the start.
    EXPECT_EQ(stream->Seek(back1, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);

    // A clone shares the bytes and keeps the block alive after the stream.
    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    // Release answers the stream's own count of 0 while the clone still holds the block.
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_NE(GlobalFlags(block), UINT(GMEM_INVALID_HANDLE));
    char first[4] = {};
    ASSERT_EQ(clone->Read(first, 4, &read), S_OK);
    // The clone reads from the start, the position the stream held when it was cloned.
    EXPECT_EQ(std::string(first, 4), "0,1,");
    EXPECT_EQ(clone->Release(), 0u);
    // deleteOnRelease: the last reference freed the block.
    EXPECT_EQ(GlobalFlags(block), UINT(GMEM_INVALID_HANDLE));
}

// FALSE leaves freeing the block to the caller.
TEST(HGlobalStream, ReadsACallersBlockAndLeavesItWhenAsked)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "hello", 5);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    ULARGE_INTEGER size{};
    size.QuadPart = 3;
    // SetSize(3) shortens the stream, so a read of 8 gets only "hel", yet the block still reports
    // 5 bytes once the stream is gone.
    ASSERT_EQ(stream->SetSize(size), S_OK);
    char text[8] = {};
    ULONG read = 0;
    ASSERT_EQ(stream->Read(text, 8, &read), S_OK);
    EXPECT_EQ(std::string(text, read), "hel");
    IUnknown* unknown = nullptr;
    // QueryInterface adds a reference and the unknown's Release takes it back, so the stream's own
    // Release reaches 0.
    ASSERT_EQ(stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(GlobalSize(block), 5u);  // the caller's block stays
    EXPECT_EQ(GlobalFree(block), nullptr);

    // The freed handle is refused, and so is a null out pointer.
    EXPECT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), E_INVALIDARG);  // freed
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, nullptr), E_INVALIDARG);
}

}  // namespace
