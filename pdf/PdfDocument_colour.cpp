// PdfDocument: the fill, text and background colours, and the colour
// operators of the painting operations, translucent ones through an
// ExtGState object each.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/LFormatString.h"
#include "pdf/PdfDecimal.h"
#include "pdf/PdfDocument.h"

namespace {

double ToChannel(BYTE value) { return value / 255.0; }

// "r g b op" into text (kLNameSize) with the digits "%f" writes; false when
// a value needs the engine.
bool JoinChannels(char* text, double red, double green, double blue, const char* colourOperator)
{
    const double channels[] = {red, green, blue};
    char digits[3 * (kPdfDecimalBytes + 1) + 4];
    size_t length = 0;
    for (double channel : channels) {
        size_t written = FormatPdfDecimal(channel, digits + length);
        if (!written)
            return false;
        length += written;
        digits[length++] = ' ';
    }
    while (*colourOperator)
        digits[length++] = *colourOperator++;
    digits[length] = 0;
    memcpy(text, digits, length + 1);
    return true;
}

}  // namespace

void PdfDocument::SetColour(const Colour& colour)
{
    FlushPathIfOpen();
    SetTextColour(colour);
    SetFillColour(ToChannel(colour.GetRed()), ToChannel(colour.GetGreen()), ToChannel(colour.GetBlue()));
}

void PdfDocument::SetFillColour(double red, double green, double blue)
{
    double channels[3] = {red, green, blue};
    bool same = true;
    for (int i = 0; i < 3; ++i)
        same = same && std::fabs(channels[i] - fillColour[i]) <= DBL_MIN;
    if (same)
        return;
    for (int i = 0; i < 3; ++i)
        fillColour[i] = channels[i];
    textHelper.SetTextColour(red, green, blue);
    fillColourWritten = false;
}

void PdfDocument::SetTextColour(const Colour& colour)
{
    FlushPathIfOpen();
    textHelper.SetTextColour(ToChannel(colour.GetRed()), ToChannel(colour.GetGreen()), ToChannel(colour.GetBlue()));
}

void PdfDocument::SetBackgroundColour(double red, double green, double blue)
{
    textHelper.SetBackgroundColour(red, green, blue);
}

void PdfDocument::MakeColourOperator(const AlphaColour& colour, char* text, bool stroke)
{
    FlushPathIfOpen();
    double red = ToChannel(colour.GetColour().GetRed());
    double green = ToChannel(colour.GetColour().GetGreen());
    double blue = ToChannel(colour.GetColour().GetBlue());
    const char* colourOperator = stroke ? "RG" : "rg";
    if (colour.GetAlpha() == AlphaColour::kOpaque) {
        if (!JoinChannels(text, red, green, blue, colourOperator))
            LFormatString(text, kLNameSize, "%f %f %f %s", red, green, blue, colourOperator);
        return;
    }
    // Each translucent colour gets an ExtGState of its own, named after its
    // object number.
    int32_t number = nextObjectNumber;
    char body[kLNameSize];
    LFormatString(body, sizeof body, "<</Type /ExtGState /%s %f>> ", stroke ? "CA" : "ca",
                  ToChannel(colour.GetAlpha()));
    WriteObject(body, -1);
    PdfResourceEntry* entry = new (std::nothrow) PdfResourceEntry;
    if (entry) {
        LFormatString(entry->text, sizeof entry->text, "/A%d %d 0 R ", number, number);
        pageExtGStates.PushFront(entry);
        // A form's content names it too: the form's resources need it.
        if (formOpen)
            AddEntryOnce(formExtGStateList, entry->text);
    }
    LFormatString(text, kLNameSize, "%f %f %f %s /A%d gs", red, green, blue, colourOperator, number);
}

void PdfDocument::MakeOptionalColourOperator(const OptionalColour& colour, char* text, bool stroke)
{
    text[0] = 0;
    if (colour.IsSet() == 1)
        MakeColourOperator(colour.GetColour(), text, stroke);
}
