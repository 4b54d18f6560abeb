/*
 * Each operation builds the section's key path with build_ and, only when that succeeds, calls the
 * matching LReg function on root_. The bounded reads fall back to the default through
 * PathOrDefault. Integers and booleans are stored as text through GetString and SetString.
 */
#include "foundation/LSettingsHive.h"

#include "foundation/LSettingsText.h"
#include "foundation/LStrFunctions.h"

// Each operation first builds its key path into a local buffer; an operation
// whose section addresses no key does what it does for a missing key.

bool LSettingsHive::PathOrDefault(WCHAR* path, const WCHAR* section, const WCHAR* defaultText, WCHAR* buffer) const
{
    if (build_(path, section))
        return true;
    // Even when no key is addressed, the caller's buffer receives a text: the default, or "" for a
    // null default.
    LStrCpyNW(buffer, defaultText ? defaultText : u"", kLRegTextSize);
    return false;
}

void LSettingsHive::GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                              WCHAR* buffer) const
{
    WCHAR path[kLRegTextSize];
    if (PathOrDefault(path, section, defaultText, buffer))
        LRegGetString(root_, path, name, defaultText, buffer);
}

void LSettingsHive::GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                               LString& value) const
{
    WCHAR path[kLRegTextSize];
    // An LString result has no bounded buffer, so the default is assigned here rather than through
    // PathOrDefault.
    if (build_(path, section))
        LRegGetLString(root_, path, name, defaultText, value);
    else
        value.Assign(defaultText ? defaultText : u"");
}

bool LSettingsHive::SectionExists(const WCHAR* section) const
{
    WCHAR path[kLRegTextSize];
    return build_(path, section) && LRegKeyExists(root_, path, 0);
}

bool LSettingsHive::ValueExists(const WCHAR* section, const WCHAR* name) const
{
    WCHAR path[kLRegTextSize];
    return build_(path, section) && LRegValueExists(root_, path, name);
}

void LSettingsHive::SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text) const
{
    WCHAR path[kLRegTextSize];
    if (build_(path, section))
        LRegSetString(root_, path, name, 0, text);
}

void LSettingsHive::SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text) const
{
    WCHAR path[kLRegTextSize];
    if (build_(path, section))
        LRegSetEncipheredString(root_, path, name, text);
}

void LSettingsHive::GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                        WCHAR* buffer) const
{
    WCHAR path[kLRegTextSize];
    if (PathOrDefault(path, section, defaultText, buffer))
        LRegGetEncipheredString(root_, path, name, defaultText, buffer);
}

void LSettingsHive::DeleteValue(const WCHAR* section, const WCHAR* name) const
{
    WCHAR path[kLRegTextSize];
    if (build_(path, section))
        LRegDeleteValue(root_, path, name, 0);
}

void LSettingsHive::DeleteSection(const WCHAR* section) const
{
    WCHAR path[kLRegTextSize];
    if (build_(path, section))
        LRegDeleteTree(root_, path);
}

int32_t LSettingsHive::ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue) const
{
    WCHAR text[kLRegTextSize];
    // The "" default makes a missing value and an empty one both leave text empty, which
    // LStrToIntOr turns into defaultValue.
    GetString(section, name, u"", text);
    return LStrToIntOr(text, defaultValue);
}

void LSettingsHive::WriteInt(const WCHAR* section, const WCHAR* name, int32_t value) const
{
    WCHAR text[kLRegTextSize];
    // Any 32-bit "%d" takes at most 11 characters, well within the 260.
    LFormatInt(text, value);
    SetString(section, name, text);
}

bool LSettingsHive::ReadBool(const WCHAR* section, const WCHAR* name, bool defaultValue) const
{
    WCHAR text[kLRegTextSize];
    GetString(section, name, u"", text);
    return LStrToBoolOr(text, defaultValue);
}

void LSettingsHive::WriteBool(const WCHAR* section, const WCHAR* name, bool value) const
{
    // Room for exactly what LFormatBool writes: one digit and the terminator.
    WCHAR text[2];
    LFormatBool(text, value);
    SetString(section, name, text);
}
