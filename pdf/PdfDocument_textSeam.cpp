// Temporary stand-ins for the run writer; branch text-pdf deletes this file when it merges its own definitions.
//
// Until then every run is written in the standard Courier font: 600
// thousandths of the em per character, ascent = the font size, descent 0,
// each run a content piece "BT /FNT_Courier size Tf ... Td (text) Tj ET",
// characters outside ASCII as "?".
#include <cstring>

#include "foundation/LFormatString.h"
#include "foundation/LListIterator.h"
#include "foundation/LNumeric.h"
#include "pdf/PdfDocument.h"

namespace {

constexpr const char* kSeamFontPrefix = "/FNT_Courier ";

}  // namespace

double PdfDocument::GetRunWidth(const WCHAR* text)
{
    uint64_t count = text ? LStrLenW(text) : 0;
    return static_cast<double>(count) * 600.0 / 1000.0 * fontSize;
}

float PdfDocument::GetLineHeight() { return fontSize; }

float PdfDocument::GetLineAdvanceGap() { return static_cast<float>(lineSpacing * dpi); }

void PdfDocument::DrawTextAtInt(const WCHAR* text, int32_t x, int32_t y, float angle)
{
    (void)angle;
    DrawTextAt(text, x, y, nullptr);
}

void PdfDocument::DrawTextAt(const WCHAR* text, double x, double y, const TextBoxOptions* options)
{
    (void)options;
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    if (!text || !*text || !pageOpen)
        return;
    FlipYToPage(y);
    // One Courier dictionary per page is enough for a stand-in.
    char entry[kLNameSize] = {};
    LListIterator<PdfResourceEntry> cursor;
    for (cursor.Assign(pageFonts); cursor.IsValid(); cursor.Next()) {
        if (std::strncmp(cursor.Get()->text, kSeamFontPrefix, std::strlen(kSeamFontPrefix)) == 0)
            LCopyName(entry, cursor.Get()->text);
    }
    if (!entry[0]) {
        int32_t number = GetNextObjectNumber();
        WriteObject("<</Type /Font /BaseFont /Courier /Subtype /Type1 /Encoding /WinAnsiEncoding>>", -1);
        LFormatString(entry, sizeof entry, "%s%d 0 R", kSeamFontPrefix, number);
    }
    AddFontResource(entry);
    usesText = true;
    LStringA content;
    if (!fillColourWritten) {
        content.AppendFormat("%f %f %f rg\r\n", fillColour[0], fillColour[1], fillColour[2]);
        fillColourWritten = true;
    }
    content.AppendFormat("BT\r\n/FNT_Courier %f Tf %f Tz %f Tw\r\n%f %f Td\r\n(", fontSize, 100.0, 0.0, x, y);
    char bytes[2] = {0, 0};
    for (const WCHAR* c = text; *c; ++c) {
        bytes[0] = (*c >= 0x20 && *c < 0x7F) ? static_cast<char>(*c) : '?';
        if (bytes[0] == '(' || bytes[0] == ')' || bytes[0] == '\\')
            content.Append("\\");
        content.Append(bytes);
    }
    content.Append(") Tj\r\nET\r\n");
    WriteContent(content.GetText(), compress);
}
