/*
 * Heap helpers for the options page. Each block they allocate is zero-filled and comes from the
 * heap the caller passes in, so the items, option types and strings go when that heap is
 * destroyed. On failure each helper returns null and first frees anything it allocated itself.
 */
#include <cstring>

#include "ui_plugin/OemCommonUIProp.h"
#include "ui_plugin/OemOptionsPage.h"
#include "winplat/heap.h"
#include "winplat/resources.h"

namespace {

constexpr int kStringSize = 260;

}  // namespace

POPTITEM CreateOptItems(HANDLE heap, DWORD n)
{
    auto* items = static_cast<POPTITEM>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTITEM) * n));
    if (items)
        InitOptItems(items, n);
    return items;
}

POPTTYPE CreateOptType(HANDLE heap, WORD n)
{
    auto* type = static_cast<POPTTYPE>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE)));
    if (!type)
        return nullptr;
    auto* params = static_cast<POPTPARAM>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTPARAM) * n));
    if (!params) {
        HeapFree(heap, 0, type);
        return nullptr;
    }
    type->cbSize = sizeof(OPTTYPE);
    type->Count = n;
    type->pOptParam = params;
    // Only cbSize is set here; Type, pData and lParam are left for the caller to fill in for its
    // kind of item.
    for (WORD i = 0; i < n; ++i)
        params[i].cbSize = sizeof(OPTPARAM);
    return type;
}

LPWSTR LoadStringToHeap(HANDLE heap, HINSTANCE instance, UINT id)
{
    auto* text = static_cast<LPWSTR>(HeapAlloc(heap, HEAP_ZERO_MEMORY, kStringSize * sizeof(WCHAR)));
    if (!text)
        return nullptr;
    int length = LoadStringW(instance, id, text, kStringSize);
    if (length <= 0) {
        HeapFree(heap, 0, text);
        return nullptr;
    }
    // The realloc keeps the text and trims the block to the string's length. For example, a
    // 5-character string asks for 12 bytes instead of 520.
    void* shrunk = HeapReAlloc(heap, HEAP_ZERO_MEMORY, text, (static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR));
    return shrunk ? static_cast<LPWSTR>(shrunk) : text;
}
