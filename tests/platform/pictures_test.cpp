// The platform's picture pieces at their edges: data resources found by
// number and name, OLE pictures refusing damaged, short and unknown data,
// URLs and wrong interfaces, AlphaBlend's argument checks, icons and image
// lists refusing bad handles and indexes, and GdipSaveImageToFile leaving
// no file after a refused encode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "winplat/gdiplus.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Reads the named file under the source tree's picture folder as raw bytes. If the file cannot be
// opened, the stream fails and the iterator range is empty, so the result is an empty vector;
// callers assert non-empty to catch a wrong name.
std::vector<BYTE> Fixture(const std::string& name)
{
    // Binary mode keeps every byte unchanged, including CR and LF pairs inside image data.
    std::ifstream file(std::string(VELLUM_SOURCE_DIR) + "/tests/imaging/pictures/" + name, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Copies the bytes into a movable global block, wraps the block in a stream and hands the stream
// to OleLoadPicture for the interface riid. The stream is released before returning, so whatever
// picture comes back has to stand on its own. The HRESULT is passed straight through so tests can
// compare exact error codes.
HRESULT LoadPicture(const std::vector<BYTE>& bytes, IPicture** picture, REFIID riid = IID_IPicture)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // With no bytes the block is allocated at size zero and never locked or copied into, which
    // gives the empty stream used by the cut-at-zero case.
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    // Passing TRUE gives the block to the stream, which frees it on its last release; that is why
    // there is no GlobalFree here.
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    HRESULT hr = OleLoadPicture(stream, 0, FALSE, riid, reinterpret_cast<void**>(picture));
    stream->Release();
    return hr;
}

// Each fixture must first load whole, which proves the file is valid. Then every shorter prefix
// must fail and must leave the out pointer null.
TEST(Pictures, EveryCutOfAPictureFailsWithAnErrorAndMakesNothing)
{
    for (const char* name : {"photo_16x12.jpg", "palette_9x7.gif", "interlaced_8x10.gif", "picture_7x3.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> whole = Fixture(name);
        ASSERT_FALSE(whole.empty());
        IPicture* picture = nullptr;
        ASSERT_EQ(LoadPicture(whole, &picture), S_OK);
        picture->Release();
        // A GIF's last byte is its trailer, which the first image does not need.
        const size_t keep = whole[0] == 'G' ? 1 : 0;
        // Cuts run from 0 up to size minus 1 minus keep. For a 100-byte BMP, cut goes 0..99, so
        // even the copy missing only its last byte is tried. For a 100-byte GIF, cut stops at 98,
        // skipping the 99-byte copy that lacks only the trailer.
        for (size_t cut = 0; cut + 1 + keep <= whole.size(); ++cut) {
            std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            // A non-null value is planted first, so the check below proves the failing call writes
            // null rather than leaving the pointer untouched.
            picture = reinterpret_cast<IPicture*>(1);
            const HRESULT hr = LoadPicture(part, &picture);
            EXPECT_TRUE(FAILED(hr)) << "cut at " << cut;
            EXPECT_EQ(picture, nullptr);
        }
    }
    // The whole fixtures were released and no cut loaded, so any picture or bitmap still alive
    // here would have leaked from a failed load.
    EXPECT_EQ(winplat::test::CountLivePictures(), 0u);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap), 0u);
}

TEST(Pictures, DamagedHeadersUnknownDataAndBadArgumentsAreRefused)
{
    // Each damaged case starts from a fresh copy of this valid BMP and patches bytes in its
    // headers, so only one field is wrong at a time.
    std::vector<BYTE> bmp = Fixture("picture_7x3.bmp");
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        HRESULT expected;
    };
    std::vector<Case> cases;
    // Six ASCII bytes that start with no picture signature.
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', '!'}, CTL_E_INVALIDPICTURE});
    std::vector<BYTE> wide = bmp;
    // Bytes 18 to 20 are the low three bytes of the little-endian width field, which follows the
    // 14-byte file header and the 4-byte header size.
    wide[18] = 0xFF, wide[19] = 0xFF, wide[20] = 0xFF;  // width 16 million
    cases.push_back({"width past the limit", wide, CTL_E_INVALIDPICTURE});
    std::vector<BYTE> offset = bmp;
    // Bytes 10 and 11 are the low bytes of the file header's pixel-data offset; 0xF0 0xFF makes it
    // at least 65,520.
    offset[10] = 0xF0, offset[11] = 0xFF;  // rows past the end
    cases.push_back({"rows offset past the end", offset, CTL_E_INVALIDPICTURE});
    std::vector<BYTE> rle = bmp;
    // Byte 30 is the low byte of the compression field. RLE8 is defined only for 8-bit images, so
    // a 24-bit header that names it must be refused.
    rle[30] = 1;  // BI_RLE8 on 24 bits
    cases.push_back({"compression of another depth", rle, CTL_E_INVALIDPICTURE});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* picture = nullptr;
        EXPECT_EQ(LoadPicture(c.bytes, &picture), c.expected);
        EXPECT_EQ(picture, nullptr);
    }
    IPicture* picture = nullptr;
    // The data is a valid picture, but the requested interface is not one a picture provides, so
    // the load answers E_NOINTERFACE.
    EXPECT_EQ(LoadPicture(bmp, &picture, IID_IStream), E_NOINTERFACE);
    // A null stream is refused as a bad pointer before any data is read.
    EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)), E_POINTER);
    // OleLoadPicturePath takes a non-const string, hence the writable array.
    WCHAR url[] = u"http://example.com/picture.gif";
    EXPECT_EQ(OleLoadPicturePath(url, nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(&picture)),
              INET_E_DOWNLOAD_FAILURE);
    // This one check covers all three calls above: none of them wrote a picture.
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(winplat::test::CountLivePictures(), 0u);
}

TEST(Pictures, APictureDescribesItsBitmapInHimetric)
{
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadPicture(Fixture("palette_9x7.gif"), &picture), S_OK);
    SHORT type = 0;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    OLE_HANDLE handle = 0;
    EXPECT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    EXPECT_EQ(picture->get_Width(&width), S_OK);
    EXPECT_EQ(picture->get_Height(&height), S_OK);
    // HIMETRIC is 2540 units per inch; pixels are taken at 96 per inch and rounded by adding half
    // of 96 before dividing. For 9 pixels: (22860 + 48) / 96 = 238. For 7 pixels below: (17780 +
    // 48) / 96 = 185.
    EXPECT_EQ(width, (9 * 2540 + 48) / 96);
    EXPECT_EQ(height, (7 * 2540 + 48) / 96);
    ASSERT_EQ(picture->get_Handle(&handle), S_OK);
    BITMAP description = {};
    // OLE_HANDLE is an integer, so it is widened through uintptr_t before it becomes a bitmap
    // handle.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
    ASSERT_EQ(GetObjectW(bitmap, sizeof description, &description), int(sizeof description));
    EXPECT_EQ(description.bmWidth, 9);
    // The palette GIF is expected to be held as a 32-bit bitmap, not at its palette depth.
    EXPECT_EQ(description.bmBitsPixel, 32);
    // A count of zero means the test held the only reference. The failing GetObjectW call after it
    // shows that the picture deleted the bitmap it owned.
    EXPECT_EQ(picture->Release(), 0u);
    EXPECT_EQ(GetObjectW(bitmap, sizeof description, &description), 0);
}

// Registers three data resources under a made-up instance handle before each test and unregisters
// them afterwards by passing null. The table points into the bmp and ico members, so those vectors
// must be filled before data() is taken and must stay unchanged until TearDown.
class DataResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bmp = Fixture("rgb24_3x2.bmp");
        ico = Fixture("icon_blue16.ico");
        data[0] = {RT_BITMAP, MAKEINTRESOURCEW(7), bmp.data(), bmp.size()};
        data[1] = {RT_GROUP_ICON, u"Blue", ico.data(), ico.size()};
        data[2] = {MAKEINTRESOURCEW(800), u"RAW", ico.data(), ico.size()};
        // Only the data array and its count of 3 are filled; every other table field is left null
        // or zero.
        table = {nullptr, 0, nullptr, 0, nullptr, nullptr, data, 3};
        winplat::RegisterModuleResources(instance, &table);
    }
    void TearDown() override { winplat::RegisterModuleResources(instance, nullptr); }

    // Used only as the key under which the table is registered and looked up.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0xD47A));
    std::vector<BYTE> bmp, ico;
    winplat::DataResource data[3];
    winplat::ModuleResources table;
};

// The cases reach the same resources in several ways: by number, by its "#7" string form, by name
// in another case, and by a type given as a number or as "#800".
TEST_F(DataResources, FoundByNumberAndNameWithTheirBytes)
{
    struct Find {
        const WCHAR* name;
        const WCHAR* type;
        const BYTE* bytes;  // null: not found
        size_t size;
        DWORD error;
    };
    const Find cases[] = {
        // A bitmap's bytes are its packed DIB, after the 14-byte file header.
        {MAKEINTRESOURCEW(7), RT_BITMAP, bmp.data() + 14, bmp.size() - 14, 0},
        {u"#7", RT_BITMAP, bmp.data() + 14, bmp.size() - 14, 0},
        {u"blue", RT_GROUP_ICON, ico.data(), ico.size(), 0},
        {u"raw", MAKEINTRESOURCEW(800), ico.data(), ico.size(), 0},
        {u"RAW", u"#800", ico.data(), ico.size(), 0},
        {MAKEINTRESOURCEW(8), RT_BITMAP, nullptr, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {u"RAW", MAKEINTRESOURCEW(801), nullptr, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Find& c : cases) {
        // Cleared first so that a stale error code cannot satisfy the check for the not-found
        // cases.
        SetLastError(0);
        HRSRC found = FindResourceW(instance, c.name, c.type);
        if (!c.bytes) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(found, nullptr);
        // Pointer equality shows that the locked resource is the registered memory itself, offset
        // past the file header for a bitmap, and not a copy.
        EXPECT_EQ(LockResource(LoadResource(instance, found)), c.bytes);
        EXPECT_EQ(SizeofResource(instance, found), c.size);
    }
}

TEST_F(DataResources, LoadImageRefusesWrongTypesAndOptions)
{
    // "Blue" exists only as a group icon, so looking it up as a bitmap finds no such name.
    EXPECT_EQ(LoadImageW(instance, u"Blue", IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    // Asking for a size other than the bitmap's own, without flags, is refused as an invalid
    // parameter.
    EXPECT_EQ(LoadImageW(instance, MAKEINTRESOURCEW(7), IMAGE_BITMAP, 4, 4, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Type 2 is IMAGE_CURSOR; resource 7 is a bitmap, so no image is made.
    EXPECT_EQ(LoadImageW(instance, MAKEINTRESOURCEW(7), 2, 0, 0, 0), nullptr);
    // With zero sizes and no flags, the bitmap loads at its own size.
    HANDLE compatible = LoadImageW(instance, MAKEINTRESOURCEW(7), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(compatible, nullptr);
    DeleteObject(compatible);
    // LR_DEFAULTSIZE: the system's 32 x 32, stretched from the 16 x 16 image.
    HICON icon = static_cast<HICON>(LoadImageW(instance, u"Blue", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP description = {};
    GetObjectW(info.hbmColor, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 32);
    // The icon's hotspot is its centre: half of 32 is 16.
    EXPECT_EQ(info.xHotspot, 16u);
    // GetIconInfo hands back bitmaps that the caller must delete, or they would outlive the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    // A second destroy fails with ERROR_INVALID_HANDLE, and the dead handle can no longer be
    // queried.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetIconInfo(icon, &info));
}

TEST_F(DataResources, ImageListsRefuseBadHandlesAndIndexes)
{
    // A zero width is refused outright, with no list created.
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HICON icon = static_cast<HICON>(LoadImageW(instance, u"Blue", IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    // Replacing needs an existing index, and the new list is empty.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), -1);  // no image 0 yet
    // Index -1 appends, and the call returns the new image's index, 0.
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
    // Replacing an existing image returns that image's index and does not grow the list, as the
    // count of 1 below confirms.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);   // replaced
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, nullptr), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(nullptr, -1, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    // Index 1 is one past the last image, so no icon is made.
    EXPECT_EQ(ImageList_GetIcon(list, 1, ILD_NORMAL), nullptr);
    DestroyIcon(icon);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list is refused by a second destroy and reports a count of zero.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // Every list and icon from this test has been destroyed, so both counts are back to zero.
    EXPECT_EQ(winplat::test::CountLiveImageLists(), 0u);
    EXPECT_EQ(winplat::test::CountLiveIcons(), 0u);
}

TEST(AlphaBlendCalls, RefuseSourcesOutsideTheBitmapAndBlendConstantAlpha)
{
    HDC dest = CreateCompatibleDC(nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP onto = CreateBitmap(4, 4, 1, 32, nullptr);
    // In 32-bit pixel order this value is pure red with a zero top byte; the top byte does not
    // matter here because the blend's alpha format is 0.
    const DWORD red[4] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000};
    HBITMAP from = CreateBitmap(2, 2, 1, 32, red);
    HGDIOBJ oldDest = SelectObject(dest, onto);
    HGDIOBJ oldSource = SelectObject(source, from);
    RECT all = {0, 0, 4, 4};
    // A white background makes the blended colour predictable.
    FillRect(dest, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With alpha format 0, the per-pixel alpha is ignored and the constant 128 applies to every
    // source pixel.
    const BLENDFUNCTION half = {AC_SRC_OVER, 0, 128, 0};
    // A 2x2 source at (1,1) reaches column 3 of a 2-wide bitmap, so it is refused.
    EXPECT_FALSE(AlphaBlend(dest, 0, 0, 2, 2, source, 1, 1, 2, 2, half));
    // A negative destination width is refused.
    EXPECT_FALSE(AlphaBlend(dest, 0, 0, -1, 2, source, 0, 0, 2, 2, half));
    // Blend operation 1 is not AC_SRC_OVER, the only operation the checks allow.
    EXPECT_FALSE(AlphaBlend(dest, 0, 0, 2, 2, source, 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 0}));
    // The 2x2 source is stretched to 4x4 at (1,1); the target runs to 5 in each direction, past
    // the 4x4 bitmap. Each channel is src*128/255 + 255*127/255, which gives green 0 + 127 = 127.
    ASSERT_TRUE(AlphaBlend(dest, 1, 1, 4, 4, source, 0, 0, 2, 2, half));
    // Red at 128 over white: (255, 127, 127); outside the target untouched;
    // the part past the bitmap's edge is cut off.
    EXPECT_EQ(GetPixel(dest, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dest, 1, 1), RGB(255, 127, 127));
    EXPECT_EQ(GetPixel(dest, 3, 3), RGB(255, 127, 127));
    // The original objects are selected back before the bitmaps are deleted, so no bitmap is
    // deleted while still selected into a DC.
    SelectObject(dest, oldDest);
    SelectObject(source, oldSource);
    DeleteObject(onto);
    DeleteObject(from);
    DeleteDC(dest);
    DeleteDC(source);
}

TEST(ImageSaveToFile, ARefusedEncodeLeavesNoFile)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        Gdiplus::Bitmap bitmap(4, 4, Gdiplus::PixelFormat24bppRGB);
        UINT count = 0, size = 0;
        // The size covers the codec array and the strings it points to, all in one block, so the
        // array is read in place from block.
        Gdiplus::GetImageEncodersSize(&count, &size);
        std::vector<BYTE> block(size);
        auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
        Gdiplus::GetImageEncoders(count, size, codecs);
        CLSID jpeg = {};
        for (UINT i = 0; i < count; ++i)
            if (std::u16string(codecs[i].MimeType) == u"image/jpeg")
                jpeg = codecs[i].Clsid;
        // Quality must lie in 0..100, so 101 makes the encode refuse.
        ULONG quality = 101;
        Gdiplus::EncoderParameters parameters;
        parameters.Count = 1;
        // The parameter points at quality, so changing quality later changes what the next Save
        // sends.
        parameters.Parameter[0] = {Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality};
        EXPECT_EQ(bitmap.Save(u"C:\\refused.jpg", &jpeg, &parameters), Gdiplus::InvalidParameter);
        // The refused encode must not have created even an empty file.
        EXPECT_EQ(GetFileAttributesW(u"C:\\refused.jpg"), INVALID_FILE_ATTRIBUTES);
        quality = 30;
        EXPECT_EQ(bitmap.Save(u"C:\\saved.jpg", &jpeg, &parameters), Gdiplus::Ok);
        EXPECT_NE(GetFileAttributesW(u"C:\\saved.jpg"), INVALID_FILE_ATTRIBUTES);
        // A folder that does not exist makes the save fail as Win32Error rather than as a
        // parameter error.
        EXPECT_EQ(bitmap.Save(u"C:\\no such folder\\x.jpg", &jpeg, &parameters), Gdiplus::Win32Error);
    }
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
