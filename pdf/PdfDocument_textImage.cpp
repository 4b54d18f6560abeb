// PdfDocument: a text drawn as an image. The text helper paints the text at
// three times its size; the RGB image shows it in the text colour, and a
// gray soft mask written just before it keeps only the pixels the text
// covers, so the background stays transparent.
#include "foundation/LArray.h"
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

namespace {

constexpr char kFlateFilter[] = " /Filter /FlateDecode";
// The image is drawn at a third of its pixel size.
constexpr char kTextImagePlacement[] = "q\r\n1 0 0 %d %d %d cm\r\n%lf 0 0 %lf 0 0 cm\r\n%s Do\r\nQ\r\n";

}  // namespace

bool PdfDocument::DrawTextAsImage(const WCHAR* text, int32_t x, int32_t y, const TextBoxOptions& options)
{
    LArray<unsigned char> mask;
    int32_t width = 0;
    int32_t height = 0;
    if (!textHelper.RenderTextToMask(text, options, mask, &width, &height))
        return true;
    LArray<unsigned char> rgb;
    int32_t rgbWidth = 0;
    int32_t rgbHeight = 0;
    // Both are painted from the same text and font, so their sizes agree;
    // an image whose mask would not fit it is not placed.
    if (!textHelper.RenderTextToRgb(text, options, rgb, &rgbWidth, &rgbHeight) || rgbWidth != width ||
        rgbHeight != height)
        return true;

    char dictionary[512];
    char maskName[kLNameSize];
    LArray<unsigned char> packed;
    bool deflated = Compress(mask.GetData(), mask.GetCount(), packed) == LResult::kDone;
    LFormatString(dictionary, sizeof dictionary,
                  "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8 /Length %llu %s>>",
                  width, height, static_cast<unsigned long long>(deflated ? packed.GetCount() : mask.GetCount()),
                  deflated ? kFlateFilter : "");
    NextImageName(maskName);
    const int32_t maskNumber = nextObjectNumber;
    RememberImage(maskName, maskNumber);
    if (deflated)
        WriteStreamObject(dictionary, packed.GetData(), packed.GetCount());
    else
        WriteStreamObject(dictionary, mask.GetData(), mask.GetCount());

    char name[kLNameSize];
    LArray<unsigned char> packedRgb;
    deflated = Compress(rgb.GetData(), rgb.GetCount(), packedRgb) == LResult::kDone;
    LFormatString(dictionary, sizeof dictionary,
                  "<</Type /XObject /Subtype /Image /Width %d /Height %d /SMask %d 0 R /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 /Length %llu %s>>",
                  width, height, maskNumber,
                  static_cast<unsigned long long>(deflated ? packedRgb.GetCount() : rgb.GetCount()),
                  deflated ? kFlateFilter : "");
    NextImageName(name);
    const int32_t number = nextObjectNumber;
    RememberImage(name, number);
    if (deflated)
        WriteStreamObject(dictionary, packedRgb.GetData(), packedRgb.GetCount());
    else
        WriteStreamObject(dictionary, rgb.GetData(), rgb.GetCount());

    usesImageC = true;
    AddXObjectResource(name, number);
    char piece[512];
    LFormatString(piece, sizeof piece, kTextImagePlacement, 1, x, y, width / 3.0, height / 3.0, name);
    WriteContent(piece, compress);
    return true;
}
