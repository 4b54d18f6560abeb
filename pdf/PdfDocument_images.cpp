// PdfDocument: images as XObjects. Every placement writes its own image
// object under a new name "/IMG_%.6d" and one content piece that draws it;
// identical images are not shared.
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/LArray.h"
#include "foundation/LFormatString.h"
#include "foundation/LMemoryWriteStream.h"
#include "foundation/LStreamInstance.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "foundation/LFileReader.h"
#include "imaging/LPixelIterator.h"
#include "pdf/BitmapHandleImages.h"
#include "pdf/PdfBitmapRows.h"
#include "pdf/JpegScanner.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfJoinedText.h"

namespace {

// The integer placement piece: scale the unit square to the placed size at
// the lower-left corner.
constexpr char kPlacement[] = "q\r\n1 0 0 %d %d %d cm\r\n%d 0 0 %d 0 0 cm\r\n%s Do\r\nQ\r\n";
// Same layout as kPlacement, but the corner and the size are written with %f. The first %d is the
// y scale of the first matrix, and every caller here passes 1.
constexpr char kPlacementFloat[] = "q\r\n1 0 0 %d %f %f cm\r\n%f 0 0 %f 0 0 cm\r\n%s Do\r\nQ\r\n";
// How far the right and lower edges of a "%f" placement come in (points).
constexpr double kEdgeInset = 0.001;
// The leading space lets it follow /Length directly. Where no deflate happened, "" takes its place
// and the dictionary simply ends after the length.
constexpr char kFlateFilter[] = " /Filter /FlateDecode";
// Sharing violations on a JPEG file are retried for this long (ms).
constexpr DWORD kJpegFileBudget = 2500;

// Copies the joined text into out (size bytes) when it is whole and fits
// there; false when the caller must format it with the engine.
bool CopyJoined(const PdfJoinedText& joined, char* out, size_t size)
{
    // The copy needs room for the terminating zero as well, so a 10-byte text needs a size of at
    // least 11. memcpy copies GetLength() + 1 bytes, terminator included.
    if (!joined.IsComplete() || joined.GetLength() >= size)
        return false;
    memcpy(out, joined.GetText(), joined.GetLength() + 1);
    return true;
}

// A placement's lower-left corner, held inside int32 so that positions near
// its ends cannot overflow.
int32_t CornerY(int64_t y)
{
    // Clamps rather than wraps: -3000000000 becomes INT32_MIN and 3000000000 becomes INT32_MAX.
    return y < INT32_MIN ? INT32_MIN : y > INT32_MAX ? INT32_MAX : static_cast<int32_t>(y);
}

}  // namespace

// Writes the next image name into out (kLNameSize bytes). The joined text is tried first, and
// "%.6d" formatting is the fallback, which gives 42 as "/IMG_000042". The counter moves on either
// way, so each call yields a name not handed out before.
void PdfDocument::NextImageName(char* out)
{
    PdfJoinedText name;
    name.Add("/IMG_").AddInteger(nextImageNumber, 6);
    if (!CopyJoined(name, out, kLNameSize))
        LFormatString(out, int(kLNameSize), "/IMG_%.6d", nextImageNumber);
    ++nextImageNumber;
}

// Builds the indirect reference "name number 0 R", for example "/IMG_000042 17 0 R", and names it
// in the page's XObject resources. While a form is being recorded it is also added to the form's
// list, so EndForm's /Resources names it too.
void PdfDocument::AddXObjectResource(const char* name, int32_t number)
{
    char entry[kLNameSize];
    PdfJoinedText joined;
    joined.Add(name).Add(" ").AddInteger(number).Add(" 0 R");
    if (!CopyJoined(joined, entry, sizeof entry))
        LFormatString(entry, int(kLNameSize), "%s %d 0 R", name, number);
    AddEntryOnce(pageXObjects, entry);
    if (formOpen)
        AddEntryOnce(formXObjectList, entry);
}

// When the record cannot be allocated, the image is still written and placed; only imageList lacks
// it.
void PdfDocument::RememberImage(const char* name, int32_t number)
{
    PdfResourceName* item = new (std::nothrow) PdfResourceName;
    if (!item)
        return;
    LCopyName(item->name, name);
    item->objectNumber = number;
    imageList.PushFront(item);
}

// The first cm moves the origin to the lower-left corner (x, y), and the second scales the unit
// square to width by height. x and y must already be in page coordinates, with y measured upward.
void PdfDocument::PlaceImage(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // kPlacement's text, joined.
    PdfJoinedText piece;
    piece.Add("q\r\n1 0 0 1 ").AddInteger(x).Add(" ").AddInteger(y);
    piece.Add(" cm\r\n").AddInteger(width).Add(" 0 0 ").AddInteger(height).Add(" 0 0 cm\r\n");
    piece.Add(name).Add(" Do\r\nQ\r\n");
    if (piece.IsComplete()) {
        // Its new image name makes it a piece never written before.
        WriteUnrepeatedContent(piece.GetText(), compress);
        return;
    }
    // The fallback used when the joined text is incomplete. 512 bytes hold the fixed text, four
    // integers and a name of kLNameSize.
    char formatted[512];
    LFormatString(formatted, sizeof formatted, kPlacement, 1, x, y, width, height, name);
    WriteUnrepeatedContent(formatted, compress);
}

void PdfDocument::PlaceImageAt(const char* name, double x, double y, double width, double height)
{
    // The right and lower edges come in by a thousandth of a point: poppler
    // takes an image whose edge falls on a pixel boundary to reach into the
    // pixel after it, scales it up by that pixel and smooths it, so that a
    // band's pixels drawn one to one would be blurred (a one-pixel line
    // spread over two). Too little to show in any reader or resolution.
    if (width > 2 * kEdgeInset && height > 2 * kEdgeInset) {
        // Only the right edge moves, since x stays put. Raising the lower edge by the same inset
        // keeps the top at y + height: width 100, height 50 and y 200 become 99.999, 49.999 and
        // 200.001, with the top still at 250.
        width -= kEdgeInset;
        y += kEdgeInset;
        height -= kEdgeInset;
    }
    char piece[512];
    LFormatString(piece, sizeof piece, kPlacementFloat, 1, x, y, width, height, name);
    WriteContent(piece, compress);
}

// The caller's name buffer receives the new image name. Colour space follows the component count:
// 1 is gray, 4 is CMYK, and any other count is RGB. The Decode array inverts all four channels
// only for Adobe-inverted CMYK.
void PdfDocument::WriteJpegObject(const uint8_t* bytes, uint64_t count, const JpegFrameInfo& info, char* name)
{
    NextImageName(name);
    // Adobe's CMYK JPEGs store inverted samples (their APP14 segment).
    const char* space = info.components == 1 ? "/DeviceGray" : info.components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
    const char* decode = info.components == 4 && info.adobeInverted ? " /Decode [1 0 1 0 1 0 1 0]" : "";
    char dictionary[512];
    PdfJoinedText joined;
    joined.Add("<</Type /XObject /Subtype /Image /Width ").AddInteger(info.width).Add(" /Height ");
    joined.AddInteger(info.height).Add(" /ColorSpace ").Add(space).Add(decode).Add(" /BitsPerComponent 8 /Length ");
    // A count above INT64_MAX leaves the joined text without its length. The check below then
    // sends it to the formatted fallback, which prints the count as unsigned.
    if (count <= static_cast<uint64_t>(INT64_MAX))
        joined.AddInteger(static_cast<int64_t>(count)).Add(" /Filter /DCTDecode>>");
    if (!CopyJoined(joined, dictionary, sizeof dictionary) || count > static_cast<uint64_t>(INT64_MAX))
        LFormatString(dictionary, sizeof dictionary,
                      "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace %s%s /BitsPerComponent 8 "
                      "/Length %llu /Filter /DCTDecode>>",
                      info.width, info.height, space, decode, static_cast<unsigned long long>(count));
    // The number is read before WriteStreamObject, the same order EndForm and WriteRgbObject keep.
    // It is the number recorded in imageList and named in the resources.
    const int32_t number = nextObjectNumber;
    RememberImage(name, number);
    WriteStreamObject(dictionary, bytes, count);
    // Only 1 and 3 components mark a ProcSet; a CMYK JPEG marks neither.
    if (info.components == 1)
        usesImageB = true;
    if (info.components == 3)
        usesImageC = true;
    AddXObjectResource(name, number);
}

// A width or height of 0 or less falls back to the pixel size. With flip set, y arrives from the
// top and is flipped to the page, then lowered by the placed height to give the lower-left corner:
// a flipped 700 with a height of 50 gives 650, clamped to int32.
void PdfDocument::PlaceJpeg(const uint8_t* bytes, uint64_t count, const JpegFrameInfo& info, int32_t x, int32_t y,
                            int32_t width, int32_t height, bool flip)
{
    if (!info.IsPlaceable())
        return;
    const int32_t usedWidth = width > 0 ? width : info.width;
    const int32_t usedHeight = height > 0 ? height : info.height;
    if (flip) {
        FlipYToPage(y);
        y = CornerY(static_cast<int64_t>(y) - usedHeight);
    }
    char name[kLNameSize];
    WriteJpegObject(bytes, count, info, name);
    PlaceImage(name, x, y, usedWidth, usedHeight);
}

void PdfDocument::DrawJpegBytes(const uint8_t* bytes, uint64_t count, int32_t x, int32_t y, int32_t width,
                                int32_t height)
{
    // The open path piece is written first, so it stays before the image in the content.
    FlushPathIfOpen();
    if (!pageOpen)
        return;
    JpegScanner scanner;
    PlaceJpeg(bytes, count, scanner.Scan(bytes, count), x, y, width, height, true);
}

void PdfDocument::DrawJpegBytesAt(const uint8_t* bytes, uint64_t count, float x, float y, float width,
                                  float height)
{
    FlushPathIfOpen();
    // Sizes that are not above 0, NaN included, draw nothing. Here only components above 0 are
    // required, not IsPlaceable.
    if (!pageOpen || !(width > 0) || !(height > 0))
        return;
    JpegScanner scanner;
    const JpegFrameInfo info = scanner.Scan(bytes, count);
    if (info.components <= 0)
        return;
    FlipYToPage(y);
    char name[kLNameSize];
    WriteJpegObject(bytes, count, info, name);
    PlaceImageAt(name, x, double(y) - height, width, height);
}

void PdfDocument::DrawJpegImage(const LImage& jpeg, int32_t pixelWidth, int32_t pixelHeight, int32_t components,
                                int32_t x, int32_t y, int32_t width, int32_t height)
{
    FlushPathIfOpen();
    if (!pageOpen || !jpeg.GetPixels())
        return;
    JpegFrameInfo info;
    info.width = pixelWidth;
    info.height = pixelHeight;
    // Any count other than 1 is written as RGB. The image's whole byte size is taken as the JPEG
    // stream's length.
    info.components = components == 1 ? 1 : 3;
    PlaceJpeg(jpeg.GetPixels(), jpeg.GetFormat().GetByteSize(), info, x, y, width, height, true);
}

// Returns false, with nothing written, when no page is open, the scan is not placeable, the file
// cannot be opened, or the bytes cannot all be read. x and y are passed unflipped, as page
// coordinates of the lower-left corner.
bool PdfDocument::DrawJpegFile(const WCHAR* path, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!pageOpen)
        return false;
    const JpegFrameInfo info = JpegScanner::ScanFile(path);
    if (!info.IsPlaceable())
        return false;
    LFileReader file(path, kJpegFileBudget);
    if (!file.IsOpen())
        return false;
    const uint64_t size = file.GetSize();
    LArray<unsigned char> bytes;
    bytes.ResizeDiscard(size);
    // Read takes a DWORD, so sizes are held to 0x7FFFFFFF. A short allocation or a short read is
    // refused as well.
    if (size == 0 || size > 0x7FFFFFFFu || bytes.GetCount() != size ||
        file.Read(bytes.GetData(), DWORD(size)) != size)
        return false;
    PlaceJpeg(bytes.GetData(), size, info, x, y, width, height, false);
    return true;
}

void PdfDocument::DrawBitmapHandle(HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    LArray<unsigned char> jpeg;
    uint64_t count = 0;
    EncodeBitmapHandleAsJpeg(bitmap, jpegQuality, jpeg, count);
    // A count of 0 means no JPEG came out of the encoder, and nothing is drawn.
    if (count == 0)
        return;
    DrawJpegBytes(jpeg.GetData(), count, x, y, width, height);
}

LResult PdfDocument::DrawImageAsJpeg(LProgress& progress, const LImage& image, float x, float y, float width,
                                     float height, int32_t quality)
{
    FlushPathIfOpen();
    if (!pageOpen)
        return LResult::kFailed;
    LJpegSaveData request;
    request.image = &image;
    // Quality outside 0 to 100 becomes 100, so -1 and 150 both encode at 100.
    request.quality = quality < 0 || quality > 100 ? 100 : quality;
    LArray<unsigned char> jpeg;
    LMemoryWriteStreamInstance stream;
    // The encoder writes through the stream straight into the jpeg array, which is then scanned
    // for its frame size like any other JPEG.
    stream.GetWriter().Attach(jpeg);
    request.stream = &stream;
    LResult result = LResult::kFailed;
    EncodeJpegImage(result, progress, request);
    if (result != LResult::kDone)
        return result;
    JpegScanner scanner;
    const JpegFrameInfo info = scanner.Scan(jpeg.GetData(), jpeg.GetCount());
    if (!info.IsPlaceable())
        return LResult::kFailed;
    const float usedWidth = width > 0 ? width : float(info.width);
    const float usedHeight = height > 0 ? height : float(info.height);
    FlipYToPage(y);
    y -= usedHeight;
    char name[kLNameSize];
    WriteJpegObject(jpeg.GetData(), jpeg.GetCount(), info, name);
    char piece[512];
    LFormatString(piece, sizeof piece, kPlacementFloat, 1, double(x), double(y), double(usedWidth),
                  double(usedHeight), name);
    WriteUnrepeatedContent(piece, compress);
    return LResult::kDone;
}

// On any refusal it returns false before a name is taken, so the image counter does not move.
// Deflate is always tried, and the raw rows are written when it fails.
bool PdfDocument::WriteRgbObject(const uint8_t* rgb, int32_t pixelWidth, int32_t pixelHeight, uint64_t byteCount,
                                 char* name)
{
    // Rows of exactly pixelWidth x 3 bytes, nothing more or less.
    if (!rgb || pixelWidth <= 0 || pixelHeight <= 0 ||
        byteCount != uint64_t(pixelWidth) * uint64_t(pixelHeight) * 3u)
        return false;
    LArray<unsigned char> packed;
    const bool deflated = Compress(rgb, byteCount, packed) == LResult::kDone;
    NextImageName(name);
    char dictionary[512];
    LFormatString(dictionary, sizeof dictionary,
                  "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace %s /BitsPerComponent 8 "
                  "/Length %llu %s>>",
                  pixelWidth, pixelHeight, "/DeviceRGB",
                  static_cast<unsigned long long>(deflated ? packed.GetCount() : byteCount),
                  deflated ? kFlateFilter : "");
    const int32_t number = nextObjectNumber;
    RememberImage(name, number);
    if (deflated)
        WriteStreamObject(dictionary, packed.GetData(), packed.GetCount());
    else
        WriteStreamObject(dictionary, rgb, byteCount);
    usesImageC = true;
    AddXObjectResource(name, number);
    return true;
}

void PdfDocument::DrawRgbPixels(const uint8_t* rgb, int32_t x, int32_t y, int32_t pixelWidth, int32_t pixelHeight,
                                int32_t width, int32_t height, uint64_t byteCount)
{
    char name[kLNameSize];
    if (!WriteRgbObject(rgb, pixelWidth, pixelHeight, byteCount, name))
        return;
    // The page's height also while a form is recorded.
    PlaceImage(name, x, CornerY(static_cast<int64_t>(pageHeight) - y - height), width, height);
}

void PdfDocument::DrawRgbPixelsAt(const uint8_t* rgb, int32_t pixelWidth, int32_t pixelHeight, uint64_t byteCount,
                                  float x, float y, float width, float height)
{
    // Sizes that are not above 0, NaN included, return before any object or name is made.
    if (!(width > 0) || !(height > 0))
        return;
    char name[kLNameSize];
    if (!WriteRgbObject(rgb, pixelWidth, pixelHeight, byteCount, name))
        return;
    PlaceImageAt(name, x, static_cast<double>(pageHeight) - y - height, width, height);
}

void PdfDocument::DrawRgbPixelsOneToOne(const uint8_t* rgb, int32_t x, int32_t y, int32_t pixelWidth,
                                        int32_t pixelHeight, uint64_t byteCount)
{
    // The placed size equals the pixel size, so each pixel covers one unit.
    DrawRgbPixels(rgb, x, y, pixelWidth, pixelHeight, pixelWidth, pixelHeight, byteCount);
}

void PdfDocument::DrawBitmap(const LImage& image, float x, float y, float width, float height)
{
    FlushPathIfOpen();
    if (!pageOpen || !image.IsValid())
        return;
    const LImageFormat& format = image.GetFormat();
    const int32_t w = format.GetWidth();
    const int32_t h = format.GetHeight();
    const float usedWidth = width > 0 ? width : float(w);
    const float usedHeight = height > 0 ? height : float(h);
    FlipYToPage(y);
    y -= usedHeight;
    // Only Bgra32 carries alpha. Its alpha bytes become a separate gray image, referenced from the
    // colour image as /SMask.
    const bool alpha = format.GetPixelFormat() == LPixelFormat::Bgra32;
    const uint64_t pixels = uint64_t(w) * uint64_t(h);
    // The raw buffers are taken first: without them nothing is drawn. They
    // are filled only for a stream that could not be deflated; the others
    // are deflated as their rows are read (top row first whatever the
    // image's row order), and their buffers' pages are never touched.
    LArray<unsigned char> rgb;
    rgb.ResizeDiscard(pixels * 3);
    // A short allocation leaves the count below the request, and the method returns before any
    // object is written.
    if (rgb.GetCount() != pixels * 3)
        return;
    LArray<unsigned char> mask;
    if (alpha) {
        mask.ResizeDiscard(pixels);
        if (mask.GetCount() != pixels)
            return;
    }
    if (!LPixelIterator(image, LImageOrientation::Normal).IsValid())
        return;
    LArray<unsigned char> packedMask;
    bool maskDeflated = false;
    if (alpha) {
        PdfBitmapRows alphaRows(image, PdfBitmapRows::Bytes::kAlpha);
        maskDeflated = CompressFrom(alphaRows, pixels, packedMask) == LResult::kDone;
        // A second reader is made for the raw fallback rather than reusing the one given to
        // CompressFrom.
        PdfBitmapRows rows(image, PdfBitmapRows::Bytes::kAlpha);
        if (!maskDeflated && !rows.Read(mask.GetData(), pixels))
            return;
    }
    LArray<unsigned char> packed;
    PdfBitmapRows rgbRows(image, PdfBitmapRows::Bytes::kRgb);
    const bool deflated = CompressFrom(rgbRows, pixels * 3, packed) == LResult::kDone;
    PdfBitmapRows rows(image, PdfBitmapRows::Bytes::kRgb);
    if (!deflated && !rows.Read(rgb.GetData(), pixels * 3))
        return;
    char dictionary[512];
    int32_t maskNumber = 0;
    if (alpha) {
        // The mask is written first, so its object number exists for the /SMask reference in the
        // colour image's dictionary.
        maskNumber = nextObjectNumber;
        if (maskDeflated) {
            LFormatString(dictionary, sizeof dictionary,
                          "<</Type /XObject /Subtype /Image /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter "
                          "/FlateDecode /Width %d /Height %d /Length %llu >>",
                          w, h, static_cast<unsigned long long>(packedMask.GetCount()));
            WriteStreamObject(dictionary, packedMask.GetData(), packedMask.GetCount());
        } else {
            LFormatString(dictionary, sizeof dictionary,
                          "<</Type /XObject /Subtype /Image /BitsPerComponent 8 /ColorSpace /DeviceGray /Width %d "
                          "/Height %d /Length %llu>>",
                          w, h, static_cast<unsigned long long>(pixels));
            WriteStreamObject(dictionary, mask.GetData(), pixels);
        }
    }
    char name[kLNameSize];
    NextImageName(name);
    // The length is that of the deflated stream when deflate succeeded, and the raw pixel count
    // times 3 otherwise.
    const unsigned long long length = deflated ? packed.GetCount() : rgb.GetCount();
    if (alpha)
        LFormatString(dictionary, sizeof dictionary,
                      "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                      "/BitsPerComponent 8 /Length %llu /SMask %d 0 R %s>>",
                      w, h, length, maskNumber, deflated ? kFlateFilter : "");
    else
        LFormatString(dictionary, sizeof dictionary,
                      "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                      "/BitsPerComponent 8 /Length %llu %s>>",
                      w, h, length, deflated ? kFlateFilter : "");
    const int32_t number = nextObjectNumber;
    RememberImage(name, number);
    WriteStreamObject(dictionary, deflated ? packed.GetData() : rgb.GetData(), length);
    usesImageB = false;
    usesImageC = true;
    AddXObjectResource(name, number);
    char piece[512];
    LFormatString(piece, sizeof piece, kPlacementFloat, 1, double(x), double(y), double(usedWidth),
                  double(usedHeight), name);
    WriteUnrepeatedContent(piece, compress);
}

void PdfDocument::DrawImage(const LImage& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The integers are converted to float. A width or height of 0 or less still falls back to the
    // pixel size in DrawBitmap.
    DrawBitmap(image, float(x), float(y), float(width), float(height));
}
