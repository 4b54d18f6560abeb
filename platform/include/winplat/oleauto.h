#pragma once
// Automation values as far as the system uses them: BSTR texts (a length
// prefix before the characters, a terminator after), VARIANTs of the types
// VT_EMPTY, VT_BSTR and VT_UINT, VARIANT_BOOL and DATE (days since
// 30 December 1899, midnight, as a double).
//
// Every live BSTR is tracked: SysFreeString of a pointer that no
// SysAllocString made is caught (counted, nothing freed), so a test sees
// both leaks and foreign frees.
#include <cstddef>

#include "winplat/types.h"

typedef WCHAR* BSTR;
typedef short VARIANT_BOOL;
typedef double DATE;
typedef unsigned short VARTYPE;

#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

#define VT_EMPTY 0
#define VT_NULL 1
#define VT_I4 3
#define VT_BSTR 8
#define VT_BOOL 11
#define VT_UINT 23

typedef struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        UINT uintVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        ULONGLONG llVal;
    };
    void* pRecordReserved;  // the record half of the union's largest member
} VARIANT;
static_assert(sizeof(VARIANT) == 24, "VARIANT layout of 64-bit Windows");
typedef VARIANT VARIANTARG;

// Null for a null text or when memory is short.
BSTR SysAllocString(const WCHAR* text);
BSTR SysAllocStringLen(const WCHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

void VariantInit(VARIANT* value);
// Frees a VT_BSTR's text; the value becomes VT_EMPTY.
HRESULT VariantClear(VARIANT* value);

namespace winplat {
namespace test {

size_t CountLiveBstrs();
// SysFreeString calls with a pointer no SysAllocString made, since the
// process started.
size_t CountForeignBstrFrees();

}  // namespace test
}  // namespace winplat
