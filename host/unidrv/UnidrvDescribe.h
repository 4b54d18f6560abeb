#pragma once
// Text for the call log: printf-style formatting through the platform's
// runtime, and short descriptions of the DDI objects a call carries.
#include <string>

#include "winplat/ddi.h"

// Cut at 511 characters: log lines are short.
std::string UnidrvFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "l,t,r,b", or "null".
std::string UnidrvDescribeRect(const RECTL* rect);
// "null", "trivial l,t,r,b", "rect l,t,r,b", "region n l,t,r,b" or
// "path l,t,r,b" (the bounds).
std::string UnidrvDescribeClip(const CLIPOBJ* clip);
// "null", "solid BBGGRR" (the device colour index) or "pattern".
std::string UnidrvDescribeBrush(const BRUSHOBJ* brush);
// The bounds of a path in device units, rounded out: "l,t,r,b", or "null".
std::string UnidrvDescribePath(PATHOBJ* path);
// A UTF-16 text as narrow text (units above U+00FF become '?'), or "null".
std::string UnidrvDescribeText(const WCHAR* text);
