// BSTR texts and VARIANTs, tracked.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "winplat/hresult.h"
#include "winplat/oleauto.h"

namespace winplat {
namespace {

// live holds each string pointer from SysAllocStringLen not yet freed. foreign counts
// SysFreeString calls on pointers not in that set.
struct BstrTable {
    std::mutex lock;
    std::set<BSTR> live;
    size_t foreign = 0;
};

BstrTable& Table()
{
    // Never deleted, so frees during static destruction still find the table.
    static BstrTable* table = new BstrTable;  // outlives static destructors
    return *table;
}

}  // namespace

namespace test {

size_t CountLiveBstrs()
{
    BstrTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.live.size();
}

size_t CountForeignBstrFrees()
{
    BstrTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.foreign;
}

}  // namespace test
}  // namespace winplat

BSTR SysAllocStringLen(const WCHAR* text, UINT length)
{
    // The length prefix counts bytes, as Windows keeps it.
    if (length > 0x3FFFFFF0u)
        return nullptr;
    // Block layout is a UINT byte count, then the characters, then a zero. For length 3 that is 4
    // + 4 * 2 = 12 bytes with prefix 6. The limit above keeps length * 2 within UINT.
    auto* block = static_cast<BYTE*>(std::malloc(sizeof(UINT) + (static_cast<size_t>(length) + 1) * sizeof(WCHAR)));
    if (!block)
        return nullptr;
    UINT bytes = length * static_cast<UINT>(sizeof(WCHAR));
    std::memcpy(block, &bytes, sizeof bytes);
    BSTR chars = reinterpret_cast<BSTR>(block + sizeof(UINT));
    if (text)
        std::memcpy(chars, text, length * sizeof(WCHAR));
    else
        std::memset(chars, 0, length * sizeof(WCHAR));
    chars[length] = 0;
    winplat::BstrTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Registered so SysFreeString will accept and free it.
    table.live.insert(chars);
    return chars;
}

BSTR SysAllocString(const WCHAR* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (!text)
        return;
    {
        winplat::BstrTable& table = winplat::Table();
        std::lock_guard<std::mutex> guard(table.lock);
        // Unregistered pointers are only counted and never passed to free.
        if (!table.live.erase(text)) {
            ++table.foreign;
            return;
        }
    }
    // The block starts at the byte-count prefix before the characters.
    std::free(reinterpret_cast<BYTE*>(text) - sizeof(UINT));
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    UINT bytes = 0;
    // Halves the stored byte count, e.g. 6 gives 3; embedded zeros are counted.
    std::memcpy(&bytes, reinterpret_cast<BYTE*>(text) - sizeof(UINT), sizeof bytes);
    return bytes / static_cast<UINT>(sizeof(WCHAR));
}

void VariantInit(VARIANT* value)
{
    // All zero bytes leaves vt as VT_EMPTY.
    if (value)
        std::memset(value, 0, sizeof *value);
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Only a BSTR payload is freed; any other type is just zeroed.
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    std::memset(value, 0, sizeof *value);
    return S_OK;
}
