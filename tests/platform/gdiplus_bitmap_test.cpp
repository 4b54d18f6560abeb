// GDI+ bitmaps over caller memory and over their own: the arguments they
// take, what they report, resolution, and the live count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gdiplus_fixture.h"

using namespace Gdiplus;
using winplat::test::CountLiveGdiplusObjects;
using winplat::test::GdiplusObjectKind;

namespace {

using GdiplusBitmap = GdiplusTest;

// One row of the creation table: the arguments handed to GdipCreateBitmapFromScan0 and the status
// the test expects back. When withMemory is false, scan0 is null and the bitmap allocates its own
// pixels, so the stride is not checked.
struct CreateCase {
    const char* what;
    INT width;
    INT height;
    INT stride;
    PixelFormat format;
    bool withMemory;
    Status expected;
};

// Worked stride example: a 24-bit row of width 5 needs 15 bytes, so 16 is the smallest multiple of
// 4 that fits. 12 is too short and 18 is not a multiple of 4. The last three formats are expected
// to be refused with NotImplemented rather than InvalidParameter.
const CreateCase kCreateCases[] = {
    {"24-bit, padded rows", 5, 3, 16, PixelFormat24bppRGB, true, Ok},
    {"24-bit, bottom-up", 5, 3, -16, PixelFormat24bppRGB, true, Ok},
    {"24-bit, wider stride", 5, 3, 64, PixelFormat24bppRGB, true, Ok},
    {"32-bit ARGB", 4, 4, 16, PixelFormat32bppARGB, true, Ok},
    {"32-bit PARGB", 4, 4, -16, PixelFormat32bppPARGB, true, Ok},
    {"32-bit RGB", 4, 4, 16, PixelFormat32bppRGB, true, Ok},
    {"565", 3, 2, 8, PixelFormat16bppRGB565, true, Ok},
    {"555", 2, 2, 4, PixelFormat16bppRGB555, true, Ok},
    {"1555", 2, 2, -4, PixelFormat16bppARGB1555, true, Ok},
    {"own memory, stride not used", 7, 9, 3, PixelFormat24bppRGB, false, Ok},
    {"zero width", 0, 3, 16, PixelFormat24bppRGB, true, InvalidParameter},
    {"negative height", 5, -3, 16, PixelFormat24bppRGB, true, InvalidParameter},
    {"stride not a multiple of 4, caller memory", 5, 3, 18, PixelFormat24bppRGB, true, InvalidParameter},
    {"stride shorter than a row", 5, 3, 12, PixelFormat24bppRGB, true, InvalidParameter},
    {"negative stride shorter than a row", 5, 3, -12, PixelFormat24bppRGB, true, InvalidParameter},
    {"zero stride", 5, 3, 0, PixelFormat24bppRGB, true, InvalidParameter},
    {"undefined format", 4, 4, 16, PixelFormatUndefined, true, InvalidParameter},
    {"no such format", 4, 4, 16, 0x12345, true, InvalidParameter},
    {"8-bit indexed", 4, 4, 4, PixelFormat8bppIndexed, true, NotImplemented},
    {"48-bit", 4, 4, 24, PixelFormat48bppRGB, true, NotImplemented},
    {"CMYK", 4, 4, 16, PixelFormat32bppCMYK, true, NotImplemented},
};

}  // namespace

TEST_F(GdiplusBitmap, TakesTheArgumentsGdiplusTakes)
{
    // One buffer serves every case. The widest case needs 64 × 3 = 192 bytes, and a bottom-up case
    // puts scan0 at offset 1024 and reaches back at most 2 × 16 bytes.
    std::vector<BYTE> memory(4096);
    for (const CreateCase& c : kCreateCases) {
        SCOPED_TRACE(c.what);
        // A bottom-up picture's scan0 is its last memory row.
        BYTE* scan0 = c.withMemory ? memory.data() + (c.stride < 0 ? 1024 : 0) : nullptr;
        // The non-null sentinel lets the failure branch see that a refused call wrote nullptr
        // rather than leaving the out pointer untouched.
        GpBitmap* native = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(DllExports::GdipCreateBitmapFromScan0(c.width, c.height, c.stride, c.format, scan0, &native),
                  c.expected);
        // A refused creation must clear the out pointer, and nothing is disposed.
        if (c.expected != Ok) {
            EXPECT_EQ(native, nullptr);
            continue;
        }
        // The size and format read back must match the creation arguments exactly.
        ASSERT_NE(native, nullptr);
        UINT width = 0, height = 0;
        PixelFormat format = 0;
        EXPECT_EQ(DllExports::GdipGetImageWidth(native, &width), Ok);
        EXPECT_EQ(DllExports::GdipGetImageHeight(native, &height), Ok);
        EXPECT_EQ(DllExports::GdipGetImagePixelFormat(native, &format), Ok);
        EXPECT_EQ(width, UINT(c.width));
        EXPECT_EQ(height, UINT(c.height));
        EXPECT_EQ(format, c.format);
        // Each bitmap is disposed inside the loop, so the fixture's TearDown finds no live image.
        EXPECT_EQ(DllExports::GdipDisposeImage(native), Ok);
    }
    GpBitmap* native = nullptr;
    // A null out pointer is refused even when every other argument is valid.
    EXPECT_EQ(DllExports::GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat24bppRGB, memory.data(), nullptr),
              InvalidParameter);
    // Null handles are refused both by dispose and by the getters.
    EXPECT_EQ(DllExports::GdipDisposeImage(nullptr), InvalidParameter);
    EXPECT_EQ(DllExports::GdipGetImageWidth(nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(native, nullptr);
}

TEST_F(GdiplusBitmap, StartsAt96DpiAndKeepsTheResolutionItIsGiven)
{
    BYTE pixels[64] = {};
    Bitmap bitmap(4, 4, 16, PixelFormat32bppARGB, pixels);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    // Both axes start at 96 dpi, whatever the stride or format.
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 96.0f);
    EXPECT_EQ(bitmap.GetVerticalResolution(), 96.0f);

    // An odd value such as 287.9852 is compared exactly, so the resolution must be stored as given
    // with no rounding.
    ASSERT_EQ(bitmap.SetResolution(287.9852f, 144.5f), Ok);
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 287.9852f);
    EXPECT_EQ(bitmap.GetVerticalResolution(), 144.5f);
    // Zero, negative, NaN and infinite values are each refused, on either axis.
    for (REAL bad : {0.0f, -72.0f, NAN, INFINITY}) {
        EXPECT_EQ(bitmap.SetResolution(bad, 72), InvalidParameter) << bad;
        EXPECT_EQ(bitmap.SetResolution(72, bad), InvalidParameter) << bad;
    }
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 287.9852f) << "a refused resolution changes nothing";
    // The getter that succeeded just before must leave the recorded refusal in place.
    EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter) << "the last refusal";
    EXPECT_EQ(bitmap.GetPixelFormat(), PixelFormat32bppARGB);
}

TEST_F(GdiplusBitmap, IsCountedWhileAliveAndCanBeMadeToFail)
{
    BYTE pixels[48] = {};
    {
        // Four 24-bit pixels need 12 bytes per row, so the 12-byte stride over 4 rows fills the
        // 48-byte buffer exactly. The second bitmap owns its memory.
        Bitmap first(4, 4, 12, PixelFormat24bppRGB, pixels);
        Bitmap second(10, 10, PixelFormat16bppRGB565);
        EXPECT_EQ(second.GetLastStatus(), Ok);
        // Caller-memory and self-allocated bitmaps both count as live images.
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 2u);
    }
    // Leaving the block destroys both bitmaps, so the count drops back to 0.
    EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 0u);

    // The test expects exactly the next image creation to fail.
    winplat::test::FailGdiplusCreations(GdiplusObjectKind::Image, 1);
    Bitmap refused(4, 4, 12, PixelFormat24bppRGB, pixels);
    // The forced failure surfaces as OutOfMemory.
    EXPECT_EQ(refused.GetLastStatus(), OutOfMemory);
    // With no native bitmap behind it, GetWidth answers 0 and records InvalidParameter.
    EXPECT_EQ(refused.GetWidth(), 0u);
    EXPECT_EQ(refused.GetLastStatus(), InvalidParameter) << "no native bitmap behind it";
    Bitmap owned(4, 4, PixelFormat24bppRGB);
    EXPECT_EQ(owned.GetLastStatus(), Ok) << "only one creation was made to fail";
    // Only owned is live; the refused bitmap never adds to the count.
    EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 1u);
}

// A plain TEST rather than the fixture, because it calls GdiplusShutdown itself and the fixture's
// TearDown would shut down a second time.
TEST(GdiplusBitmapLifetime, MayBeDisposedAfterShutdown)
{
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    auto* bitmap = new Bitmap(8, 8, PixelFormat32bppPARGB);
    ASSERT_EQ(bitmap->GetLastStatus(), Ok);
    // Shutdown happens while the bitmap is still alive.
    GdiplusShutdown(token);
    // After shutdown, calls on the bitmap answer 0 and record GdiplusNotInitialized.
    EXPECT_EQ(bitmap->GetWidth(), 0u);
    EXPECT_EQ(bitmap->GetLastStatus(), GdiplusNotInitialized);
    // Deleting the bitmap after shutdown must still leave no live image counted.
    delete bitmap;
    EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Image), 0u);
}
