/*
 * HRESULT success and failure tests, field extraction, named constants, and the mapping of Win32
 * error codes into facility 7. Success means the sign bit is clear.
 */
#pragma once
// HRESULT values and the tests on them.
#include "winplat/errors.h"
#include "winplat/types.h"

// S_FALSE (1) counts as success. Any value with the top bit set is negative as an HRESULT and
// counts as failure.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// The code is the low 16 bits and the facility the 13 bits above them: E_INVALIDARG (0x80070057)
// gives code 0x57 and facility 7.
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1fff)

// Constants are written as unsigned hex and converted here, so 0x80004005 becomes a negative
// HRESULT without a narrowing error.
constexpr HRESULT WinplatMakeHresult(uint32_t value) { return static_cast<HRESULT>(value); }

#define S_OK WinplatMakeHresult(0x00000000u)
#define S_FALSE WinplatMakeHresult(0x00000001u)
#define E_NOTIMPL WinplatMakeHresult(0x80004001u)
#define E_NOINTERFACE WinplatMakeHresult(0x80004002u)
#define E_POINTER WinplatMakeHresult(0x80004003u)
#define E_ABORT WinplatMakeHresult(0x80004004u)
#define E_FAIL WinplatMakeHresult(0x80004005u)
#define E_UNEXPECTED WinplatMakeHresult(0x8000FFFFu)
#define E_ACCESSDENIED WinplatMakeHresult(0x80070005u)
#define E_HANDLE WinplatMakeHresult(0x80070006u)
#define E_OUTOFMEMORY WinplatMakeHresult(0x8007000Eu)
#define E_INVALIDARG WinplatMakeHresult(0x80070057u)
#define CLASS_E_NOAGGREGATION WinplatMakeHresult(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE WinplatMakeHresult(0x80040111u)
#define REGDB_E_CLASSNOTREG WinplatMakeHresult(0x80040154u)
#define CO_E_NOTINITIALIZED WinplatMakeHresult(0x800401F0u)
#define RPC_E_CHANGED_MODE WinplatMakeHresult(0x80010106u)
#define RPC_E_TOO_LATE WinplatMakeHresult(0x80010119u)
#define STG_E_INVALIDFUNCTION WinplatMakeHresult(0x80030001u)
#define STG_E_FILENOTFOUND WinplatMakeHresult(0x80030002u)
#define STG_E_ACCESSDENIED WinplatMakeHresult(0x80030005u)
#define STG_E_INSUFFICIENTMEMORY WinplatMakeHresult(0x80030008u)
#define STG_E_INVALIDPOINTER WinplatMakeHresult(0x80030009u)
#define STG_E_WRITEFAULT WinplatMakeHresult(0x8003001Du)
#define STG_E_READFAULT WinplatMakeHresult(0x8003001Eu)
#define STG_E_INVALIDPARAMETER WinplatMakeHresult(0x80030057u)
#define STG_E_MEDIUMFULL WinplatMakeHresult(0x80030070u)
#define STG_E_INVALIDFLAG WinplatMakeHresult(0x800300FFu)
#define STG_E_REVERTED WinplatMakeHresult(0x80030102u)

// A Win32 error code as an HRESULT of facility FACILITY_WIN32 (7).
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error)
{
    // Zero, and any value already negative as an HRESULT, pass through unchanged. Any other value
    // keeps its low 16 bits and gains facility 7 and the failure bit: error 5 becomes 0x80070005,
    // which equals E_ACCESSDENIED.
    return static_cast<HRESULT>(error) <= 0
               ? static_cast<HRESULT>(error)
               : static_cast<HRESULT>((error & 0x0000FFFFu) | (7u << 16) | 0x80000000u);
}
