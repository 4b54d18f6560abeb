// Documents and pages: GDI's calls into the driver.
#include "host/unidrv/UnidrvHost.h"
#include "host/unidrv/UnidrvPagePlayer.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "winplat/crt.h"

namespace {

// Device dots per inch, used by SetPaper to turn the page size into the millimetre sizes of
// GDIINFO.
constexpr LONG kUnidrvDpi = 288;

}  // namespace

// Without a loaded plug-in nothing is called and FALSE comes back; otherwise the routed
// DrvStartDoc gets the page surface.
BOOL UnidrvHost::StartDoc(const WCHAR* docName, DWORD jobId)
{
    if (!loaded_)
        return FALSE;
    // DrvStartDoc takes a writable name; the plug-in gets a copy of its own.
    WCHAR name[MAX_PATH] = {};
    // The buffer starts zeroed and the copy is bounded to MAX_PATH - 1 characters, so the last
    // element stays zero and a longer name is cut short.
    if (docName)
        crt::wcsncpy(name, docName, MAX_PATH - 1);
    BOOL started = device_.GetRouter().StartDoc(device_.GetPageSurface(), docName ? name : nullptr, jobId);
    // A failed StartDoc never clears a document that is already open, so Unload still sends its
    // ED_ABORTDOC for it.
    docOpen_ = docOpen_ || started;
    return started;
}

// Each page is played by a fresh UnidrvPagePlayer over the host's device; error_ is replaced only
// on failure, so a page that plays keeps the earlier text.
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
    // The document counts as closed before DrvEndDoc runs, so even a failing EndDoc keeps Unload
    // from ending it again.
    docOpen_ = false;
    return device_.GetRouter().EndDoc(device_.GetPageSurface(), flags);
}

HRESULT UnidrvHost::SetPaper(const UnidrvPaper& paper)
{
    if (!loaded_ || device_.IsBanding()) {
        error_ = "the paper changes only between pages of a loaded plug-in";
        return E_UNEXPECTED;
    }
    // The paper code goes into the DEVMODE before the size test, so a paper of the same size still
    // changes dmPaperSize.
    SIZEL page = GetPageSize(paper, orientation_);
    DEVMODEW* devMode = devMode_.GetPublic();
    if (devMode)
        devMode->dmPaperSize = paper.paperSize;
    if (page.cx == device_.GetPageWidth() && page.cy == device_.GetPageHeight())
        return S_OK;
    // The band height comes from the request kept at Load; 0 again means a tenth of the new page.
    LONG bandHeight = GetBandHeight(page.cy, bandRequest_);
    // The old geometry is saved so a failed Create can be undone.
    LONG oldWidth = device_.GetPageWidth();
    LONG oldHeight = device_.GetPageHeight();
    LONG oldBandHeight = device_.GetBandHeight();
    HRESULT hr = device_.Create(page.cx, page.cy, bandHeight);
    if (FAILED(hr)) {
        error_ = UnidrvFormat("cannot lay out a page of %dx%d in bands of %d rows", page.cx, page.cy, bandHeight);
        // The old layout comes back, so that the document can still end.
        device_.Create(oldWidth, oldHeight, oldBandHeight);
        // The device's palette handle follows the new layout, so DEVINFO takes it unless the
        // plug-in supplied its own palette.
        if (!pluginPalette_)
            devInfo_.hpalDefault = device_.GetPalette();
        return hr;
    }
    // What the plug-in's EnablePDEV declared stays; the page size and the
    // device's new default palette change.
    gdiInfo_.ulHorzSize = static_cast<ULONG>(page.cx * 254 / (kUnidrvDpi * 10));
    // Tenths of a millimetre divided back: Letter gives 2448 * 254 / 2880 = 215 wide and 3168 *
    // 254 / 2880 = 279 high, with integer division truncating.
    gdiInfo_.ulVertSize = static_cast<ULONG>(page.cy * 254 / (kUnidrvDpi * 10));
    gdiInfo_.ulHorzRes = static_cast<ULONG>(page.cx);
    gdiInfo_.ulVertRes = static_cast<ULONG>(page.cy);
    gdiInfo_.szlPhysSize = page;
    if (!pluginPalette_)
        devInfo_.hpalDefault = device_.GetPalette();
    // The renderer gets the changed GDIINFO so that its page size matches the new surfaces.
    device_.GetRenderer().SetDeviceInfo(gdiInfo_);
    return S_OK;
}
