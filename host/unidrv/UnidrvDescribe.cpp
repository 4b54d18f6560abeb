/*
 * Builds the short log texts: printf-style formatting into a fixed buffer, and one-line
 * descriptions of rectangles, clips, brushes, paths and UTF-16 text, each giving "null" for a null
 * object.
 */
#include "host/unidrv/UnidrvDescribe.h"

#include <cstdarg>

#include "winplat/crt.h"
#include "winplat/engine.h"

std::string UnidrvFormat(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf writes at most 511 characters plus the terminator. A longer result is cut at that
    // point, not refused.
    int length = crt::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // A negative length, an encoding error, gives an empty string instead of an undefined buffer.
    return length < 0 ? std::string() : std::string(buffer);
}

std::string UnidrvDescribeRect(const RECTL* rect)
{
    if (!rect)
        return "null";
    return UnidrvFormat("%d,%d,%d,%d", rect->left, rect->top, rect->right, rect->bottom);
}

std::string UnidrvDescribeClip(const CLIPOBJ* clip)
{
    if (!clip)
        return "null";
    std::string bounds = UnidrvDescribeRect(&clip->rclBounds);
    switch (clip->iDComplexity) {
    case DC_TRIVIAL:
        return "trivial " + bounds;
    case DC_RECT:
        return "rect " + bounds;
    default:
        // Both remaining complexities end here: clips enumerated as a path show "path", all others
        // "region".
        return (clip->iMode == TC_PATHOBJ ? "path " : "region ") + bounds;
    }
}

std::string UnidrvDescribeBrush(const BRUSHOBJ* brush)
{
    if (!brush)
        return "null";
    // An iSolidColor of all ones marks a brush that is not a solid colour.
    if (brush->iSolidColor == 0xFFFFFFFFu)
        return "pattern";
    return UnidrvFormat("solid %06X", brush->iSolidColor);
}

std::string UnidrvDescribePath(PATHOBJ* path)
{
    if (!path)
        return "null";
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    // Rounds the 28.4 fixed-point bounds outward. For example, a left edge of 0x18 (1.5) gives 1,
    // and a right edge of 0x18 gives 2.
    RECTL rect{FXTOLFLOOR(bounds.xLeft), FXTOLFLOOR(bounds.yTop), FXTOLCEILING(bounds.xRight),
               FXTOLCEILING(bounds.yBottom)};
    return UnidrvDescribeRect(&rect);
}

std::string UnidrvDescribeText(const WCHAR* text)
{
    if (!text)
        return "null";
    std::string narrow;
    for (const WCHAR* unit = text; *unit; ++unit)
        narrow.push_back(*unit <= 0xFF ? static_cast<char>(*unit) : '?');
    return narrow;
}
