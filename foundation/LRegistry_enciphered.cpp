// Enciphered text values and their companion names.
#include "foundation/LFormatString.h"
#include "foundation/LRegistry.h"
#include "foundation/LRegistryCipher.h"
#include "foundation/LStrFunctions.h"

bool LRegCompanionName(const WCHAR* name, WCHAR* companion)
{
    if (!name)
        name = u"";
    if (LStrLenW(name) > kLRegTextSize - 2) {
        companion[0] = 0;
        return false;
    }
    LFormatStringW(companion, kLRegTextSize, u"_%s", name);
    return true;
}

void LRegSetEncipheredString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text)
{
    WCHAR companion[kLRegTextSize];
    LRegistryCipher* cipher = LRegistryCipher::Get();
    if (cipher && LRegCompanionName(name, companion) && cipher->SetString(root, keyPath, companion, text))
        return;
    LRegSetString(root, keyPath, name, 0, text);
}

bool LRegGetEncipheredString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText,
                             WCHAR* buffer)
{
    WCHAR companion[kLRegTextSize];
    LRegistryCipher* cipher = LRegistryCipher::Get();
    if (cipher && LRegCompanionName(name, companion) && cipher->GetString(root, keyPath, companion, buffer))
        return true;
    return LRegGetString(root, keyPath, name, defaultText, buffer);
}
