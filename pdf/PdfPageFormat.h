#pragma once
// Page format codes: the code a document is created with names a resolution
// (the document's dpi, user units per inch) and a paper of the paper-size
// table (LPaperSizeTable.h) in portrait or landscape. These functions turn a
// code into the page size in user units.
//
//   code  dpi  paper            code  dpi  paper
//   0     72   A4               8     72   manual size (22)
//   1     72   Letter           9     96   A4
//   2     72   Legal            10    96   Letter
//   3     150  Letter           11    96   Legal
//   4     150  Letter landscape 12    72   A4 landscape
//   5     600  Letter           13    72   Letter landscape
//   6     600  Letter landscape 14    72   Legal landscape
//   7     72   B6               15    72   A7
#include <cstdint>

// The highest code; codes run from 0.
constexpr int32_t kPdfLastPageFormat = 15;

// width, height (user units) and dpi of the code: the paper's millimetres
// (exchanged for landscape) through MillimetresToUnits at the code's dpi.
// False, with all three 0, for a code outside 0..15.
bool GetPageFormat(int32_t code, int32_t* width, int32_t* height, int32_t* dpi);

// The code's paper size in millimetres, exchanged for landscape. False, with
// both 0, for a code outside 0..15.
bool GetPageFormatPaperSize(int32_t code, double* widthMm, double* heightMm);

// mm / 25.4 * dpi, rounded half away from zero; 0 when dpi is 0 or the
// result is not above 0.
uint64_t MillimetresToUnits(int64_t dpi, double mm);
