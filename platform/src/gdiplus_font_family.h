#pragma once
// The platform's font family object: the name it was made with.
#include "gdiplus_object.h"
#include "winplat/gdiplus_flat.h"

class Gdiplus::GpFontFamily
{
public:
    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::FontFamily> live;
    WCHAR name[LF_FACESIZE] = {};
};
