#pragma once
// A colour kept in the user's settings (LUserSettings) as the decimal text
// of its packed value.
#include "imaging/Colour.h"
#include "winplat/types.h"

// The stored colour, or defaultColour when there is none.
Colour ReadColourSetting(const WCHAR* section, const WCHAR* name, const Colour& defaultColour);
void WriteColourSetting(const WCHAR* section, const WCHAR* name, const Colour& colour);
