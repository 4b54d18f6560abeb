// Loading, enabling and tearing down the plug-in.
#include "host/unidrv/UnidrvHost.h"

#include <cstring>

#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "winplat/crt.h"
#include "winplat/engine.h"

namespace {

// GDIINFO.ulVersion of a driver for Windows 2000 and later.
constexpr ULONG kGdiDriverVersion = 0x5000;
// GDIINFO.ulHTOutputFormat of a 24-bit device.
constexpr ULONG kHalftone24Bits = 6;
// GDIINFO.flTextCaps: GDI may rasterise fonts for the device.
constexpr ULONG kTextCapsRasterFonts = 0x00002000;
// Resolution used for both axes. Example: a width of 2448 device units is 8.5 inches, and 2448 *
// 254 / 2880 gives 215 millimetres after truncation.
constexpr LONG kDpi = 288;
// A table larger than every DDI index twice over is not a table.
constexpr ULONG kMaxPluginEntries = 200;

}  // namespace

// The position of a name here is its index in implemented_: QueryMethods fills implemented_[i] for
// kOptionalMethods[i], and IsMethodImplemented looks it up the same way.
const char* const UnidrvHost::kOptionalMethods[] = {
    "CommandCallback",  "ImageProcessing",    "FilterGraphics",    "Compression",      "HalftonePattern",
    "MemoryUsage",      "TTYGetInfo",         "DownloadFontHeader", "DownloadCharGlyph", "TTDownloadMethod",
    "OutputCharStr",    "SendFontCmd",        "TextOutAsBitmap",   "WritePrinter",
};
const size_t UnidrvHost::kOptionalMethodCount = sizeof(kOptionalMethods) / sizeof(kOptionalMethods[0]);
// Caps the list at 16 names, so adding a seventeenth fails to compile instead of writing past the
// answer slots.
static_assert(sizeof(UnidrvHost::kOptionalMethods) / sizeof(UnidrvHost::kOptionalMethods[0]) <= 16, "one answer slot per method");

// The device writes its entries into the host's own call log.
UnidrvHost::UnidrvHost() : device_(&log_) {}

// Unload returns at once when nothing is loaded, so destroying an idle host makes no plug-in
// calls.
UnidrvHost::~UnidrvHost() { Unload(); }

SIZEL UnidrvHost::GetPageSize(const UnidrvPaper& paper, SHORT orientation)
{
    // Landscape swaps the sides: paper of 2448 by 3168 gives a page 3168 wide and 2448 high.
    return orientation == DMORIENT_LANDSCAPE ? SIZEL{paper.height, paper.width} : SIZEL{paper.width, paper.height};
}

LONG UnidrvHost::GetBandHeight(LONG pageHeight, LONG requested)
{
    if (requested > 0)
        return requested;
    // By default the page is cut into ten bands, rounded up: a height of 3168 gives bands of 317
    // rows. A height of zero or less gives 0.
    return pageHeight > 0 ? (pageHeight + 9) / 10 : 0;
}

bool UnidrvHost::IsMethodImplemented(const char* name) const
{
    for (size_t i = 0; i < kOptionalMethodCount; ++i) {
        // A null name matches nothing, and so does a name missing from the list; both give false.
        if (name && strcmp(name, kOptionalMethods[i]) == 0)
            return implemented_[i];
    }
    return false;
}

HRESULT UnidrvHost::Fail(HRESULT hr, const std::string& text)
{
    error_ = text;
    log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "LoadFailed", text);
    // Unload undoes only the steps whose flags were set, so after a failure the host is unloaded
    // again and Load may be retried.
    Unload();
    return hr;
}

HRESULT UnidrvHost::Load(const UnidrvHostOptions& options)
{
    // A second Load changes nothing but error_, and it writes no log entry.
    if (loaded_) {
        error_ = "the host already holds a plug-in";
        return E_UNEXPECTED;
    }
    error_.clear();
    log_.SetKeeping(options.keepCallLog);
    // Every later failure goes through Fail and then Unload, which only acts when loaded_ is true.
    loaded_ = true;  // from here Unload undoes whatever was done
    std::string error;
    // The module loader reports through the local string, while later steps write error_
    // themselves, which is why some Fail calls pass error_.
    HRESULT hr = plugin_.Load(options.moduleName, &log_, &error);
    if (FAILED(hr))
        return Fail(hr, error);
    hr = PublishServices();
    if (FAILED(hr))
        return Fail(hr, error_);
    // Neither query can fail Load: a refused GetInfo leaves 0, and a method the plug-in refuses is
    // counted as not implemented.
    QueryInfo();
    QueryMethods();

    orientation_ = options.orientation;
    bandRequest_ = options.bandHeight;
    SIZEL page = GetPageSize(options.paper, options.orientation);
    hr = device_.Create(page.cx, page.cy, GetBandHeight(page.cy, options.bandHeight));
    if (FAILED(hr))
        return Fail(hr, UnidrvFormat("cannot lay out a page of %dx%d in bands of %d rows", page.cx, page.cy,
                                     GetBandHeight(page.cy, options.bandHeight)));
    // At most MAX_PATH - 1 characters are copied, and a null printer name becomes an empty one.
    crt::wcsncpy(printerName_, options.printerName ? options.printerName : u"", MAX_PATH - 1);
    DEVOBJ* devobj = device_.GetDevObj();
    devobj->hPrinter = static_cast<HANDLE>(this);  // the spooler's handle: opaque to the plug-in
    devobj->hOEM = plugin_.GetModule();

    UnidrvDevModeRequest request;
    request.printerName = printerName_;
    request.paperSize = options.paper.paperSize;
    request.orientation = options.orientation;
    request.previous = options.devMode;
    request.uiPlugins = options.uiDevModes;
    // This must follow the hPrinter and hOEM assignments, because Build receives both of them.
    hr = devMode_.Build(plugin_.GetObject(), devobj, devobj->hPrinter, devobj->hOEM, request, &log_, &error);
    if (FAILED(hr))
        return Fail(hr, error);
    devobj->pPublicDM = devMode_.GetPublic();
    devobj->pOEMDM = devMode_.GetPrivate();

    // The plug-in's hooks are installed before EnablePDEV, and DisablePDEV comes before
    // DisableDriver in Unload, in reverse order.
    hr = EnableDriver();
    if (FAILED(hr))
        return Fail(hr, error_);
    hr = EnablePdev(options);
    if (FAILED(hr))
        return Fail(hr, error_);

    // The renderer gets gdiInfo_ only after EnablePDEV, because the plug-in may have changed it
    // there.
    device_.SetRenderer(options.renderer);
    device_.GetRenderer().SetDeviceInfo(gdiInfo_);
    device_.SetKeepBandCopies(options.keepBandCopies);
    // The plug-in's object is handed over only when it answered S_OK for ImageProcessing;
    // otherwise the device gets null.
    device_.SetImageProcessing(IsMethodImplemented("ImageProcessing") ? plugin_.GetObject() : nullptr);
    return S_OK;
}

HRESULT UnidrvHost::PublishServices()
{
    // The host holds the one reference that Create gives, and Unload releases it.
    services_ = UnidrvDriverServices::Create(&log_);
    if (!services_) {
        error_ = "no memory for the driver services";
        return E_OUTOFMEMORY;
    }
    size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "PublishDriverInterface", "IPrintOemDriverUni");
    HRESULT hr = plugin_.GetObject()->PublishDriverInterface(static_cast<IPrintOemDriverUni*>(services_));
    log_.SetResult(entry, hr);
    if (FAILED(hr))
        error_ = UnidrvFormat("the plug-in refused the driver services (PublishDriverInterface 0x%08X)",
                              static_cast<ULONG>(hr));
    return hr;
}

void UnidrvHost::QueryInfo()
{
    struct Query {
        DWORD kind;
        const char* name;
        DWORD* value;
    } const queries[] = {{OEMGI_GETSIGNATURE, "OEMGI_GETSIGNATURE", &signature_},
                         {OEMGI_GETVERSION, "OEMGI_GETVERSION", &version_}};
    for (const Query& query : queries) {
        DWORD value = 0;
        DWORD needed = 0;
        size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "GetInfo", query.name);
        HRESULT hr = plugin_.GetObject()->GetInfo(query.kind, &value, sizeof(value), &needed);
        log_.SetResult(entry, hr);
        *query.value = SUCCEEDED(hr) ? value : 0;
    }
}

void UnidrvHost::QueryMethods()
{
    for (size_t i = 0; i < kOptionalMethodCount; ++i) {
        char name[32];
        // A fresh copy of the name goes to GetImplementedMethod on each call; every listed name
        // fits in the 32-byte buffer.
        crt::snprintf(name, sizeof(name), "%s", kOptionalMethods[i]);
        size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "GetImplementedMethod", name);
        HRESULT hr = plugin_.GetObject()->GetImplementedMethod(name);
        log_.SetResult(entry, hr);
        // Only S_OK counts as implemented: S_FALSE or any error means the method is absent.
        implemented_[i] = hr == S_OK;
    }
}

HRESULT UnidrvHost::EnableDriver()
{
    DRVENABLEDATA table{};
    size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "EnableDriver", "");
    HRESULT hr = plugin_.GetObject()->EnableDriver(DDI_DRIVER_VERSION_NT5_01, sizeof(table), &table);
    log_.SetResult(entry, hr);
    if (FAILED(hr)) {
        error_ = UnidrvFormat("the plug-in's EnableDriver failed with 0x%08X", static_cast<ULONG>(hr));
        return hr;
    }
    // Set as soon as the call succeeds, so a table rejected below still gets DisableDriver from
    // Unload.
    driverEnabled_ = true;
    log_.AppendDetail(entry, UnidrvFormat("version=%X entries=%u", table.iDriverVersion, table.c));
    if (table.iDriverVersion != DDI_DRIVER_VERSION_NT5_01) {
        error_ = UnidrvFormat("the plug-in's EnableDriver reports DDI version 0x%X, not 0x%X", table.iDriverVersion,
                              DDI_DRIVER_VERSION_NT5_01);
        return E_FAIL;
    }
    // More than 200 entries, or entries with no array, fail Load before anything reads the table.
    if (table.c > kMaxPluginEntries || (table.c && !table.pdrvfn)) {
        error_ = UnidrvFormat("the plug-in's EnableDriver table of %u entries is not readable", table.c);
        return E_FAIL;
    }
    pluginTable_ = table;
    std::vector<std::string> ignored;
    // Hooks the router does not take are logged one line each, not treated as errors.
    device_.GetRouter().InstallHooks(table, &ignored);
    for (const std::string& line : ignored)
        log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "IgnoredHook", line);
    return S_OK;
}

void UnidrvHost::FillDeviceInfo()
{
    LONG width = device_.GetPageWidth();
    LONG height = device_.GetPageHeight();
    gdiInfo_ = GDIINFO{};
    gdiInfo_.ulVersion = kGdiDriverVersion;
    gdiInfo_.ulTechnology = DT_RASPRINTER;
    gdiInfo_.ulHorzSize = static_cast<ULONG>(width * 254 / (kDpi * 10));  // millimetres
    gdiInfo_.ulVertSize = static_cast<ULONG>(height * 254 / (kDpi * 10));
    gdiInfo_.ulHorzRes = static_cast<ULONG>(width);
    gdiInfo_.ulVertRes = static_cast<ULONG>(height);
    gdiInfo_.cBitsPixel = 24;
    gdiInfo_.cPlanes = 1;
    gdiInfo_.ulNumColors = 0xFFFFFFFFu;
    gdiInfo_.ulLogPixelsX = kDpi;
    gdiInfo_.ulLogPixelsY = kDpi;
    gdiInfo_.flTextCaps = kTextCapsRasterFonts;
    gdiInfo_.ulDACRed = gdiInfo_.ulDACGreen = gdiInfo_.ulDACBlue = 8;
    gdiInfo_.ulAspectX = gdiInfo_.ulAspectY = kDpi;
    // 288 times the square root of 2 is about 407.3, the length of a pixel's diagonal.
    gdiInfo_.ulAspectXY = 407;  // the diagonal of a square of 288
    gdiInfo_.xStyleStep = gdiInfo_.yStyleStep = 1;
    gdiInfo_.denStyleStep = 3;
    gdiInfo_.szlPhysSize = SIZEL{width, height};
    gdiInfo_.ulDevicePelsDPI = kDpi;
    gdiInfo_.ulPrimaryOrder = PRIMARY_ORDER_CBA;  // blue first in memory
    gdiInfo_.ulHTOutputFormat = kHalftone24Bits;

    devInfo_ = DEVINFO{};
    devInfo_.flGraphicsCaps = GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE;
    devInfo_.iDitherFormat = BMF_24BPP;
    devInfo_.hpalDefault = device_.GetPalette();
}

HRESULT UnidrvHost::EnablePdev(const UnidrvHostOptions& options)
{
    // The device info is filled before EnablePDEV because the plug-in receives gdiInfo_ and
    // devInfo_ and may change them.
    FillDeviceInfo();
    // The plug-in gets a copy of Unidrv's table, so that nothing it does can
    // change the routes of another device.
    const DRVENABLEDATA& own = UnidrvDdi::GetTable();
    unidrvFunctions_.assign(own.pdrvfn, own.pdrvfn + own.c);
    unidrvTable_ = DRVENABLEDATA{own.iDriverVersion, own.c, unidrvFunctions_.data()};

    DEVOBJ* devobj = device_.GetDevObj();
    PDEVOEM pdevOem = nullptr;
    size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "EnablePDEV", UnidrvDescribeText(printerName_));
    HRESULT hr = plugin_.GetObject()->EnablePDEV(devobj, printerName_, 0, nullptr, sizeof(GDIINFO), &gdiInfo_,
                                                 sizeof(DEVINFO), &devInfo_, &unidrvTable_, &pdevOem);
    log_.SetResult(entry, hr);
    if (FAILED(hr)) {
        error_ = UnidrvFormat("the plug-in's EnablePDEV failed with 0x%08X", static_cast<ULONG>(hr));
        return hr;
    }
    pdevEnabled_ = true;
    devobj->pdevOEM = pdevOem;
    // A plug-in may return no per-device object; this is noted in the log, not failed.
    if (!pdevOem)
        log_.AppendDetail(entry, "no per-device object");
    // A palette the plug-in put in place of the device's becomes the host's to delete in Unload.
    if (devInfo_.hpalDefault && devInfo_.hpalDefault != device_.GetPalette())
        pluginPalette_ = devInfo_.hpalDefault;
    return S_OK;
}

void UnidrvHost::Unload()
{
    if (!loaded_)
        return;
    IPrintOemUni2* object = plugin_.GetObject();
    // An open document is aborted first, while the PDEV and driver are still enabled.
    if (docOpen_)
        EndDoc(ED_ABORTDOC);
    if (pdevEnabled_) {
        size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "DisablePDEV", "");
        log_.SetResult(entry, object->DisablePDEV(device_.GetDevObj()));
        device_.GetDevObj()->pdevOEM = nullptr;
        pdevEnabled_ = false;
    }
    if (driverEnabled_) {
        size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "DisableDriver", "");
        log_.SetResult(entry, object->DisableDriver());
        driverEnabled_ = false;
    }
    device_.SetImageProcessing(nullptr);
    // The routes point into the plug-in module, so they are cleared before the module is freed
    // further down.
    device_.GetRouter().Reset();
    pluginTable_ = DRVENABLEDATA{};
    plugin_.ReleaseObject(&log_);
    if (services_) {
        // The plug-in must have let go of the services by now: the host's
        // own reference is the last one.
        size_t entry = log_.Add(UnidrvCaller::Host, kUnidrvNoIndex, "ReleaseDriverServices", "");
        // A count above zero after this release means the plug-in still holds the services; that
        // is logged, and the pointer is dropped either way.
        ULONG left = services_->Release();
        log_.SetResult(entry, static_cast<LONG_PTR>(left));
        if (left)
            log_.AppendDetail(entry, UnidrvFormat("still held %u times", left));
        services_ = nullptr;
    }
    plugin_.FreeModule(&log_);
    // Only a palette recorded by EnablePdev is deleted here; the device's own palette goes with
    // device_.
    if (pluginPalette_) {
        EngDeletePalette(pluginPalette_);
        pluginPalette_ = nullptr;
    }
    device_.Destroy();
    // Clearing the flag last lets Load run again on this host.
    loaded_ = false;
}
