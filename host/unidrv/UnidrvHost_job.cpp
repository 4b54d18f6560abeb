// Documents and pages: GDI's calls into the driver.
#include "host/unidrv/UnidrvHost.h"
#include "host/unidrv/UnidrvPagePlayer.h"
#include "winplat/crt.h"

BOOL UnidrvHost::StartDoc(const WCHAR* docName, DWORD jobId)
{
    if (!loaded_)
        return FALSE;
    // DrvStartDoc takes a writable name; the plug-in gets a copy of its own.
    WCHAR name[MAX_PATH] = {};
    if (docName)
        crt::wcsncpy(name, docName, MAX_PATH - 1);
    BOOL started = device_.GetRouter().StartDoc(device_.GetPageSurface(), docName ? name : nullptr, jobId);
    docOpen_ = docOpen_ || started;
    return started;
}

HRESULT UnidrvHost::PrintPage(const UnidrvPageProgram& page)
{
    if (!loaded_) {
        error_ = "no plug-in is loaded";
        return E_UNEXPECTED;
    }
    std::string error;
    HRESULT hr = UnidrvPagePlayer(&device_).PlayPage(page, &error);
    if (FAILED(hr))
        error_ = error;
    return hr;
}

BOOL UnidrvHost::EndDoc(FLONG flags)
{
    if (!loaded_)
        return FALSE;
    docOpen_ = false;
    return device_.GetRouter().EndDoc(device_.GetPageSurface(), flags);
}
