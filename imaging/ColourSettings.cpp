// Colours in the user's settings.
#include "imaging/ColourSettings.h"

#include "foundation/LUserSettings.h"

// The default's packed value is the fallback; both values pass through int32_t, and the cast back
// to uint32_t restores the same bits.
Colour ReadColourSetting(const WCHAR* section, const WCHAR* name, const Colour& defaultColour)
{
    int32_t value = LUserSettings::ReadInt(section, name, static_cast<int32_t>(defaultColour.GetColorRef()));
    return Colour(static_cast<uint32_t>(value));
}

void WriteColourSetting(const WCHAR* section, const WCHAR* name, const Colour& colour)
{
    LUserSettings::WriteInt(section, name, static_cast<int32_t>(colour.GetColorRef()));
}
