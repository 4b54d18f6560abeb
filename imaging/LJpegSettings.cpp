/*
 * Both a stored value and a set value pass through SetQuality, so a stored 150 or -1 loads as 100.
 */
#include "imaging/LJpegSettings.h"

#include "foundation/LUserSettings.h"

void LJpegSettings::SetQuality(int32_t value) { quality = value >= 0 && value <= 100 ? value : 100; }

void LJpegSettings::Load(const WCHAR* section) { SetQuality(LUserSettings::ReadInt(section, u"JPEGQuality", 100)); }

void LJpegSettings::Save(const WCHAR* section) const { LUserSettings::WriteInt(section, u"JPEGQuality", quality); }
