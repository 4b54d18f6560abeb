/*
 * Builds a job's DEVMODE in one of two shapes. The first is a single zeroed block holding the
 * public DEVMODEW and then the plug-in's private part. The second is a PrintUiDevMode, used when
 * the UI half's plug-ins are given. Build clears any earlier result, asks the plug-in for its
 * private size, allocates the block and fills the public fields. It then runs the plug-in's
 * default step and, given an earlier private part, the convert and merge steps. Every plug-in
 * DevMode call goes through CallDevMode, which logs the call and turns a failure into error text.
 */
#include "host/unidrv/UnidrvDevMode.h"

#include <cstring>
#include <new>
#include <vector>

#include "host/unidrv/UnidrvDescribe.h"
#include "winplat/crt.h"

namespace {

// dmDriverExtra is a WORD beside the public part's size.
constexpr DWORD kMaxPrivateSize = 0xFFFF - sizeof(DEVMODEW);
// 288 dots per inch, written to both dmPrintQuality and dmYResolution.
constexpr SHORT kResolution = 288;

}  // namespace

// After Build at most one of the two is set. Deleting the null one does nothing.
UnidrvDevMode::~UnidrvDevMode()
{
    delete[] block_;
    delete combined_;
}

// The log entry is added before the call and gets its result after it. *error is written only on
// failure, for example 0x80004005 gives "...failed with 0x80004005". On success *error is left
// alone.
HRESULT UnidrvDevMode::CallDevMode(IPrintOemUni2* plugin, DWORD mode, const char* name, OEMDMPARAM* param,
                                   UnidrvCallLog* log, std::string* error)
{
    size_t entry = log->Add(UnidrvCaller::Host, kUnidrvNoIndex, "DevMode", name);
    HRESULT hr = plugin->DevMode(mode, param);
    log->SetResult(entry, hr);
    if (FAILED(hr))
        *error = UnidrvFormat("the plug-in's DevMode(%s) failed with 0x%08X", name, static_cast<ULONG>(hr));
    return hr;
}

void UnidrvDevMode::FillPublic(const UnidrvDevModeRequest& request)
{
    DEVMODEW* dm = GetPublic();
    if (request.previous) {
        WORD size = request.previous->dmSize;
        // Copies no more than the smaller of the earlier dmSize and this DEVMODEW. Fields a
        // shorter, older DEVMODE lacks stay zero from the zeroed block.
        memcpy(dm, request.previous, size < sizeof(DEVMODEW) ? size : sizeof(DEVMODEW));
    } else {
        // One unit short of the array, so its last unit, zeroed, stays the terminator.
        crt::wcsncpy(dm->dmDeviceName, request.printerName ? request.printerName : u"", CCHDEVICENAME - 1);
    }
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = static_cast<WORD>(privateSize_);
    // ORed in, so fields the earlier DEVMODE marked as set stay marked.
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    dm->dmOrientation = request.orientation;
    dm->dmPaperSize = request.paperSize;
    dm->dmPrintQuality = kResolution;
    dm->dmYResolution = kResolution;
    dm->dmColor = DMCOLOR_COLOR;
    // Copies are forced to 1 only when none were given, so an earlier count is kept.
    if (!dm->dmCopies)
        dm->dmCopies = 1;
}

HRESULT UnidrvDevMode::Build(IPrintOemUni2* plugin, PVOID devobj, HANDLE printer, HANDLE module,
                             const UnidrvDevModeRequest& request, UnidrvCallLog* log, std::string* error)
{
    // Reset first, so a failed rebuild leaves no part of an earlier DEVMODE behind.
    delete[] block_;
    block_ = nullptr;
    privateSize_ = 0;
    delete combined_;
    combined_ = nullptr;
    if (!request.uiPlugins.empty())
        return BuildCombined(plugin, devobj, printer, module, request, log, error);

    OEMDMPARAM param{};
    param.cbSize = sizeof(OEMDMPARAM);
    param.pdriverobj = devobj;
    param.hPrinter = printer;
    param.hModule = module;
    HRESULT hr = CallDevMode(plugin, OEMDM_SIZE, "OEMDM_SIZE", &param, log, error);
    if (FAILED(hr))
        return hr;
    // Keeps the public and private parts together within 16 bits. If DEVMODEW were 220 bytes, for
    // example, 65315 would be the largest private part allowed.
    if (param.cbBufSize > kMaxPrivateSize) {
        *error = UnidrvFormat("the plug-in's private DEVMODE part of %u bytes is larger than %u", param.cbBufSize,
                              kMaxPrivateSize);
        return E_FAIL;
    }
    privateSize_ = param.cbBufSize;
    // Zeroed, so both the private part and any public field not filled start as zero.
    block_ = new (std::nothrow) BYTE[sizeof(DEVMODEW) + privateSize_]();
    if (!block_) {
        privateSize_ = 0;
        *error = "no memory for the DEVMODE";
        return E_OUTOFMEMORY;
    }
    FillPublic(request);
    // With no private part there is nothing to default, and GetPrivate stays null.
    if (!privateSize_)
        return S_OK;

    // Public in and out are the same structure. The defaults go into the private part.
    param.pPublicDMIn = GetPublic();
    param.pPublicDMOut = GetPublic();
    param.pOEMDMOut = GetPrivate();
    param.cbBufSize = privateSize_;
    hr = CallDevMode(plugin, OEMDM_DEFAULT, "OEMDM_DEFAULT", &param, log, error);
    // The convert and merge steps run only for an earlier DEVMODE that has private bytes.
    if (FAILED(hr) || !request.previous || !request.previous->dmDriverExtra)
        return hr;

    // The earlier private part, converted into this one, then merged with
    // what came out of the conversion.
    const BYTE* previous = reinterpret_cast<const BYTE*>(request.previous) + request.previous->dmSize;
    std::vector<BYTE> earlier(previous, previous + request.previous->dmDriverExtra);
    param.pOEMDMIn = earlier.data();
    // pOEMDMOut still points at the private part, so the converted earlier part lands there.
    hr = CallDevMode(plugin, OEMDM_CONVERT, "OEMDM_CONVERT", &param, log, error);
    if (FAILED(hr))
        return hr;
    // A copy is needed because the merge's input would otherwise be the very buffer it writes.
    std::vector<BYTE> converted(static_cast<BYTE*>(GetPrivate()), static_cast<BYTE*>(GetPrivate()) + privateSize_);
    param.pOEMDMIn = converted.data();
    return CallDevMode(plugin, OEMDM_MERGE, "OEMDM_MERGE", &param, log, error);
}

HRESULT UnidrvDevMode::BuildCombined(IPrintOemUni2* plugin, PVOID devobj, HANDLE printer, HANDLE module,
                                     const UnidrvDevModeRequest& request, UnidrvCallLog* log, std::string* error)
{
    combined_ = new (std::nothrow) PrintUiDevMode;
    if (!combined_) {
        *error = "no memory for the DEVMODE";
        return E_OUTOFMEMORY;
    }
    // The plug-in's calls carry Unidrv's handles and go into the call log.
    std::vector<PrintUiDevModePlugin> plugins;
    // Listed first, so its part is GetPart(0), which GetPrivate returns.
    plugins.push_back({"vellumdrv", [=](DWORD mode, POEMDMPARAM param) {
                           // The table follows the modes' values, with slot 0 blank. Any mode past
                           // OEMDM_MERGE is logged with an empty name.
                           static const char* const names[] = {"", "OEMDM_SIZE", "OEMDM_DEFAULT", "OEMDM_CONVERT",
                                                               "OEMDM_MERGE"};
                           param->pdriverobj = devobj;
                           param->hPrinter = printer;
                           param->hModule = module;
                           // The call's own error text is dropped. A failure reaches
                           // combined_->Build through the HRESULT, and Build writes *error.
                           std::string ignored;
                           return CallDevMode(plugin, mode, mode <= OEMDM_MERGE ? names[mode] : "", param, log,
                                              &ignored);
                       }});
    plugins.insert(plugins.end(), request.uiPlugins.begin(), request.uiPlugins.end());
    HRESULT hr = combined_->Build(plugins, request.printerName, request.paperSize, request.orientation,
                                  request.previous, error);
    if (FAILED(hr))
        return hr;
    const OEM_DMEXTRAHEADER* own = static_cast<const OEM_DMEXTRAHEADER*>(GetPrivate());
    // The size is read from the dwSize in the plug-in part's header. A missing part gives 0.
    privateSize_ = own ? own->dwSize : 0;
    return S_OK;
}
