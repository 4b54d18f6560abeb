// The standard fonts' names, face mapping, metrics and text widths.
#include "pdf/PdfStandardFonts.h"

#include "foundation/LStrFunctions.h"

namespace {

const char* const kNames[kStandardFontCount] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman",
    "Times-Bold",  "Times-Italic",   "Times-BoldItalic",  "Courier",               "Courier-Bold",
    "Courier-Oblique", "Courier-BoldOblique", "Symbol", "ZapfDingbats",
};

// Ascent and descent per family: Helvetica, Times, Courier, Symbol,
// ZapfDingbats.
const int32_t kAscent[5] = {718, 683, 629, 1010, 820};
const int32_t kDescent[5] = {-207, -217, -157, -293, -143};

// Indices 0-11 are four per family, so index / 4 gives families 0-2; Symbol (12) and ZapfDingbats
// (13) become families 3 and 4 by subtracting 9.
int32_t FamilyOf(int32_t index) { return index < 12 ? index / 4 : index - 9; }

// The rest of name after prefix, or null when name does not begin with it.
const char* AfterPrefix(const char* name, const char* prefix)
{
    // A name shorter than prefix fails on its NUL, which differs from the prefix's character at
    // that place.
    for (; *prefix; ++prefix, ++name) {
        if (*name != *prefix)
            return nullptr;
    }
    return name;
}

// The index of rest among the four style suffixes of a family, or -1.
int32_t MatchStyle(const char* rest, const char* const (&suffixes)[4], int32_t first)
{
    for (int32_t i = 0; i < 4; ++i) {
        if (LStrEqualA(rest, suffixes[i]))
            return first + i;
    }
    return -1;
}

// The family member for a style: regular, bold, italic, bold italic.
int32_t StyleOffset(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

}  // namespace

bool IsStandardFontIndex(int32_t index) { return index >= 0 && index < kStandardFontCount; }

int32_t GetStandardFontIndex(const char* name)
{
    static const char* const kSans[4] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    static const char* const kSerif[4] = {"-Roman", "-Bold", "-Italic", "-BoldItalic"};
    if (!name)
        return -1;
    // A Helvetica prefix with an unknown rest gives -1 at once, without trying the other families.
    if (const char* rest = AfterPrefix(name, "Helvetica"))
        return MatchStyle(rest, kSans, 0);
    if (const char* rest = AfterPrefix(name, "Times"))
        return MatchStyle(rest, kSerif, 4);
    // Symbol and ZapfDingbats have no styled members, so only the exact names match.
    if (LStrEqualA(name, "ZapfDingbats"))
        return kStandardZapfDingbatsIndex;
    if (LStrEqualA(name, "Symbol"))
        return kStandardSymbolIndex;
    // Courier shares Helvetica's suffixes. Example: "Courier-Oblique" leaves "-Oblique", the third
    // suffix, giving 8 + 2 = 10.
    if (const char* rest = AfterPrefix(name, "Courier"))
        return MatchStyle(rest, kSans, 8);
    return -1;
}

const char* GetStandardFontName(int32_t index) { return IsStandardFontIndex(index) ? kNames[index] : nullptr; }

void BuildStandardFontName(char* out, const char* face, bool bold, bool italic)
{
    out[0] = 0;
    if (!face)
        return;
    int32_t family = -1;
    if (LStrEqualA(face, "Helvetica") || LStrEqualA(face, "Arial"))
        family = 0;
    else if (LStrEqualA(face, "Times New Roman"))
        family = 4;
    else if (LStrEqualA(face, "Symbol") || LStrEqualA(face, "ZapfDingbats")) {
        // Neither font has bold or italic members, so a styled request leaves out empty.
        if (!bold && !italic)
            LCopyName(out, face);
        return;
    } else if (LStrEqualA(face, "Courier"))
        family = 8;
    // Example: "Times New Roman" bold italic gives 4 + 1 + 2 = 7, "Times-BoldItalic".
    if (family >= 0)
        LCopyName(out, kNames[family + StyleOffset(bold, italic)]);
}

int32_t GetStandardTextWidth(const char* bytes, const char* fontName, int32_t charSpacing, int32_t wordSpacing)
{
    if (!bytes || !bytes[0])
        return 0;
    int32_t index = GetStandardFontIndex(fontName);
    if (!IsStandardFontIndex(index))
        return static_cast<int32_t>(600 * LStrLenA(bytes));
    const uint16_t* widths = kStandardFontWidths[index];
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    // Character spacing goes only between bytes, so n bytes get n - 1 of it, while word spacing
    // counts every space, the first byte's too. Example: "a b" gives w(a) + cs + ws + w(space) +
    // cs + w(b).
    int32_t width = widths[b[0]] + (b[0] == ' ' ? wordSpacing : 0);
    for (++b; *b; ++b)
        width += charSpacing + (*b == ' ' ? wordSpacing : 0) + widths[*b];
    return width;
}

// Metrics are kept per family, so every style of a family shares them.
int32_t GetStandardFontAscent(int32_t index) { return IsStandardFontIndex(index) ? kAscent[FamilyOf(index)] : 0; }

int32_t GetStandardFontDescent(int32_t index)
{
    return IsStandardFontIndex(index) ? kDescent[FamilyOf(index)] : 0;
}
