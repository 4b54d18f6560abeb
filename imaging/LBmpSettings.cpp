/*
 * Holds the BMP pixel format and moves it to and from the user settings; only the setter screens
 * out values other than 0 and 1.
 */
#include "imaging/LBmpSettings.h"

#include "foundation/LUserSettings.h"

void LBmpSettings::SetPixelFormat(int32_t value)
{
    if (value == k24Bit || value == k32Bit)
        pixelFormat = value;
}

void LBmpSettings::Load(const WCHAR* section) { pixelFormat = LUserSettings::ReadInt(section, u"BMPPixelFormat", 0); }

void LBmpSettings::Save(const WCHAR* section) const
{
    LUserSettings::WriteInt(section, u"BMPPixelFormat", pixelFormat);
}
