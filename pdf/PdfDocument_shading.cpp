// PdfDocument: smooth shading objects (stitching functions, axial and radial
// shadings, shading patterns), the luminosity soft mask built on a shading,
// and the registration of patterns and ExtGStates a caller paints with.
// Every text is built in a string reserved for its longest form, so that
// long function lists or large coordinates are written whole: a text whose
// room cannot be had fails the output instead of writing a cut object.
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

namespace {

// Room for the longest "%f" of a double (309 digits, the point, six
// decimals and a sign) and for any "%d".
constexpr uint64_t kNumberRoom = 320;

// Reserves room for a format of up to 260 bytes, the texts it takes and its
// numbers, so that formatting never needs to grow the string.
bool ReserveText(LStringA& text, uint64_t textsLength, uint64_t numbers)
{
    return text.Reserve(kLNameSize + textsLength + numbers * kNumberRoom);
}

uint64_t LengthOf(const char* text) { return text ? LStrLenA(text) : 0; }

}  // namespace

int32_t PdfDocument::WriteStitchingFunction(const char* bounds, const char* encode, const char* functions)
{
    const int32_t number = nextObjectNumber;
    LStringA text;
    if (!ReserveText(text, LengthOf(bounds) + LengthOf(encode) + LengthOf(functions), 0))
        outputFile.Fail();
    text.Format("<</FunctionType 3 /Domain [0 1] /Functions [%s] /Bounds[%s] /Encode [%s]>>",
                                  functions ? functions : "", bounds ? bounds : "", encode ? encode : "");
    WriteObject(text.GetText(), -1);
    return number;
}

int32_t PdfDocument::WriteAxialShading(double x0, double y0, double x1, double y1, int32_t function,
                                       const char* colourSpace, bool extend)
{
    const int32_t number = nextObjectNumber;
    const char* extension = extend ? "true" : "false";
    LStringA text;
    if (!ReserveText(text, LengthOf(colourSpace), 5))
        outputFile.Fail();
    text.Format(
        "<</ShadingType 2 /ColorSpace /%s /Coords [%f %f %f %f] /Function %d 0 R /Extend [%s %s]>>",
        colourSpace ? colourSpace : "", x0, y0, x1, y1, function, extension, extension);
    WriteObject(text.GetText(), -1);
    return number;
}

int32_t PdfDocument::WriteRadialShading(double cx, double cy, double r, int32_t function, const char* colourSpace,
                                        bool extend)
{
    const int32_t number = nextObjectNumber;
    const char* extension = extend ? "true" : "false";
    LStringA text;
    if (!ReserveText(text, LengthOf(colourSpace), 6))
        outputFile.Fail();
    // From the circle of radius r to the point at its centre.
    text.Format(
        "<</ShadingType 3 /ColorSpace /%s /Coords [%f %f %f %f %f 0] /Function %d 0 R /Extend [%s %s]>>",
        colourSpace ? colourSpace : "", cx, cy, r, cx, cy, function, extension, extension);
    WriteObject(text.GetText(), -1);
    return number;
}

int32_t PdfDocument::WriteShadingPattern(int32_t shading)
{
    const int32_t number = nextObjectNumber;
    LStringA text;
    if (!ReserveText(text, 0, 1))
        outputFile.Fail();
    text.Format("<</Type /Pattern /PatternType 2 /Shading %d 0 R>>", shading);
    WriteObject(text.GetText(), -1);
    return number;
}

int32_t PdfDocument::WriteShadingPatternWithMatrix(int32_t shading, const LMatrix4& m)
{
    const int32_t number = nextObjectNumber;
    LStringA text;
    if (!ReserveText(text, 0, 7))
        outputFile.Fail();
    text.Format("<</Type /Pattern /Matrix [%f %f %f %f %f %f] /PatternType 2 /Shading %d 0 R>>",
                                  m.Get(0, 0), m.Get(0, 1), m.Get(1, 0), m.Get(1, 1), m.Get(3, 0), m.Get(3, 1),
                                  shading);
    WriteObject(text.GetText(), -1);
    return number;
}

int32_t PdfDocument::WriteLuminositySoftMask(double x0, double y0, double x1, double y1, int32_t shading)
{
    char content[kLNameSize];
    LFormatString(content, sizeof content, "/S%d sh\r\n", shading);
    const uint64_t contentLength = LStrLenA(content);
    // The group's form, written as an ordinary object with its stream inside.
    const int32_t group = nextObjectNumber;
    LStringA text;
    if (!ReserveText(text, contentLength + kLNameSize, 7))
        outputFile.Fail();
    text.Format("<</Type /XObject /Subtype /Form /FormType 1 /Length %llu /BBox [%f %f %f %f] "
                                  "/Resources <</Shading <</S%d %d 0 R>> >> "
                                  "/Group <</S /Transparency /CS /DeviceGray>> >>\r\nstream\r\n%s\r\nendstream",
                                  static_cast<unsigned long long>(contentLength), x0, y0, x1, y1, shading,
                                  shading, content);
    WriteObject(text.GetText(), -1);
    const int32_t number = nextObjectNumber;
    text.Format(
        "<</Type /ExtGState /ca 1 /CA 1 /BM /Normal /AIS false /SMask <</S /Luminosity /G %d 0 R /BC [1]>> >>",
        group);
    WriteObject(text.GetText(), -1);
    return number;
}

void PdfDocument::AddPatternResource(const char* name, int32_t number)
{
    char entry[kLNameSize];
    LFormatString(entry, int(kLNameSize), "%s %d 0 R", name, number);
    AddEntryOnce(pagePatterns, entry);
    if (formOpen)
        AddEntryOnce(formPatternList, entry);
}

void PdfDocument::AddExtGStateResource(const char* name, int32_t number)
{
    char entry[kLNameSize];
    LFormatString(entry, int(kLNameSize), "%s %d 0 R", name, number);
    AddEntryOnce(pageExtGStates, entry);
    if (formOpen)
        AddEntryOnce(formExtGStateList, entry);
}
