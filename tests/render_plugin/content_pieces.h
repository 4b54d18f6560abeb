#pragma once
// The content pieces of a PDF page as real readers see them: qpdf lists the
// page's /Contents and decodes each stream; a piece's kind is told by its
// operators.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/pdf/pdf_support.h"

namespace vtest {

// The content streams of page 1, in /Contents order, as qpdf decodes them.
inline std::vector<std::string> ContentPieces(const std::string& hostPath)
{
    std::vector<std::string> pieces;
    pdftest::ToolRun pages = pdftest::RunCommand("qpdf --show-pages '" + hostPath + "'");
    EXPECT_EQ(pages.exitCode, 0) << pages.err;
    std::istringstream lines(pages.out);
    std::string line;
    bool inContent = false;
    while (std::getline(lines, line)) {
        if (line.find("content:") != std::string::npos) {
            inContent = true;
            continue;
        }
        if (!inContent)
            continue;
        std::istringstream words(line);
        int number = 0;
        if (!(words >> number))
            break;
        pdftest::ToolRun data = pdftest::RunCommand("qpdf --show-object=" + std::to_string(number) +
                                                    " --filtered-stream-data '" + hostPath + "'");
        EXPECT_EQ(data.exitCode, 0) << data.err;
        pieces.push_back(data.out);
    }
    return pieces;
}

// A piece's kind by its operators: "q", "Q", "clip", "fill", "stroke",
// "image" (an XObject drawn), or
// "?" for anything else.
inline std::string KindOf(const std::string& piece)
{
    std::istringstream words(piece);
    std::string word;
    bool clips = false, fills = false, strokes = false, draws = false;
    size_t count = 0;
    while (words >> word) {
        ++count;
        clips |= word == "W" || word == "W*";
        fills |= word == "f" || word == "f*";
        strokes |= word == "S";
        draws |= word == "Do";
    }
    if (draws && !clips && !fills && !strokes)
        return "image";
    if (count == 1 && (piece == "q\r\n" || piece == "Q\r\n"))
        return piece.substr(0, 1);
    if (clips && !fills && !strokes)
        return "clip";
    if (fills && !clips && !strokes)
        return "fill";
    if (strokes && !clips && !fills)
        return "stroke";
    return "?";
}

}  // namespace vtest
