/*
 * Maps a page format code to the paper's millimetres and to a page size in user units. kFormats is
 * indexed by code, FindFormat bounds the code, and GetPageFormat builds on GetPageFormatPaperSize.
 */
#include "pdf/PdfPageFormat.h"

#include "foundation/LNumeric.h"
#include "foundation/LPaperSizeTable.h"

namespace {

struct PageFormat {
    int32_t dpi;
    int32_t paperId;
    bool landscape;
};

constexpr int32_t kA4 = 5;
constexpr int32_t kA7 = 8;
constexpr int32_t kB6 = 15;
constexpr int32_t kLetter = 18;
constexpr int32_t kLegal = 19;
constexpr int32_t kManual = LPaperSizeTable::kManualId;

// One entry per code, in code order; a table with more entries than codes fails to compile.
constexpr PageFormat kFormats[kPdfLastPageFormat + 1] = {
    {72, kA4, false},      {72, kLetter, false},  {72, kLegal, false},  {150, kLetter, false},
    {150, kLetter, true},  {600, kLetter, false}, {600, kLetter, true}, {72, kB6, false},
    {72, kManual, false},  {96, kA4, false},      {96, kLetter, false}, {96, kLegal, false},
    {72, kA4, true},       {72, kLetter, true},   {72, kLegal, true},   {72, kA7, false},
};

const PageFormat* FindFormat(int32_t code)
{
    if (code < 0 || code > kPdfLastPageFormat)
        return nullptr;
    return &kFormats[code];
}

}  // namespace

bool GetPageFormatPaperSize(int32_t code, double* widthMm, double* heightMm)
{
    *widthMm = 0;
    *heightMm = 0;
    const PageFormat* format = FindFormat(code);
    if (!format)
        return false;
    LPaperSizeTable::GetSizeMm(format->paperId, *widthMm, *heightMm);
    if (format->landscape)
        LSwap(*widthMm, *heightMm);
    return true;
}

bool GetPageFormat(int32_t code, int32_t* width, int32_t* height, int32_t* dpi)
{
    *width = 0;
    *height = 0;
    *dpi = 0;
    double widthMm = 0;
    double heightMm = 0;
    if (!GetPageFormatPaperSize(code, &widthMm, &heightMm))
        return false;
    *dpi = kFormats[code].dpi;
    *width = static_cast<int32_t>(MillimetresToUnits(*dpi, widthMm));
    *height = static_cast<int32_t>(MillimetresToUnits(*dpi, heightMm));
    return true;
}

uint64_t MillimetresToUnits(int64_t dpi, double mm)
{
    if (dpi == 0)
        return 0;
    // Example: 210 mm at 72 dpi gives 210 / 25.4 × 72 = 595.28, which rounds to 595.
    double units = mm / 25.4 * static_cast<double>(dpi);
    // Also refuses a value that is not a number; above 2^64 saturates.
    if (!(units > 0))
        return 0;
    if (units >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(LRoundDouble(units));
}
