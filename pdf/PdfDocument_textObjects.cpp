// PdfDocument: text objects, the font dictionaries and resource names they
// refer to, the underline, and the small text helpers.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/LFormatString.h"
#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDecimal.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfInteger.h"
#include "pdf/PdfStandardFonts.h"
#include "pdf/WinAnsiText.h"

namespace {

// Adds {name, number} at the front; without memory the font is simply
// looked up (and its dictionary written) again at its next use.
void AddResourceName(LList<PdfResourceName>& list, const char* name, int32_t number)
{
    PdfResourceName* item = new (std::nothrow) PdfResourceName;
    if (!item)
        return;
    LCopyName(item->name, name);
    item->objectNumber = number;
    list.PushFront(item);
}

bool IsAsciiLetterOrDigit(char c) { return PdfDocument::IsAsciiLetter(c) || PdfDocument::IsAsciiDigit(c); }

// Appends texts[0], values[0], texts[1], ..., values[count - 1],
// texts[count], each value as "%f" writes it, without the formatting
// engine: a page holds thousands of text objects. False, with content
// untouched, when a value needs the engine or the line would not fit.
bool AppendWithDecimals(LStringA& content, const char* const* texts, const double* values, int count)
{
    char line[2 * kLNameSize];
    size_t length = 0;
    for (int i = 0;; ++i) {
        const size_t textLength = strlen(texts[i]);
        if (length + textLength + kPdfDecimalBytes + 1 > sizeof line)
            return false;
        memcpy(line + length, texts[i], textLength);
        length += textLength;
        if (i == count)
            break;
        const size_t written = FormatPdfDecimal(values[i], line + length);
        if (!written)
            return false;
        length += written;
    }
    line[length] = 0;
    PdfAppendGrowing(content, line);
    return true;
}

// "%s %d 0 R" of a resource name and an object number into out (kLNameSize).
void JoinResourceEntry(char* out, const char* resourceName, int32_t number)
{
    char digits[kPdfIntegerBytes + 1];
    const size_t nameLength = strlen(resourceName);
    const size_t digitCount = FormatPdfInteger(number, digits);
    if (nameLength + digitCount + 6 > kLNameSize) {
        LFormatString(out, static_cast<int>(kLNameSize), "%s %d 0 R", resourceName, number);
        return;
    }
    memcpy(out, resourceName, nameLength);
    out[nameLength] = ' ';
    memcpy(out + nameLength + 1, digits, digitCount);
    memcpy(out + nameLength + 1 + digitCount, " 0 R", 5);
}

}  // namespace

int32_t PdfDocument::GetFontObjectNumber(const char* name, bool embedded)
{
    LList<PdfResourceName>& list = embedded ? embeddedFontList : standardFontList;
    if (int32_t* found = FindObjectNumber(list, name))
        return *found;
    int32_t number;
    if (embedded) {
        // The font itself is written under this number when the document
        // is finished, with the glyphs its text used.
        number = ReserveObjectNumber();
    } else {
        int32_t index = ::GetStandardFontIndex(name);
        const char* format = "<</Type /Font /BaseFont /%s /Subtype /TrueType /Encoding /WinAnsiEncoding>>";
        if (index == kStandardSymbolIndex || index == kStandardZapfDingbatsIndex)
            format = "<</Type /Font /BaseFont /%s /Subtype /Type1>>";  // their own encoding
        else if (IsStandardFontIndex(index))
            format = "<</Type /Font /BaseFont /%s /Subtype /Type1 /Encoding /WinAnsiEncoding>>";
        char body[kLNameSize];
        LFormatString(body, sizeof body, format, name);
        number = nextObjectNumber;
        WriteObject(body, -1);
    }
    AddResourceName(list, name, number);
    return number;
}

bool PdfDocument::WriteTextObject(const char* name, const WCHAR* text, double* penX, double y,
                                  const LMatrix4* rotation, bool embedded, bool missing)
{
    if (!pageOpen || !text || !text[0] || !name || !penX)
        return false;
    // An embedded piece needs its font in the cache; without one the text
    // is written as a font that is not embedded, and no number is reserved
    // that nothing would fill.
    TTFont* font = embedded && trueTypeSelected ? FindCachedFont(name) : nullptr;
    if (embedded && !font)
        embedded = false;
    missing = missing && font;
    // A font without embedding is written as the standard font of the
    // selection, so no dictionary ever names a TrueType font the file does
    // not carry.
    if (!embedded && !IsStandardFontIndex(::GetStandardFontIndex(name)))
        name = GetUnembeddedFontName();

    // The missing glyphs are shown in the font's second font.
    char missingKey[kLNameSize];
    const char* resourceFont = name;
    if (missing) {
        MakeMissingFontKey(missingKey, name);
        resourceFont = missingKey;
    }
    int32_t number = GetFontObjectNumber(resourceFont, embedded);
    char resourceName[kLNameSize];
    MakeFontResourceName(resourceName, resourceFont, embedded);
    char entry[kLNameSize];
    JoinResourceEntry(entry, resourceName, number);
    AddFontResource(entry);
    usesText = true;

    LStringA content;
    // Room for a whole object of a short run, so that the appends below do
    // not each grow the text.
    content.Reserve(256);
    if (!fillColourWritten) {
        static const char* const kColour[] = {"", " ", " ", " rg\r\n"};
        if (!AppendWithDecimals(content, kColour, fillColour, 3))
            content.AppendFormat("%f %f %f rg\r\n", fillColour[0], fillColour[1], fillColour[2]);
        fillColourWritten = true;
    }
    double width = GetRunWidth(text);
    if (underline)
        WriteUnderline(content, *penX, y, width, rotation);
    // A style the font file does not have is drawn: bold as an outline
    // stroked in the fill colour, italic as an 18.88 degree skew.
    bool simulateBold = font && !font->IsBoldDesign() && strstr(name, ",Bold");
    bool simulateItalic =
        font && !font->IsItalicDesign() && (strstr(name, ",BoldItalic") || strstr(name, ",Italic"));
    if (simulateBold)
        content.Append("q\r\n");
    char fontLine[kLNameSize + 8] = "BT\r\n";
    const size_t nameLength = strlen(resourceName);
    memcpy(fontLine + 4, resourceName, nameLength);
    memcpy(fontLine + 4 + nameLength, " ", 2);
    const char* const fontTexts[] = {fontLine, " Tf ", " Tz ", " Tw\r\n"};
    const double fontValues[] = {static_cast<double>(fontSize), horizontalScale * 100, wordSpacing};
    if (!AppendWithDecimals(content, fontTexts, fontValues, 3))
        content.AppendFormat("BT\r\n%s %f Tf %f Tz %f Tw\r\n", resourceName, static_cast<double>(fontSize),
                             horizontalScale * 100, wordSpacing);
    if (rotation || simulateItalic) {
        LMatrix4 matrix;
        matrix.Set(3, 0, *penX);
        matrix.Set(3, 1, y);
        if (rotation) {
            LMatrix4 rotated;
            matrix.Multiply(rotated, *rotation);
            matrix = rotated;
        }
        if (simulateItalic) {
            LMatrix4 skew;
            skew.Set(1, 0, std::tan(18.88 * 0.01745329251));
            LMatrix4 skewed;
            skew.Multiply(skewed, matrix);
            matrix = skewed;
        }
        WriteTextMatrix(content, matrix);
    } else {
        static const char* const kPosition[] = {"", " ", " Td\r\n"};
        const double position[] = {*penX, y};
        if (!AppendWithDecimals(content, kPosition, position, 2))
            content.AppendFormat("%f %f Td\r\n", *penX, y);
    }
    if (!font) {
        WinAnsiText bytes(winAnsiMap.GetData(), text);
        content.Append("(");
        AppendPdfStringEscaped(content, bytes.GetBytes());
        content.Append(") Tj\r\nET\r\n");
    } else {
        if (simulateBold) {
            content.AppendFormat("2 Tr %f w %f %f %f RG\r\n", fontSize / 50.0, fillColour[0], fillColour[1],
                                 fillColour[2]);
        } else {
            content.Append("0 Tr\r\n");
        }
        if (missing)
            AppendMissingText(content, *font, text);
        else
            AppendGlyphText(content, *font, text);
        content.Append(" Tj\r\nET\r\n");
    }
    if (simulateBold)
        content.Append("Q\r\n");

    *penX += width;
    WriteUnrepeatedContent(content.GetText(), compress);
    return true;
}

void PdfDocument::AppendGlyphText(LStringA& content, TTFont& font, const WCHAR* text)
{
    LArray<unsigned short> glyphs;
    textHelper.GetGlyphIndices(text, glyphs);
    // Four hexadecimal digits a glyph, appended a chunk at a time.
    char chunk[260];
    uint64_t used = 0;
    chunk[used++] = '<';
    uint64_t count = glyphs.GetCount();
    for (uint64_t i = 0; text[i]; ++i) {
        // Units past the indices GDI gave have no glyph. A character the
        // font lacks in a block it claims is shown as the font's missing
        // glyph, as GDI draws it, and keeps its ToUnicode entry; those of
        // other blocks never reach here (outlines). Half of a surrogate
        // pair has no entry of its own and is left out.
        if (i >= count)
            continue;
        unsigned short glyph = *glyphs.GetAt(i);
        if (glyph == 0xFFFF && (text[i] & 0xF800) == 0xD800)
            continue;
        if (glyph == 0xFFFF)
            glyph = 0;
        font.MarkGlyphUsed(glyph, text[i]);
        static const char kHex[] = "0123456789abcdef";
        chunk[used++] = kHex[(glyph >> 12) & 15];
        chunk[used++] = kHex[(glyph >> 8) & 15];
        chunk[used++] = kHex[(glyph >> 4) & 15];
        chunk[used++] = kHex[glyph & 15];
        if (used >= sizeof chunk - 6) {
            chunk[used] = 0;
            content.Append(chunk);
            used = 0;
        }
    }
    chunk[used++] = '>';
    chunk[used] = 0;
    content.Append(chunk);
}

void PdfDocument::AppendMissingText(LStringA& content, TTFont& font, const WCHAR* text)
{
    static const char kHex[] = "0123456789abcdef";
    content.Append("<");
    char code[5] = {};
    for (uint64_t i = 0; text[i]; ++i) {
        char32_t ch = text[i];
        // A pair is one character, one code as wide as its two glyphs: a
        // code of its own for the second would read back as a space.
        if ((ch & 0xFC00) == 0xD800 && (text[i + 1] & 0xFC00) == 0xDC00) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if ((ch & 0xF800) == 0xD800) {
            ch = 0xFFFD;
        }
        const uint32_t c = font.MarkMissingCharacter(ch);
        if (c == TTFont::kNoMissingCode)
            continue;
        code[0] = kHex[(c >> 12) & 15];
        code[1] = kHex[(c >> 8) & 15];
        code[2] = kHex[(c >> 4) & 15];
        code[3] = kHex[c & 15];
        content.Append(code);
    }
    content.Append(">");
}

void PdfDocument::MakeMissingFontKey(char out[kLNameSize], const char* key)
{
    LFormatString(out, static_cast<int>(kLNameSize), "%s,Missing", key ? key : "");
}

void PdfDocument::WriteUnderline(LStringA& content, double x, double y, double width, const LMatrix4* rotation)
{
    content.Append("q\r\n");
    if (rotation)
        AppendTransformMatrix(content, *rotation);
    double thickness = 0;
    double position = GetUnderlineMetrics(&thickness);
    double lineY = y + position;
    content.AppendFormat("%f w\r\n", thickness);
    content.AppendFormat("%f %f m\r\n", x, lineY);
    content.AppendFormat("%f %f l\r\n", x + width, lineY);
    content.AppendFormat("%f %f %f RG\r\n", fillColour[0], fillColour[1], fillColour[2]);
    content.Append("S\r\nQ\r\n");
}

void PdfDocument::MakeFontResourceName(char* out, const char* name, bool embedded)
{
    const char* prefix = embedded ? "/FNT_EMD_" : "/FNT_";
    uint64_t length = LCopyName(out, prefix);
    if (!name)
        return;
    if (LStrLenA(name) >= kLNameSize - length)
        return;
    for (; *name; ++name)
        out[length++] = IsAsciiLetterOrDigit(*name) ? *name : '_';
    out[length] = 0;
}

void PdfDocument::AppendPdfStringEscaped(LStringA& out, const char* bytes)
{
    if (!bytes)
        return;
    // Appended a chunk at a time: the string grows to exactly what it holds.
    char chunk[258];
    uint64_t used = 0;
    for (; *bytes; ++bytes) {
        if (*bytes == '(' || *bytes == ')' || *bytes == '\\')
            chunk[used++] = '\\';
        chunk[used++] = *bytes;
        if (used >= sizeof chunk - 2) {
            chunk[used] = 0;
            out.Append(chunk);
            used = 0;
        }
    }
    chunk[used] = 0;
    out.Append(chunk);
}

void PdfDocument::MakeSubsetTag(char* out)
{
    uint64_t n = subsetTagCounter;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('A' + n % 26);
        n /= 26;
    }
    out[6] = 0;
    ++subsetTagCounter;
}
