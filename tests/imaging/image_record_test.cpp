// The image record: strides, sizes and validity of headers, the reuse and
// alignment of pixel stores, external stores, filling and copying, and the
// BITMAPINFOHEADER of each pixel format, checked by a real BMP reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "imaging/LColourChannelMask.h"
#include "imaging/LExternalImageStorage.h"
#include "imaging/LFitAspect.h"
#include "imaging/LHeapImageStorage.h"
#include "imaging/LImage.h"
#include "imaging/LPixelIterator.h"
#include "tests/foundation/failing_allocation.h"
#include "imaging_support.h"

namespace {

// A store that tells when it goes.
class CountedStorage : public LImageStorage
{
public:
    // The store points the inherited data at memory it does not own. Its destructor raises
    // *deleted, so a test can see exactly when LImage deletes a store it was handed.
    CountedStorage(unsigned char* pixels, int* deleted) : deleted(deleted) { data = pixels; }
    ~CountedStorage() override { ++*deleted; }
    int* deleted;
};

}  // namespace

TEST(ImageRecord, ComputesStridesAndSizesIn64Bits)
{
    // Worked strides, with rows padded to 4 bytes: Bgr24 width 5 is 15 bytes, stride 16, two rows
    // 32. Packed4 width 9 is 36 bits, 5 bytes, stride 8. A width of 0x4000 at 32 bits gives stride
    // 0x10000, and 0x10000 rows of it are 2^32 bytes, which GetByteSize reports as 0.
    const struct {
        LPixelFormat format;
        int32_t width, height;
        int64_t stride;
        uint64_t byteSize;
        bool valid;
    } cases[] = {
        {LPixelFormat::Bgr24, 1, 1, 4, 4, true},
        {LPixelFormat::Bgr24, 5, 2, 16, 32, true},
        {LPixelFormat::Rgb565, 3, 1, 8, 8, true},
        {LPixelFormat::Packed4, 1, 1, 4, 4, true},
        {LPixelFormat::Packed4, 9, 1, 8, 8, true},
        {LPixelFormat::Channel8, 6, 3, 8, 24, true},
        {LPixelFormat::Bgra32, 0, 5, 0, 0, false},
        {LPixelFormat::Bgra32, 5, 0, 20, 0, false},
        {LPixelFormat::None, 5, 5, 0, 0, false},
        // 0x7FFFFFFF x 32 bits overflows 32-bit arithmetic.
        {LPixelFormat::Bgra32, 0x7FFFFFFF, 1, 0x1FFFFFFFC, 0, true},
        // 2^32 bytes exactly: too large to store.
        {LPixelFormat::Bgra32, 0x4000, 0x10000, 0x10000, 0, true},
        // Negative sizes never make a valid header.
        {LPixelFormat::Bgr24, -4, 3, 0, 0, false},
        {LPixelFormat::Bgr24, -4, -3, 0, 0, false},
        {LPixelFormat::Bgr24, 4, -3, 12, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        LImageFormat format(c.format, c.width, c.height, false);
        EXPECT_EQ(format.stride, c.stride);
        EXPECT_EQ(format.GetByteSize(), c.byteSize);
        EXPECT_EQ(format.IsValid(), c.valid);
        LImage image(format);
        // An image gets a store only when its header is valid and its byte size is non-zero. The
        // next check ties non-null pixels to validity in every case.
        EXPECT_EQ(image.IsValid(), c.valid && c.byteSize > 0);
        EXPECT_EQ(image.GetPixels() != nullptr, image.IsValid()) << "a store only for a valid image";
    }
    // Both sizes negative give a positive product; still no store.
    LImageFormat negative(LPixelFormat::Bgr24, 4, 4, false);
    // The fields are set by hand to values the constructor does not produce: both sizes negative,
    // with stride -16.
    negative.width = -4;
    negative.height = -4;
    negative.stride = -16;
    LImage image(negative);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetStorage(), nullptr);
    // A stride that does not hold a row is refused.
    LImageFormat narrow(LPixelFormat::Bgr24, 4, 4, false);
    // Four Bgr24 pixels need 12 bytes, more than the stride of 8.
    narrow.stride = 8;
    EXPECT_FALSE(narrow.IsValid());
    EXPECT_FALSE(LImage(narrow).IsValid());
    // 2^32 bytes keeps its header without a store.
    LImage huge(LImageFormat(LPixelFormat::Bgra32, 0x4000, 0x10000, false));
    EXPECT_EQ(huge.GetStorage(), nullptr);
    EXPECT_EQ(huge.GetFormat().width, 0x4000);
}

TEST(ImageRecord, ReusesAHeapStoreWithinHalfToFullCapacity)
{
    // A new store is told by the allocation it makes, not by its address: a
    // freed block may come back at the same place.
    using vtest::CountNothrowArrayAllocations;
    // 10 rows of 100 bytes: 1,000 bytes.
    LImage image(LImageFormat(LPixelFormat::Channel8, 100, 10, false));
    ASSERT_TRUE(image.IsValid());
    // Heap pixel stores start on a 16-byte boundary; this is checked again after each resize.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetPixels()) % 16, 0u);
    const LImageStorage* store = image.GetStorage();
    EXPECT_EQ(store->GetKind(), LImageStorage::kHeap);
    const struct {
        int32_t height;
        bool same;
    } steps[] = {{6, true}, {10, true}, {5, true}, {4, false}};
    // Each step starts again from a 1,000-byte store. Six rows (600) and five rows (500, exactly
    // half) stay within half to full capacity and reuse it. Four rows (400) fall below half, so a
    // new 400-byte store is allocated.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.height);
        image.SetFormat(LImageFormat(LPixelFormat::Channel8, 100, 10, false));
        size_t before = CountNothrowArrayAllocations();
        image.SetFormat(LImageFormat(LPixelFormat::Channel8, 100, s.height, false));
        EXPECT_EQ(CountNothrowArrayAllocations() == before, s.same);
        auto heap = static_cast<const LHeapImageStorage*>(image.GetStorage());
        EXPECT_EQ(heap->GetCapacity(), s.same ? 1000u : static_cast<uint64_t>(s.height) * 100);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetPixels()) % 16, 0u);
    }
    image.SetFormat(LImageFormat(LPixelFormat::Channel8, 100, 10, false));
    size_t before = CountNothrowArrayAllocations();
    // A row of 1,001 bytes pads to 1,004, more than the 1,000 available, so a new store is needed.
    image.SetFormat(LImageFormat(LPixelFormat::Channel8, 1001, 1, false));
    EXPECT_EQ(CountNothrowArrayAllocations(), before + 1) << "a larger layout allocates";
    EXPECT_EQ(static_cast<const LHeapImageStorage*>(image.GetStorage())->GetCapacity(), 1004u) << "a row of 1,001 bytes padded to 4";
    // A width of 0 is not a valid header, so the store is dropped and the header becomes the empty
    // one.
    image.SetFormat(LImageFormat(LPixelFormat::Channel8, 0, 1, false));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetStorage(), nullptr);
    EXPECT_EQ(image.GetFormat().format, LPixelFormat::None) << "reset to the empty header";
}

TEST(ImageRecord, NeverReusesOrFreesExternalMemory)
{
    std::vector<unsigned char> memory(64, 0x5A);
    int deleted = 0;
    {
        LImage image(LImageFormat(LPixelFormat::Bgra32, 4, 4, true), new CountedStorage(memory.data(), &deleted));
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetPixels(), memory.data());
        // Four rows of 16 bytes: the last row starts 3 x 16 = 48 bytes in.
        EXPECT_EQ(image.GetLastRowPointer(), memory.data() + 48);
        // SetFormat replaces the counted store with a heap store and deletes the old one. The
        // vector's bytes are never touched, as the check after the block confirms.
        image.SetFormat(LImageFormat(LPixelFormat::Bgra32, 4, 4, true));
        EXPECT_EQ(deleted, 1) << "replaced by a heap store";
        EXPECT_NE(image.GetPixels(), memory.data());
    }
    EXPECT_EQ(std::vector<unsigned char>(64, 0x5A), memory);
    {
        LImage image(LImageFormat(LPixelFormat::Bgra32, 4, 4, false),
                     new LExternalImageStorage(memory.data(), 64));
        // An external store refuses to be reused as a heap store, even for exactly the 64 bytes it
        // holds.
        EXPECT_FALSE(image.GetStorage()->CanReuse(LImageStorage::kHeap, 64));
    }
    // A store without data, or a header that is not valid, resets the image.
    LImage none(LImageFormat(LPixelFormat::Bgra32, 4, 4, false), new CountedStorage(nullptr, &deleted));
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(deleted, 2);
    LImage invalid(LImageFormat(LPixelFormat::Bgra32, -4, 4, false), new CountedStorage(memory.data(), &deleted));
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_EQ(deleted, 3);
}

TEST(ImageRecord, FillsTopRowFirstAndReportsWhatHappened)
{
    const LPixelColour colour(10, 20, 30, 40);
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        // Three Bgr24 pixels make 9 bytes, padded to a stride of 12. In a bottom-up image the top
        // picture row is the last row in memory.
        LImage image(LImageFormat(LPixelFormat::Bgr24, 3, 4, bottomUp));
        std::memset(image.GetPixels(), 0, image.GetFormat().GetByteSize());
        // Cancelled before the second row: only the top picture row is set.
        imagetest::RecordingProgress cancelling(0);
        LResult result = LResult::kDone;
        image.Fill(result, cancelling, colour);
        EXPECT_EQ(result, LResult::kCancelled);
        const unsigned char* top = bottomUp ? image.GetLastRowPointer() : image.GetPixels();
        const unsigned char* second = bottomUp ? top - 12 : top + 12;
        // Bytes are in B, G, R order, so top[0] is the blue 30 and top[8] is the red 10 of the
        // third pixel.
        EXPECT_EQ(top[0], 30);
        EXPECT_EQ(top[8], 10);
        EXPECT_EQ(second[0], 0);
        imagetest::RecordingProgress progress;
        image.Fill(result, progress, colour);
        EXPECT_EQ(result, LResult::kDone);
        EXPECT_EQ(progress.questions, 0);
        // The format has no alpha, so the iterator reads 255 instead of the 40 that was asked for.
        for (LPixelIterator it(image, LImageOrientation::Normal); it.IsValid(); it.Next())
            ASSERT_EQ(it.Read(), LPixelColour(10, 20, 30, 255));
    }
    // An image too large for the iterators is not filled: a failure.
    unsigned char memory[16] = {};
    // 0x4000 x 0x8000 pixels at 4 bytes is 2^31 bytes. The header is valid and the 16-byte
    // external store is accepted, yet Fill reports kFailed.
    LImageFormat large(LPixelFormat::Bgra32, 0x4000, 0x8000, false);
    LImage tooLarge(large, new LExternalImageStorage(memory, sizeof memory));
    ASSERT_TRUE(tooLarge.IsValid());
    LNullProgress null;
    LResult result = LResult::kDone;
    tooLarge.Fill(result, null, colour);
    EXPECT_EQ(result, LResult::kFailed);
    // An empty image has nothing to fill and reports kDone.
    LImage empty;
    empty.Fill(result, null, colour);
    EXPECT_EQ(result, LResult::kDone) << "nothing to fill";
}

TEST(ImageRecord, CopiesPixelsInPictureOrder)
{
    LImage source(LImageFormat(LPixelFormat::Bgr24, 5, 3, false));
    imagetest::PaintTestPicture(source);
    LImageFormat wide(LPixelFormat::Bgr24, 5, 3, true);
    // A stride of 40 leaves spare bytes after each 15-byte row, and the target is bottom-up. The
    // copy must still follow picture order, row by row.
    wide.stride = 40;
    for (const LImageFormat& target : {LImageFormat(LPixelFormat::Bgr24, 5, 3, false), wide}) {
        LImage copy(target);
        ASSERT_TRUE(copy.IsValid());
        copy.CopyPixels(source);
        LPixelIterator a(source, LImageOrientation::Normal), b(copy, LImageOrientation::Normal);
        for (; a.IsValid(); a.Next(), b.Next())
            ASSERT_EQ(a.Read(), b.Read());
    }
    // Bgra32 differs from the Bgr24 source, so the zeroed target keeps its first byte.
    LImage other(LImageFormat(LPixelFormat::Bgra32, 5, 3, false));
    std::memset(other.GetPixels(), 0, other.GetFormat().GetByteSize());
    other.CopyPixels(source);
    EXPECT_EQ(other.GetPixels()[0], 0) << "formats differ: nothing copied";
    LImage empty;
    empty.CopyPixels(source);  // no store to copy into
    EXPECT_FALSE(empty.IsValid());
}

TEST(ImageRecord, DescribesEachFormatInABitmapInfoHeaderThatReadersShowAlike)
{
    // Each header, written in front of the image's own rows, makes a BMP
    // file that ImageMagick shows as the iterators read the pixels.
    const struct {
        // blockSize is the 40-byte header plus what follows it: 44 means nothing extra, 52 adds
        // three 4-byte masks, and 40 + 1024 adds a 256-entry table of 4-byte colours.
        LPixelFormat format;
        DWORD compression;
        size_t blockSize;
        std::vector<uint32_t> masks;
    } cases[] = {
        {LPixelFormat::Bgra32, BI_RGB, 44, {}},
        {LPixelFormat::Bgr24, BI_RGB, 44, {}},
        {LPixelFormat::Rgb555, BI_RGB, 44, {}},
        {LPixelFormat::Rgb565, BI_BITFIELDS, 52, {0xF800, 0x07E0, 0x001F}},
        {LPixelFormat::Argb1555, BI_BITFIELDS, 52, {0x7C00, 0x03E0, 0x001F}},
        {LPixelFormat::Rgba32, BI_BITFIELDS, 52, {0x000000FF, 0x0000FF00, 0x00FF0000}},
        {LPixelFormat::Channel8, BI_RGB, 40 + 1024, {}},
    };
    const int width = 7, height = 5;
    for (const auto& c : cases) {
        for (bool bottomUp : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + (bottomUp ? " bottom-up" : " top-down"));
            LImage image(LImageFormat(c.format, width, height, bottomUp));
            imagetest::PaintTestPicture(image);
            BITMAPINFOHEADER* header = image.GetFormat().MakeBitmapInfoHeader();
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->biSize, 40u);
            EXPECT_EQ(header->biWidth, width);
            // A negative height marks a top-down BMP, as the format defines.
            EXPECT_EQ(header->biHeight, bottomUp ? height : -height);
            EXPECT_EQ(header->biPlanes, 1);
            EXPECT_EQ(header->biBitCount, LPixelFormatBitsPerPixel(c.format));
            EXPECT_EQ(header->biCompression, c.compression);
            EXPECT_EQ(header->biSizeImage, image.GetFormat().GetByteSize());
            const unsigned char* block = reinterpret_cast<const unsigned char*>(header);
            for (size_t i = 0; i < c.masks.size(); ++i) {
                uint32_t mask = 0;
                std::memcpy(&mask, block + 40 + 4 * i, 4);
                EXPECT_EQ(mask, c.masks[i]);
            }
            // Only the colour table and the masks are read by a BMP reader.
            const size_t tableBytes = c.blockSize == 44 ? 0 : c.blockSize - 40;
            // A 14-byte file header: 'BM', the file size at offset 2, and the pixel offset at 10.
            // With masks, the offset is 14 + 40 + 12 = 66.
            std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            uint32_t offset = static_cast<uint32_t>(14 + 40 + tableBytes);
            uint32_t size = offset + static_cast<uint32_t>(image.GetFormat().GetByteSize());
            std::memcpy(&file[2], &size, 4);
            std::memcpy(&file[10], &offset, 4);
            file.insert(file.end(), block, block + 40 + tableBytes);
            file.insert(file.end(), image.GetPixels(), image.GetPixels() + image.GetFormat().GetByteSize());
            // The header is freed only after its bytes are copied into the file.
            LImageFormat::FreeBitmapInfoHeader(header);

            ASSERT_TRUE(filetest::WriteBytes(u"C:\\header.bmp", std::string(file.begin(), file.end())));
            const std::string path = imagetest::HostPathOnC("header.bmp");
            vtest::DecodedPixels decoded;
            std::string message;
            ASSERT_TRUE(imagetest::ReadBmp(path, decoded, message)) << message;
            ASSERT_EQ(decoded.width, width);
            ASSERT_EQ(decoded.height, height);
            // A reader may widen 5- and 6-bit channels by bit replication
            // alone, one step off the nearest value for a few of them.
            const int tolerance = LPixelFormatBitsPerPixel(c.format) == 16 ? 1 : 0;
            // The decoded file is read from the top-left, and the iterator reads the image in the
            // same order, so each pixel pairs up.
            LPixelIterator it(image, LImageOrientation::Normal);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x, it.Next()) {
                    LPixelColour want = it.Read();
                    const uint8_t* got = decoded.At(x, y);
                    ASSERT_NEAR(got[0], want.red, tolerance) << x << ", " << y;
                    ASSERT_NEAR(got[1], want.green, tolerance) << x << ", " << y;
                    ASSERT_NEAR(got[2], want.blue, tolerance) << x << ", " << y;
                }
            }
        }
    }
    // The header builder returns null both for a 4-bit format and for an empty header.
    EXPECT_EQ(LImageFormat(LPixelFormat::Packed4, 4, 4, false).MakeBitmapInfoHeader(), nullptr)
        << "a format without colours is refused";
    EXPECT_EQ(LImageFormat().MakeBitmapInfoHeader(), nullptr);
}

TEST(ImageRecord, ExtractsMaskedChannelsOfAnyWidth)
{
    // Channels are scaled to 0..255 and rounded. 16 of a 5-bit 31 gives 131.6, so 132. 0x800000 of
    // 0xFFFFFF gives 127.5, so 128. The set bits of 0x0F0F count as one 8-bit value even though
    // they are split.
    const struct {
        uint32_t mask, pixel;
        int32_t expected;
    } cases[] = {
        {0x7C00, 0x7C00, 255},
        {0x7C00, 0x4000, 132},
        {0x00FF00, 0x123456, 0x34},       // 8 bits: the value itself
        {0x00FFFFFF, 0x00FFFFFF, 255},    // 24 bits overflowed 32-bit arithmetic
        {0x00FFFFFF, 0x00800000, 128},
        {0xFFFFFFFF, 0xFFFFFFFF, 255},    // 32 bits
        {0xFFFFFFFF, 0x80000000, 128},
        {0xFF000000, 0x7F000000, 127},
        {0x0F0F, 0x0F00, 240},            // bits need not be contiguous: 0xF0 of 0xFF
        {0, 0xFFFFFFFF, 0},               // an empty mask divided by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " of " + std::to_string(c.pixel));
        LColourChannelMask mask;
        mask.SetMask(c.mask);
        EXPECT_EQ(mask.IsSet(), c.mask != 0);
        EXPECT_EQ(mask.Extract(c.pixel), c.expected);
    }
    LColourChannelMask unset;
    // A mask that was never set extracts 0.
    EXPECT_EQ(unset.Extract(0xFFFFFFFF), 0);
}

TEST(ImageRecord, FitsAnAspectRatioIntoABox)
{
    const struct {
        int32_t sw, sh, bw, bh, w, h;
    } cases[] = {
        {400, 200, 100, 100, 100, 50}, {1, 1000, 10, 10, 1, 10}, {200, 400, 100, 100, 50, 100},
        {0, 5, 10, 10, 0, 0},          {5, 5, 0, 10, 0, 0},      {1000, 1, 10, 10, 10, 1},
        {1, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0x7FFFFFFF},
    };
    // Results fit the box at the source's ratio, e.g. 400 x 200 into 100 x 100 gives 100 x 50. A
    // side that would fall below one pixel, as 1 x 1000 giving 0.01, comes out as 1. A zero source
    // or box side gives 0 x 0.
    for (const auto& c : cases) {
        int32_t w = -1, h = -1;
        FitAspect(c.sw, c.sh, c.bw, c.bh, w, h);
        EXPECT_EQ(w, c.w) << c.sw << " x " << c.sh;
        EXPECT_EQ(h, c.h) << c.sw << " x " << c.sh;
    }
    double w = 0, h = 0;
    // The floating form keeps fractions: 400 x 300 into 100 x 100 gives 100 x 75.
    FitAspectF(400, 300, 100, 100, w, h);
    EXPECT_DOUBLE_EQ(w, 100);
    EXPECT_DOUBLE_EQ(h, 75);
}
