#pragma once
// Helpers of the text layout tests: a document whose line spacing a test
// sets, widths counted in characters of the fixed-pitch default font
// (Courier), and the runs a page's content pieces show, read back from
// their "Td" and "Tj" operators.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pdf/PdfWriter.h"
#include "pdf_support.h"

namespace pdftest {

// 595 x 842 points at 72 dpi.
constexpr int32_t kLayoutFormat = 99;
constexpr double kLayoutPageHeight = 842;

class LayoutDocument : public PdfWriter
{
public:
    using PdfWriter::PdfWriter;

    // Extra space between lines, in inches (times the dpi).
    void SetLineSpacing(double inches) { lineSpacing = inches; }
    // The width of count characters of the current (fixed-pitch) font.
    float Chars(double count) { return static_cast<float>(count * GetRunWidth(u"M")); }
    // A width that holds count characters and not one more.
    float Fits(int count) { return Chars(count + 0.5); }
};

// One run as a content piece shows it: its position in PDF space and its
// text (the bytes between the string's parentheses, escapes removed).
struct ShownRun {
    double x = 0;
    double y = 0;
    std::string text;
};

inline std::vector<ShownRun> ShownRuns(const std::string& file)
{
    std::vector<ShownRun> runs;
    static const std::regex kRun(R"(([-0-9.]+) ([-0-9.]+) Td\r\n\(((?:[^\\)]|\\.)*)\) Tj)");
    for (const std::string& piece : PageContentPieces(file)) {
        for (std::sregex_iterator it(piece.begin(), piece.end(), kRun), end; it != end; ++it) {
            ShownRun run;
            run.x = std::stod((*it)[1]);
            run.y = std::stod((*it)[2]);
            std::string raw = (*it)[3];
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size())
                    ++i;
                run.text += raw[i];
            }
            runs.push_back(run);
        }
    }
    return runs;
}

// The characters of s other than spaces, CR and LF.
inline std::string WithoutSpaces(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\r' && c != '\n')
            out += c;
    return out;
}

}  // namespace pdftest
