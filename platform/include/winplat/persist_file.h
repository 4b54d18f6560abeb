#pragma once
// IPersistFile: an object kept in a file of its own (shell links, tasks).
#include "winplat/com.h"
#include "winplat/guid.h"
#include "winplat/types.h"

// {0000010B-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IPersistFile : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    // A shell link answers E_FAIL for a file that is not one or is cut
    // short, HRESULT_FROM_WIN32 of the open's error when it cannot be read.
    virtual HRESULT STDMETHODCALLTYPE Load(LPCWSTR file, DWORD mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(LPCWSTR file, BOOL remember) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LPCWSTR file) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurFile(LPWSTR* file) = 0;
};
