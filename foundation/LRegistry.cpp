// The text and number values of the registry functions.
#include "foundation/LRegistry.h"

#include "foundation/LCheckedAlloc.h"
#include "foundation/LRegKey.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LStrSearch.h"
#include "winplat/crt.h"

namespace {

// The registry byte count of text with `terminators` NULs after it; false
// when that does not fit in a DWORD.
bool ByteCountOf(const WCHAR* text, uint64_t terminators, DWORD& bytes)
{
    uint64_t count = (LStrLenW(text) + terminators) * sizeof(WCHAR);
    if (count > 0xFFFFFFFFu)
        return false;
    bytes = static_cast<DWORD>(count);
    return true;
}

void WriteText(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra, DWORD type, const WCHAR* data,
               DWORD bytes)
{
    LRegKey key;
    if (key.Create(root, keyPath, KEY_SET_VALUE | extra) == ERROR_SUCCESS)
        RegSetValueExW(key.Get(), name, 0, type, reinterpret_cast<const BYTE*>(data), bytes);
}

// Reads a text value of any length into value, up to its first NUL. The
// status tells a missing key or value (ERROR_FILE_NOT_FOUND) from a value
// that is there but could not be read; value holds no new text then.
LSTATUS ReadWholeText(HKEY root, const WCHAR* keyPath, const WCHAR* name, LString& value)
{
    LRegKey key;
    LSTATUS status = key.Open(root, keyPath, KEY_QUERY_VALUE);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD size = 0;
    status = RegQueryValueExW(key.Get(), name, nullptr, nullptr, nullptr, &size);
    if (status != ERROR_SUCCESS)
        return status;
    // Room for an odd last byte and the terminator.
    if (!value.Reserve(size / 2 + 1))
        return ERROR_OUTOFMEMORY;
    WCHAR* text = value.GetBuffer();
    DWORD read = size;
    status = RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &read);
    if (status != ERROR_SUCCESS) {
        // ERROR_MORE_DATA: it grew in between. A failed read leaves the
        // buffer undefined: none of it stays as text.
        value.Clear();
        return status;
    }
    text[read / 2] = 0;
    value.SetLength(crt::wcslen(text));
    return ERROR_SUCCESS;
}

}  // namespace

uint64_t LWideByteSize(const WCHAR* text) { return LStrLenW(text) * sizeof(WCHAR); }

void LRegSetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra, const WCHAR* text)
{
    DWORD bytes = 0;
    if (ByteCountOf(text, 1, bytes))
        WriteText(root, keyPath, name, extra, REG_SZ, text, bytes);
}

bool LRegGetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra, const WCHAR* defaultText,
                   WCHAR* buffer)
{
    LRegKey key;
    if (key.Open(root, keyPath, KEY_QUERY_VALUE | extra) == ERROR_SUCCESS) {
        DWORD bytes = kLRegTextSize * sizeof(WCHAR);
        if (RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) ==
            ERROR_SUCCESS) {
            DWORD count = bytes / sizeof(WCHAR);
            buffer[count < kLRegTextSize ? count : kLRegTextSize - 1] = 0;
            return true;
        }
    }
    LStrCpyNW(buffer, defaultText ? defaultText : u"", kLRegTextSize);
    return false;
}

bool LRegGetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
{
    return LRegGetString(root, keyPath, name, 0, defaultText, buffer);
}

bool LRegGetLString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText, LString& value)
{
    if (ReadWholeText(root, keyPath, name, value) == ERROR_SUCCESS)
        return true;
    value.Assign(defaultText ? defaultText : u"");
    return false;
}

bool LRegGetDword(HKEY root, const WCHAR* keyPath, const WCHAR* name, int32_t defaultValue, int32_t& value)
{
    LRegKey key;
    if (key.Open(root, keyPath, KEY_QUERY_VALUE) == ERROR_SUCCESS) {
        DWORD type = REG_NONE;
        DWORD data = 0;
        DWORD size = sizeof data;
        // A shorter value would fill the number only in part, a REG_SZ of
        // two characters would pass for one.
        if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof data) {
            value = static_cast<int32_t>(data);
            return true;
        }
    }
    value = defaultValue;
    return false;
}

bool LRegKeyExists(HKEY root, const WCHAR* keyPath, REGSAM extra)
{
    LRegKey key;
    return key.Open(root, keyPath, KEY_QUERY_VALUE | extra) == ERROR_SUCCESS;
}

bool LRegValueExists(HKEY root, const WCHAR* keyPath, const WCHAR* name)
{
    LRegKey key;
    if (key.Open(root, keyPath, KEY_QUERY_VALUE) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    return RegQueryValueExW(key.Get(), name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

bool LRegValueContains(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text)
{
    LString value;
    // A value that could not be read is searched as "", as a missing one.
    if (ReadWholeText(root, keyPath, name, value) != ERROR_SUCCESS)
        return LStrStrW(u"", text) != nullptr;
    return LStrStrW(value.GetText(), text) != nullptr;
}

void LRegAppendString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text)
{
    LString old;
    LSTATUS status = ReadWholeText(root, keyPath, name, old);
    // Writing over a value that is there but was not read would lose it.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return;
    LString joined;
    if (!joined.Reserve(old.GetLength() + 1 + LStrLenW(text) + 1))
        return;
    joined.Append(old);
    joined.Append(u" ");
    joined.Append(text);
    LRegSetMultiString(root, keyPath, name, joined.GetText());
}

void LRegSetMultiString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text)
{
    DWORD bytes = 0;
    if (!ByteCountOf(text, 2, bytes))
        return;
    uint64_t length = LStrLenW(text);
    WCHAR* list = LNewArray<WCHAR>(length + 2);
    if (!list)
        return;
    LStrCpyW(list, text);
    list[length + 1] = 0;  // the list's closing terminator
    WriteText(root, keyPath, name, 0, REG_MULTI_SZ, list, bytes);
    delete[] list;
}
