#pragma once
// Small text helpers of the document's text layout: copying a prefix into a
// line, trimming, and walking a text's CR/LF lines.
#include <cstdint>

#include "foundation/LString.h"
#include "winplat/types.h"

namespace pdftext {

inline bool IsLineBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

// line = the first count characters of text; false (line empty) when the
// copy finds no memory.
bool AssignPrefix(LString& line, const WCHAR* text, uint64_t count);

// The line without the break character that ends it (the line breaker
// keeps it in its line): a break is no character to show or to measure.
void DropLineBreak(LString& line);

// Walks the CR/LF lines of a text: each Next gives the following line in
// Line() until the text ends (a text ending in a break has no empty last
// line). A line whose copy finds no memory reads as "".
class LineWalker
{
public:
    explicit LineWalker(const WCHAR* text) : rest(text ? text : u"") {}
    bool Next();
    const WCHAR* Line() const { return line.GetText(); }

private:
    const WCHAR* rest;
    LString line;
};

}  // namespace pdftext
