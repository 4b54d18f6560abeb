#pragma once
// Helpers of the text tests that print through vellum-print: a job's text
// operations written as JSON, and what pdftotext and pdffonts read back
// from the PDF.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pdf/pdf_support.h"

namespace texttest {

// A JSON string literal of UTF-8 text.
inline std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

struct TextOp {
    std::string text;  // UTF-8
    double x = 72, y = 72;
    std::string face = "Arial";
    double size = 12;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int escapement = 0;
    std::string colour = "#000000";
    std::string extra;  // further fields, with their leading comma
};

inline std::string ToJson(const TextOp& op)
{
    std::ostringstream json;
    json << "{\"op\": \"text\", \"text\": " << Quoted(op.text) << ", \"x\": " << op.x << ", \"y\": " << op.y
         << ", \"font\": {\"face\": " << Quoted(op.face) << ", \"size\": " << op.size << ", \"weight\": " << op.weight
         << ", \"italic\": " << (op.italic ? "true" : "false") << ", \"underline\": "
         << (op.underline ? "true" : "false") << ", \"escapement\": " << op.escapement
         << "}, \"colour\": " << Quoted(op.colour) << op.extra << "}";
    return json.str();
}

// A job of A4 pages, each a list of drawing operations (JSON objects),
// under the document name.
inline std::string Job(const std::string& document, const std::vector<std::vector<std::string>>& pages)
{
    std::string json = "{\"document\": " + Quoted(document) + ", \"pages\": [";
    for (size_t p = 0; p < pages.size(); ++p) {
        json += p ? ", " : "";
        json += "{\"paper\": \"a4\", \"drawing\": [";
        for (size_t i = 0; i < pages[p].size(); ++i)
            json += (i ? ", " : "") + pages[p][i];
        json += "]}";
    }
    return json + "]}";
}

// pdftotext's lines of the pages first to last (all when 0), empty lines
// and form feeds left out. raw: in the order of the content streams.
inline std::vector<std::string> TextLines(const std::string& pdf, bool raw = false, int first = 0, int last = 0)
{
    std::string range;
    if (first)
        range = " -f " + std::to_string(first) + " -l " + std::to_string(last);
    pdftest::ToolRun text =
        pdftest::RunCommand(std::string("pdftotext ") + (raw ? "-raw " : "") + "-enc UTF-8" + range + " '" + pdf + "' -");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    std::vector<std::string> lines;
    std::istringstream in(text.out);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.front() == '\f'))
            line.erase(0, 1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The text without its white space.
inline std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f')
            out += c;
    }
    return out;
}

struct Word {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// pdftotext -bbox's words of the first page, in its reading order.
inline std::vector<Word> WordBoxes(const std::string& pdf, int page = 1)
{
    pdftest::ToolRun boxes = pdftest::RunCommand("pdftotext -bbox -enc UTF-8 -f " + std::to_string(page) + " -l " +
                                                 std::to_string(page) + " '" + pdf + "' -");
    EXPECT_EQ(boxes.exitCode, 0) << boxes.err;
    std::vector<Word> words;
    std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (std::sregex_iterator it(boxes.out.begin(), boxes.out.end(), word), end; it != end; ++it) {
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4])});
    }
    return words;
}

struct FontRow {
    std::string name, type, encoding, embedded, subset, unicode;
};

// pdffonts' rows.
inline std::vector<FontRow> Fonts(const std::string& pdf)
{
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + pdf + "'");
    EXPECT_EQ(fonts.exitCode, 0) << fonts.err;
    std::vector<FontRow> rows;
    std::istringstream in(fonts.out);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    // name, type (one or two words), encoding, emb, sub, uni, object, generation
    std::regex row("^(\\S+) +(Type 1|TrueType|CID TrueType|Type 3|Type 1C|CID Type 0C) +(\\S+) +(yes|no) +(yes|no) "
                   "+(yes|no) +[0-9]+ +[0-9]+");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            rows.push_back({m[1], m[2], m[3], m[4], m[5], m[6]});
        else
            ADD_FAILURE() << "pdffonts row not understood: " << line;
    }
    return rows;
}

}  // namespace texttest
