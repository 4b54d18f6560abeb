// Surfaces and palettes: creation, association, locking, erasing and
// deletion, with the live counts back at zero afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

using winplat::test::CountLiveEngineObjects;
using winplat::test::EngineObjectKind;

// Wraps a caller-owned buffer in a bitmap and runs the whole life of a scratch surface. The
// teardown runs in reverse: unlock, delete the surface, then delete the device. The live counts at
// the end only reach zero if every release before them worked.
TEST(EngineSurface, TemporarySurfaceSequenceLeavesNothingAlive)
{
    // The sequence a driver runs for a scratch surface over its own buffer.
    int devobj = 0;
    HDEV hdev = winplat::engine::CreateDevice(reinterpret_cast<DHPDEV>(&devobj));
    // Rows are padded to a multiple of 4 bytes. Here 5 pixels × 3 bytes = 15, and (15 + 3) & ~3 =
    // 16, so each row ends with one padding byte at offset 15.
    const LONG w = 5, h = 3, stride = (3 * w + 3) & ~3;
    // The buffer is filled with 0x55 so that bytes the engine writes can be told apart from bytes
    // it leaves alone.
    std::vector<BYTE> buffer(stride * h, 0x55);
    HSURF hsurf = reinterpret_cast<HSURF>(
        EngCreateBitmap(SIZEL{w, h}, stride, BMF_24BPP, BMF_TOPDOWN | BMF_NOZEROINIT, buffer.data()));
    ASSERT_NE(hsurf, nullptr);
    // Associating the surface with the device is what the later checks rely on, when they expect
    // pso->hdev and pso->dhpdev to point back to the device and to devobj.
    ASSERT_TRUE(EngAssociateSurface(hsurf, hdev, 0));
    SURFOBJ* pso = EngLockSurface(hsurf);
    ASSERT_NE(pso, nullptr);
    EXPECT_EQ(pso->hsurf, hsurf);
    EXPECT_EQ(pso->hdev, hdev);
    EXPECT_EQ(pso->dhpdev, reinterpret_cast<DHPDEV>(&devobj));
    EXPECT_EQ(pso->sizlBitmap.cx, w);
    EXPECT_EQ(pso->sizlBitmap.cy, h);
    EXPECT_EQ(pso->lDelta, stride);
    EXPECT_EQ(pso->cjBits, static_cast<ULONG>(stride * h));
    // With BMF_TOPDOWN, row 0 comes first in memory, so pvScan0 and pvBits both equal the caller's
    // buffer.
    EXPECT_EQ(pso->pvBits, buffer.data());
    EXPECT_EQ(pso->pvScan0, buffer.data());
    EXPECT_EQ(pso->iBitmapFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_EQ(pso->iType, STYPE_BITMAP);
    EXPECT_EQ(pso->fjBitmap, BMF_TOPDOWN | BMF_NOZEROINIT);
    RECTL all{0, 0, w, h};
    // At 24 bpp the colour 0xFFFFFFFF fills each of the three bytes of every pixel with 0xFF. The
    // top byte of the colour has nowhere to go.
    ASSERT_TRUE(EngEraseSurface(pso, &all, 0xFFFFFFFF));
    for (LONG y = 0; y < h; ++y) {
        for (LONG x = 0; x < 3 * w; ++x)
            EXPECT_EQ(buffer[y * stride + x], 0xFF);
        // Byte 3*w = 15 is the padding byte computed above. The erase must stop at the last pixel,
        // so it keeps its 0x55.
        EXPECT_EQ(buffer[y * stride + 3 * w], 0x55) << "row padding is not the surface's";
    }
    EngUnlockSurface(pso);
    EXPECT_TRUE(EngDeleteSurface(hsurf));
    EXPECT_TRUE(winplat::engine::DeleteDevice(hdev));
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 0u);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Device), 0u);
    // Deleting the same handle a second time returns FALSE, so a stale handle is detected rather
    // than freed twice.
    EXPECT_FALSE(EngDeleteSurface(hsurf));
}

// With a stride of 0 and no bits, the engine allocates the memory itself.
TEST(EngineSurface, EngineMemoryIsZeroedAndBottomUpByDefault)
{
    HSURF hsurf = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{3, 4}, 0, BMF_8BPP, 0, nullptr));
    SURFOBJ* pso = EngLockSurface(hsurf);
    ASSERT_NE(pso, nullptr);
    // Three 8-bit pixels take 3 bytes, padded to 4. The stride is negative because no BMF_TOPDOWN
    // flag was given.
    EXPECT_EQ(pso->lDelta, -4);  // rows padded to 4 bytes, last row first in memory
    // Four rows of 4 bytes make 16 bytes.
    EXPECT_EQ(pso->cjBits, 16u);
    EXPECT_EQ(static_cast<BYTE*>(pso->pvScan0), static_cast<BYTE*>(pso->pvBits) + 12);
    const BYTE* bits = static_cast<const BYTE*>(pso->pvBits);
    for (ULONG i = 0; i < pso->cjBits; ++i)
        EXPECT_EQ(bits[i], 0);
    RECTL top_row{0, 0, 3, 1};
    // Erasing row 0 with index 7 writes bytes 12 to 14, the last row in memory.
    EngEraseSurface(pso, &top_row, 7);
    EXPECT_EQ(bits[12], 7);  // row 0 is the last in memory
    // Byte 0 belongs to row 3, which the rectangle does not cover.
    EXPECT_EQ(bits[0], 0);
    EngUnlockSurface(pso);
    EngDeleteSurface(hsurf);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 0u);
}

// For each format, this erases pixels 1 to 3 of row 0 of a 5×2 top-down band surface and compares
// the exact bytes written.
TEST(EngineSurface, EraseWritesTheIndexInEachFormat)
{
    struct Case {
        ULONG format;
        ULONG colour;
        std::vector<BYTE> row;  // row 0 after erasing pixels 1 to 3 of a 5-pixel row
    };
    // Worked values: at 1 bpp, pixels 1 to 3 are bits 6, 5 and 4 counting from the top, giving
    // 0x70. At 4 bpp, pixel 1 is the low nibble of byte 0 and pixels 2 and 3 fill byte 1. Wider
    // formats store the index little-endian, so 0x1234 becomes the bytes 34 12.
    const Case cases[] = {
        {BMF_1BPP, 1, {0x70}},
        {BMF_4BPP, 0xA, {0x0A, 0xAA, 0x00}},
        {BMF_8BPP, 0x5C, {0x00, 0x5C, 0x5C, 0x5C, 0x00}},
        {BMF_16BPP, 0x1234, {0, 0, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0, 0}},
        {BMF_24BPP, 0x112233, {0, 0, 0, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0, 0, 0}},
        {BMF_32BPP, 0x44112233, {0, 0, 0, 0, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11, 0x44,
                                 0x33, 0x22, 0x11, 0x44, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The stride is the row's bytes plus 4, so every row carries 4 bytes of padding that must
        // stay zero.
        const LONG stride = static_cast<LONG>(c.row.size()) + 4;
        std::vector<BYTE> buffer(stride * 2, 0);
        SURFOBJ* pso = winplat::engine::CreateBandSurface(nullptr, SIZEL{5, 2}, c.format, BMF_TOPDOWN,
                                                          buffer.data(), stride);
        // Without a device, CreateBandSurface returns nullptr.
        EXPECT_EQ(pso, nullptr) << "a surface needs a device";
        HDEV hdev = winplat::engine::CreateDevice(nullptr);
        pso = winplat::engine::CreateBandSurface(hdev, SIZEL{5, 2}, c.format, BMF_TOPDOWN, buffer.data(), stride);
        ASSERT_NE(pso, nullptr);
        // Right and bottom are exclusive: {1, 0, 4, 1} covers x = 1 to 3 in row 0 only.
        RECTL rect{1, 0, 4, 1};
        ASSERT_TRUE(EngEraseSurface(pso, &rect, c.colour));
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + c.row.size()), c.row);
        // Everything past the first row's bytes must still be zero: row 0's padding and all of row
        // 1.
        for (LONG i = static_cast<LONG>(c.row.size()); i < stride * 2; ++i)
            EXPECT_EQ(buffer[i], 0) << i;
        // A rectangle reaching past the surface is cut to it.
        RECTL beyond{-7, -7, 100, 100};
        // The rectangle is clipped to the surface rather than refused, so the erase succeeds and
        // clears the bytes written before.
        ASSERT_TRUE(EngEraseSurface(pso, &beyond, 0));
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + c.row.size()),
                  std::vector<BYTE>(c.row.size(), 0));
        // Band surfaces are released with DeleteBandSurface, not EngDeleteSurface.
        EXPECT_TRUE(winplat::engine::DeleteBandSurface(pso));
        winplat::engine::DeleteDevice(hdev);
    }
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 0u);
}

// Locks nest and return the same SURFOBJ each time. Deleting the handle makes later EngLockSurface
// calls fail at once. The object itself stays alive, and still drawable, until the last lock is
// released.
TEST(EngineSurface, DeletedWhileLockedLivesUntilUnlocked)
{
    HSURF hsurf = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{2, 2}, 0, BMF_32BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* outer = EngLockSurface(hsurf);
    SURFOBJ* inner = EngLockSurface(hsurf);
    EXPECT_EQ(outer, inner);
    EXPECT_TRUE(EngDeleteSurface(hsurf));
    EXPECT_EQ(EngLockSurface(hsurf), nullptr);  // the handle is gone at once
    RECTL rect{0, 0, 2, 2};
    EXPECT_TRUE(EngEraseSurface(outer, &rect, 1));
    EngUnlockSurface(inner);
    // After one of the two unlocks, the surface is still counted as live.
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 1u);
    EngUnlockSurface(outer);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 0u);
    EXPECT_FALSE(EngEraseSurface(outer, &rect, 1));
}

TEST(EngineSurface, CreationRefusesWhatCannotBeABitmap)
{
    BYTE buffer[64] = {};
    struct Case {
        SIZEL size;
        LONG stride;
        ULONG format;
        PVOID bits;
    };
    // Each case is expected to make EngCreateBitmap return nullptr. A stride of 14 is less than
    // the 15 bytes that five 24-bit pixels need. For the last case, 0x7FFFFFFF² pixels × 4 bytes
    // exceeds 4 GiB.
    const Case cases[] = {
        {{0, 4}, 0, BMF_24BPP, nullptr},       // empty
        {{4, -1}, 0, BMF_24BPP, nullptr},      // negative height
        {{4, 4}, 0, BMF_8RLE, nullptr},        // compressed
        {{4, 4}, 0, 0, nullptr},               // no format
        {{5, 2}, 14, BMF_24BPP, buffer},       // stride shorter than a row
        {{5, 2}, -16, BMF_24BPP, buffer},      // negative stride
        {{0x7FFFFFFF, 0x7FFFFFFF}, 0, BMF_32BPP, nullptr},  // more than 4 GiB
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngCreateBitmap(c.size, c.stride, c.format, 0, c.bits), nullptr);
    // FailEngineCreation(true) makes even a valid request fail. It is switched off again right
    // after, so later tests are not affected.
    winplat::test::FailEngineCreation(true);
    EXPECT_EQ(EngCreateBitmap(SIZEL{1, 1}, 0, BMF_24BPP, 0, nullptr), nullptr);
    winplat::test::FailEngineCreation(false);
    // A stride of exactly 15 is accepted even though it is not a multiple of 4. Two rows take 30
    // bytes, which fit in the 64-byte buffer.
    HBITMAP fine = EngCreateBitmap(SIZEL{5, 2}, 15, BMF_24BPP, 0, buffer);
    EXPECT_NE(fine, nullptr);
    EngDeleteSurface(reinterpret_cast<HSURF>(fine));
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Surface), 0u);
}

// Single modes are accepted. An indexed palette needs colours and a count that is neither 0 nor
// 65537. Bit fields need all three masks to be non-zero. A mix of two modes is refused.
TEST(EnginePalette, ModesAndTheirArguments)
{
    ULONG colours[2] = {0x000000, 0xFFFFFF};
    struct Case {
        ULONG mode;
        ULONG count;
        ULONG* colours;
        FLONG red, green, blue;
        bool made;
    };
    const Case cases[] = {
        {PAL_BGR, 0, nullptr, 0, 0, 0, true},
        {PAL_RGB, 0, nullptr, 0, 0, 0, true},
        {PAL_CMYK, 0, nullptr, 0, 0, 0, true},
        {PAL_INDEXED, 2, colours, 0, 0, 0, true},
        {PAL_INDEXED, 0, colours, 0, 0, 0, false},
        {PAL_INDEXED, 2, nullptr, 0, 0, 0, false},
        {PAL_INDEXED, 65537, colours, 0, 0, 0, false},
        {PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F, true},
        {PAL_BITFIELDS, 0, nullptr, 0xF800, 0, 0x001F, false},
        {PAL_BGR | PAL_RGB, 0, nullptr, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        HPALETTE palette = EngCreatePalette(c.mode, c.count, c.colours, c.red, c.green, c.blue);
        EXPECT_EQ(palette != nullptr, c.made);
        if (palette) {
            // The count is exactly 1, which shows that no palette from an earlier case was left
            // behind.
            EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Palette), 1u);
            EXPECT_TRUE(EngDeletePalette(palette));
            // A second delete of the same palette returns FALSE.
            EXPECT_FALSE(EngDeletePalette(palette));
        }
    }
    winplat::test::FailEngineCreation(true);
    EXPECT_EQ(EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0), nullptr);
    winplat::test::FailEngineCreation(false);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Palette), 0u);
}
