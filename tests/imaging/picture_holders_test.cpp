// Pictures through OLE, icons, image lists and global memory blocks: what
// the holders load matches ImageMagick's decoding of the same files, and
// nothing they make outlives them.
#include <gtest/gtest.h>

#include "imaging/GlobalMemory.h"
#include "imaging/IconHandle.h"
#include "imaging/ImageListHandle.h"
#include "imaging/PictureBitmap.h"
#include "imaging_support.h"
#include "picture_support.h"
#include "winplat/testing.h"

using namespace picturetest;

namespace {

class PictureHoldersTest : public ::testing::Test
{
protected:
    // Each test starts with the fixture resources registered under a module instance made current
    // with LSetModuleInstance, so the holders find pictures by name and icons by number.
    void SetUp() override { RegisterPictureResources(); }
};

// Every pixel's colour, and for tolerance 0 its alpha too; transparent
// pixels compare by alpha alone.
void ExpectPixels(const std::vector<DWORD>& pixels, const Rgba& reference, int tolerance, bool withAlpha)
{
    // The reference holds four bytes per pixel, so its pixel count is its byte count over four: a
    // 16 x 12 reference has 768 bytes and must meet 192 pixels. A mismatch stops here, before
    // either vector is indexed.
    ASSERT_EQ(pixels.size(), reference.pixels.size() / 4);
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            // Both sides are stored top row first, so y * width + x names the same pixel in each.
            const DWORD p = pixels[size_t(y) * reference.width + x];
            const uint8_t* r = reference.At(x, y);
            if (withAlpha)
                EXPECT_EQ(int(p >> 24), r[3]) << x << "," << y;
            // A fully transparent reference pixel is checked by its alpha alone; its colour bytes
            // are not compared.
            if (withAlpha && r[3] == 0)
                continue;
            // The pixel is 0xAARRGGBB, so 0xFF102030 gives red 0x10, green 0x20 and blue 0x30,
            // each compared with the RGBA reference's bytes 0, 1 and 2.
            EXPECT_NEAR(int(p >> 16 & 0xFF), r[0], tolerance) << x << "," << y;
            EXPECT_NEAR(int(p >> 8 & 0xFF), r[1], tolerance) << x << "," << y;
            EXPECT_NEAR(int(p & 0xFF), r[2], tolerance) << x << "," << y;
        }
}

// One picture fixture: its type-800 resource name, its file under the fixture directory, the
// allowed difference per channel, and whether alpha is compared.
struct PictureCase {
    const char16_t* resource;
    const char* file;
    int tolerance;
    bool alpha;
};

// Each name matches a type-800 entry in RegisterPictureResources that holds the same bytes as the
// file. Only the JPEG allows a difference of 2 and skips alpha; every other case must match
// exactly.
const PictureCase kPictures[] = {
    {u"PHOTO", "photo_16x12.jpg", 2, false},
    {u"PALETTE", "palette_9x7.gif", 0, true},
    {u"INTERLACED", "interlaced_8x10.gif", 0, true},
    {u"TRANSPARENT", "transparent_6x5.gif", 0, true},
    {u"PICTURE", "picture_7x3.bmp", 0, true},
};

TEST_F(PictureHoldersTest, PicturesFromResourcesAndPathsMatchImageMagick)
{
    for (const PictureCase& c : kPictures) {
        for (const bool fromPath : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fromPath ? " from its path" : " from its resource"));
            Rgba reference;
            std::string message;
            // The reference always comes from the file on disk, whichever way the holder loads it.
            ASSERT_TRUE(MagickRgba(FixturePath(c.file), reference, message)) << message;
            // Declared outside the block so the handle can still be checked after the holder's
            // destructor has run.
            HBITMAP handle = nullptr;
            {
                PictureBitmap picture;
                if (fromPath) {
                    // The path is widened byte by byte, so it is passed on correctly only while
                    // the fixture path is plain ASCII.
                    const std::string path = "Z:" + FixturePath(c.file);
                    picture.LoadFromPath(std::u16string(path.begin(), path.end()).c_str());
                } else {
                    picture.LoadFromResource(c.resource);
                }
                handle = picture.GetHandle();
                ASSERT_NE(handle, nullptr);
                int width = 0, height = 0;
                std::vector<DWORD> pixels = BitmapPixels(handle, &width, &height);
                EXPECT_EQ(width, reference.width);
                EXPECT_EQ(height, reference.height);
                ExpectPixels(pixels, reference, c.tolerance, c.alpha);
                // While the holder is alive, exactly one picture object exists.
                EXPECT_EQ(winplat::test::CountLivePictures(), 1u);
            }
            // The picture owned the bitmap: both are gone with the holder.
            EXPECT_EQ(winplat::test::CountLivePictures(), 0u);
            BITMAP gone;
            // A return of 0 means the handle no longer names a bitmap once the holder is gone.
            EXPECT_EQ(GetObjectW(handle, sizeof gone, &gone), 0);
        }
    }
}

TEST_F(PictureHoldersTest, PicturesThatDoNotLoadLeaveTheHolderEmpty)
{
    // Three URL schemes and a local file that does not exist; none of them is expected to load.
    const char16_t* paths[] = {u"http://example.com/a.jpg", u"https://example.com/a.gif", u"ftp://h/x.bmp",
                               u"C:\\missing.jpg"};
    PictureBitmap picture;
    // Loading a picture first makes every failing load below prove that it also drops what the
    // holder already held.
    picture.LoadFromResource(u"PHOTO");
    ASSERT_NE(picture.GetHandle(), nullptr);
    for (const char16_t* path : paths) {
        picture.LoadFromPath(path);
        EXPECT_EQ(picture.GetHandle(), nullptr);
        EXPECT_EQ(picture.GetPicture(), nullptr);
    }
    // No type-800 entry has this name.
    picture.LoadFromResource(u"NO SUCH PICTURE");
    EXPECT_EQ(picture.GetHandle(), nullptr);
    // Neither the first picture nor any failed load leaves a picture or a bitmap behind.
    EXPECT_EQ(winplat::test::CountLivePictures(), 0u);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap), 0u);
}

// An icon's colour bitmap, alpha included.
std::vector<DWORD> IconPixels(HICON icon, int* width, int* height)
{
    // If GetIconInfo fails, the result is empty and width and height are left untouched.
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return {};
    std::vector<DWORD> pixels = BitmapPixels(info.hbmColor, width, height);
    // GetIconInfo hands out bitmaps that the caller must delete; both are deleted here, so they do
    // not show up in the live bitmap counts the tests check.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

TEST_F(PictureHoldersTest, IconsLoadTheImageOfTheAskedSizeAsImageMagickDecodesIt)
{
    struct IconCase {
        WORD id;
        int cx, cy;  // 0: the default size
        const char* spec;
        int stretch;  // the reference image's pixels per pixel
    };
    // The red/green file holds two images, [0] and [1]. A size of 0 takes the default load, 16
    // must pick [0], and 32 must pick [1]. A size of 30 is compared with [1] for its size only,
    // because 30 differs from that reference's width.
    const IconCase cases[] = {
        {kIconRedGreen, 0, 0, "icon_red16_green32.ico[0]", 1},
        {kIconRedGreen, 16, 16, "icon_red16_green32.ico[0]", 1},
        {kIconRedGreen, 32, 32, "icon_red16_green32.ico[1]", 1},
        {kIconRedGreen, 30, 30, "icon_red16_green32.ico[1]", 1},
        {kIconBlue, 0, 0, "icon_blue16.ico", 1},
        {kIconAlpha, 0, 0, "icon_alpha16.ico", 1},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " at " + std::to_string(c.cx));
        Rgba reference;
        std::string message;
        ASSERT_TRUE(MagickRgba("ico:" + FixturePath(c.spec), reference, message)) << message;
        IconHandle icon;
        // A zero cx selects the plain load; any other size selects the sized load.
        ASSERT_TRUE(c.cx ? icon.LoadFromResourceSized(c.id, c.cx, c.cy) : icon.LoadFromResource(c.id));
        int width = 0, height = 0;
        // The pixels are read before Destroy, which must leave the holder invalid.
        std::vector<DWORD> pixels = IconPixels(icon.Get(), &width, &height);
        icon.Destroy();
        EXPECT_FALSE(icon.IsValid());
        // For a default load the expected size is the reference's own width; for a sized load it
        // is the size that was asked for.
        const int expected = c.cx ? c.cx : reference.width;
        ASSERT_EQ(width, expected);
        ASSERT_EQ(height, expected);
        if (expected != reference.width)
            continue;  // stretched: its size is what counts
        ExpectPixels(pixels, reference, 0, true);
    }
    // The icons, and the bitmaps IconPixels copied out of them, are all gone.
    EXPECT_EQ(winplat::test::CountLiveIcons(), 0u);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap), 0u);
}

TEST_F(PictureHoldersTest, AMissingIconLoadsNothing)
{
    IconHandle icon;
    // No entry in the registered table uses kPal4, so no icon can be loaded for it.
    EXPECT_FALSE(icon.LoadFromResource(kPal4));
    EXPECT_FALSE(icon.IsValid());
    // Destroy on a holder that never loaded anything must not fail or change any count.
    icon.Destroy();  // nothing to destroy
    EXPECT_EQ(winplat::test::CountLiveIcons(), 0u);
}

TEST_F(PictureHoldersTest, AddIconsAppendsThreeIconsInOrder)
{
    // A 16 x 16 list with 32-bit colour and a mask, starting with room for three images and
    // growing by one.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
    ASSERT_NE(list, nullptr);
    ImageListHandle images(list);
    const int32_t ids[] = {kIconBlue, kIconRedGreen, kIconAlpha};
    images.AddIcons(ids, 3);
    ASSERT_EQ(ImageList_GetImageCount(list), 3);
    // Each icon was destroyed once it was in the list.
    EXPECT_EQ(winplat::test::CountLiveIcons(), 0u);
    // The reference specs are listed in the same order as the ids, so image i of the list is
    // compared with specs[i].
    const char* specs[] = {"icon_blue16.ico", "icon_red16_green32.ico[0]", "icon_alpha16.ico"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(specs[i]);
        Rgba reference;
        std::string message;
        ASSERT_TRUE(MagickRgba("ico:" + FixturePath(specs[i]), reference, message)) << message;
        // ImageList_GetIcon makes a new icon, which is destroyed right after its pixels are read.
        HICON icon = ImageList_GetIcon(list, i, ILD_NORMAL);
        int width = 0, height = 0;
        std::vector<DWORD> pixels = IconPixels(icon, &width, &height);
        DestroyIcon(icon);
        ExpectPixels(pixels, reference, 0, true);
    }
    // Sized: the 32 x 32 image of the first icon, and an id that does not load skipped.
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32, 2, 1);
    ImageListHandle largeImages(large);
    const int32_t sized[] = {kIconRedGreen, kPal4};
    largeImages.AddIconsSized(sized, 2, 32, 32);
    // Of the two ids, only kIconRedGreen loads, so the list holds one image.
    EXPECT_EQ(ImageList_GetImageCount(large), 1);
    HICON green = ImageList_GetIcon(large, 0, ILD_NORMAL);
    int width = 0, height = 0;
    std::vector<DWORD> pixels = IconPixels(green, &width, &height);
    DestroyIcon(green);
    ASSERT_EQ(pixels.size(), 32u * 32u);
    // 32 x 32 gives 1024 pixels. The first pixel, 0xFF008000, is opaque with green 0x80 and no red
    // or blue, which marks the green 32 x 32 image rather than the red one.
    EXPECT_EQ(pixels[0], 0xFF008000u);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_TRUE(ImageList_Destroy(large));
    // Both lists were destroyed explicitly, and neither they nor any icon taken from them is still
    // alive.
    EXPECT_EQ(winplat::test::CountLiveImageLists(), 0u);
    EXPECT_EQ(winplat::test::CountLiveIcons(), 0u);
}

TEST_F(PictureHoldersTest, GlobalMemoryLocksCountsAndForgetsTheFreedBlock)
{
    GlobalMemory block;
    EXPECT_EQ(block.Get(), nullptr);
    // An empty holder has no handle, and locking it gives null.
    EXPECT_EQ(block.Lock(), nullptr);
    block.AllocMoveable(16);
    ASSERT_NE(block.Get(), nullptr);
    EXPECT_EQ(GlobalSize(block.Get()), 16u);
    void* first = block.Lock();
    ASSERT_NE(first, nullptr);
    // Locking the block a second time gives the same address and raises the lock count to two.
    EXPECT_EQ(block.Lock(), first);
    EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 2u);
    // Unlock reports whether the block is still locked, following the GlobalUnlock return value.
    EXPECT_TRUE(block.Unlock());   // one lock left
    EXPECT_FALSE(block.Unlock());  // none left
    block.Free();
    EXPECT_EQ(block.Get(), nullptr);
    // A second Free frees nothing: no stale handle reaches GlobalFree.
    SetLastError(0);
    block.Free();
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_FALSE(block.Unlock());
    // A negative size must leave the holder without a block.
    block.AllocMoveable(-1);
    EXPECT_EQ(block.Get(), nullptr);
}

}  // namespace
