#pragma once
// One-pixel lines as GDI draws cosmetic pens, written into a coverage mask.
//
// A segment from a to b (FIX) is stepped along its major axis (x when
// |dx| >= |dy|): it lights one pixel in every column (row) whose centre line
// x = i (y = j) it crosses from a on, a included and b left out, the one
// nearest the line there (a line halfway between two takes the one further
// down or right). A segment between whole pixels is thus Bresenham's line
// without its last pixel, so the segments of a polyline meet without
// overlap and a closed figure lights every corner once.
//
// Styles: the style array holds dash and gap lengths in style units; every
// pixel of an x-major (y-major) segment advances the style by xStyleStep
// (yStyleStep) / denStyleStep units, so with the steps 1, 1, 3 an entry of 1
// is three pixels long. The first entry is a dash, or a gap with
// LA_STARTGAP; an odd count repeats with dashes and gaps swapped. The
// style goes on from segment to segment and figure to figure, and starts
// anew at a figure that asks for it (PD_RESETSTYLE). LA_ALTERNATE lights
// every other pixel. elStyleState gives where the first figure starts in
// the style: its high word in style units, its low word in
// 1/denStyleStep units. A style of more than 64 entries (GDI makes at most
// 16), or with an entry outside 0 to 65535 units, is drawn solid.
#include <vector>

#include "winplat/ddi.h"

class UnidrvThinLine
{
public:
    // The style steps of the device (GDIINFO); values below 1 count as 1.
    void SetStyleSteps(LONG x, LONG y, LONG den);

    // Starts the lines of one drawing with a pen (null: a solid line).
    void Start(const LINEATTRS* attrs);
    // A figure whose style starts anew.
    void ResetStyle();
    // Draws a segment; only the pixels inside box (mask pixels, right and
    // bottom exclusive) are written, each set to 255. mask points at pixel
    // (0, 0) of the mask, stride bytes a row.
    void Draw(POINTFIX a, POINTFIX b, BYTE* mask, LONG stride, const RECTL& box);

private:
    bool IsOn(LONGLONG position) const;

    LONG stepX_ = 1, stepY_ = 1, den_ = 1;

    enum class Mode { Solid, Styled, Alternate } mode_ = Mode::Solid;
    bool startGap_ = false;
    std::vector<LONGLONG> ends_;  // where each entry of a whole period ends, in 1/den units
    LONGLONG period_ = 0;
    LONGLONG position_ = 0;       // Styled: 1/den units; Alternate: pixels
};
