#pragma once
// The 14 standard PDF fonts, which every reader has and which the writer
// names without embedding anything: their indices and names, the mapping of
// the common Windows faces onto them, their ascent and descent and their
// widths per byte code. Pure functions over constant tables.
//
// Index: -1 is none; 0-3 Helvetica, 4-7 Times, 8-11 Courier (each regular,
// bold, italic, bold italic), 12 Symbol, 13 ZapfDingbats. Metrics are in
// thousandths of the em.
#include <cstdint>

constexpr int32_t kStandardFontCount = 14;
constexpr int32_t kStandardSymbolIndex = 12;
constexpr int32_t kStandardZapfDingbatsIndex = 13;

// Widths per byte code (PdfStandardFontWidths.cpp, generated from the
// standard fonts' metrics): the WinAnsiEncoding code for fonts 0 to 11, the
// font's own encoding for Symbol and ZapfDingbats; 0 where no glyph is
// encoded.
extern const uint16_t kStandardFontWidths[kStandardFontCount][256];

// True for 0..13.
bool IsStandardFontIndex(int32_t index);
// The index of an exact standard name ("Helvetica-Bold", "Times-Roman",
// case counting), else -1 ("Times", "Arial" and "helvetica" are none).
int32_t GetStandardFontIndex(const char* name);
// The name of a standard index; null for any other.
const char* GetStandardFontName(int32_t index);
// out[260] = the standard font that shows a Windows face in a style:
// "Helvetica" and "Arial" the Helvetica family, "Times New Roman" the
// Times family, "Courier" the Courier family, "Symbol" and "ZapfDingbats"
// themselves but only without bold and italic; "" for anything else.
void BuildStandardFontName(char* out, const char* face, bool bold, bool italic);
// Width of the bytes (up to their NUL) in a standard font, with charSpacing
// between bytes and wordSpacing added for each space; 600 per byte for a
// name that is not a standard one; 0 for an empty text.
int32_t GetStandardTextWidth(const char* bytes, const char* fontName, int32_t charSpacing, int32_t wordSpacing);
// The family's ascent (above the baseline, positive) and descent (below,
// negative) of a standard index; 0 for any other index.
int32_t GetStandardFontAscent(int32_t index);
int32_t GetStandardFontDescent(int32_t index);
