// Fuzz target: the text layout of the PDF writer over any text a print job
// can hand it. The first bytes choose the widths, indent, height and flags;
// the rest is UTF-16 text. Every layout must end, and read nothing past its
// text: line breaking, flowing, boxes and line-by-line drawing.
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/LString.h"
#include "pdf/PdfWriter.h"

namespace {

constexpr size_t kParameterBytes = 8;
// Keeps each run short: the breaker measures O(n log n) prefixes per line.
constexpr size_t kMaxCharacters = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParameterBytes)
        return 0;
    int32_t width = data[0] | (data[1] & 0x03) << 8;  // 0 to 1023 points
    int32_t indent = static_cast<int8_t>(data[2]) * 4;
    int32_t maxHeight = (data[3] | data[4] << 8) & 0x3FFF;
    uint8_t flags = data[5];
    int32_t x = data[6];
    int32_t y = data[7];
    std::vector<WCHAR> text;
    for (size_t i = kParameterBytes; i + 1 < size && text.size() < kMaxCharacters; i += 2)
        text.push_back(static_cast<WCHAR>(data[i] | data[i + 1] << 8));
    text.push_back(0);
    const WCHAR* t = text.data();

    PdfWriter document(u"Z:\\tmp\\vellum-fuzz-text-layout.pdf", 99);
    document.BeginPage();
    LString line;
    document.TakeLine(t, line, static_cast<float>(width), (flags & 1) != 0);
    document.MeasureWrappedHeight(t, static_cast<float>(width), (flags & 2) != 0, static_cast<float>(indent),
                                  (flags & 1) != 0);
    float lastWidth = 0;
    float lastTop = 0;
    document.MeasureTextFlow(t, static_cast<float>(width), &lastWidth, &lastTop, static_cast<float>(indent),
                             (flags & 1) != 0);
    document.DrawTextLines(t, x, y, (flags & 4) ? 0.5f : 0.0f);
    document.DrawTextFlow(t, x, y, width, maxHeight, indent, (flags & 8) != 0);
    document.DrawTextBoxCentred(t, x, y, width, maxHeight);
    document.DrawTextBoxRight(t, x, y, width, maxHeight);
    TextBoxOptions options;
    options.horizontalAlign = flags >> 4 & 3;
    options.verticalAlign = flags >> 6 & 3;
    document.DrawTextBox(t, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(maxHeight), &options);
    document.DrawFirstLine(t, x, y, width);
    document.EndPage();
    return 0;
}
