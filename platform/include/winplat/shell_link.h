#pragma once
// Shell links (.lnk files) through IShellLinkW and IPersistFile, on the
// documented shell-link file format: a link loads read-only from its file,
// every offset and count bounded by the file's bytes. The class
// CLSID_ShellLink is built in: CoCreateInstance finds it without
// registration. Saving is not offered (E_NOTIMPL).
#include "winplat/com.h"
#include "winplat/guid.h"
#include "winplat/persist_file.h"
#include "winplat/stream.h"
#include "winplat/types.h"

// {00021401-0000-0000-C000-000000000046}
constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {000214F9-0000-0000-C000-000000000046}
constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define SLGP_SHORTPATH 0x1
#define SLGP_UNCPRIORITY 0x2
#define SLGP_RAWPATH 0x4

struct ITEMIDLIST_RECORD;

struct IShellLinkW : public IUnknown {
    // The target path (local base path and common suffix of the link's
    // location record) into size characters; S_FALSE with "" when the link
    // names no path. find_data may be null.
    virtual HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, void* find_data, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetShowCmd(int* show) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) = 0;
    // S_OK for a loaded link (the target is not searched for).
    virtual HRESULT STDMETHODCALLTYPE Resolve(HWND window, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) = 0;
};


namespace winplat {
// The built-in classes' factories (CoGetClassObject asks when no
// registered factory matches): a referenced factory, or null.
IUnknown* FindBuiltInClass(REFCLSID clsid);
}  // namespace winplat
