#pragma once
// A format code the page table does not know: the writer makes its pages
// A4, 595 x 842 points at 72 dpi, so a y of 10 from the top is 832 from the
// bottom.
#include <cstdint>
#include <string>

namespace pdftest {

inline constexpr int32_t kA4Points = 99;

// The rectangle (10, 10, 20, 20) on such a page as path operators.
inline const std::string kSquare =
    "10.000000 832.000000 m 30.000000 832.000000 l 30.000000 812.000000 l 10.000000 812.000000 l h\r\n";

}  // namespace pdftest
