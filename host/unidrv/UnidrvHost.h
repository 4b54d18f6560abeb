#pragma once
// The Unidrv stand-in: loads a rendering plug-in as Unidrv does, enables it
// for one device context, drives documents and pages through its hooks, and
// tears it down again.
//
//   UnidrvHost host;
//   UnidrvHostOptions options;             // module, paper, bands, renderer
//   if (FAILED(host.Load(options)))        // GetErrorText() says why
//       ...;
//   host.StartDoc(u"Report", 7);
//   host.PrintPage(page);                  // an UnidrvPageProgram per page
//   host.EndDoc();
//   host.Unload();                         // also done by the destructor
//
// Load runs: the plug-in's module, exports and object (UnidrvPlugin);
// PublishDriverInterface with the host's driver services; GetInfo for the
// signature and the version; GetImplementedMethod for every optional
// method; the DEVMODE (UnidrvDevMode); EnableDriver, whose table must come
// with the DDI version 0x30100 and routes the hooked indices; EnablePDEV
// with the DEVOBJ, Unidrv's GDIINFO and DEVINFO of a 288-dpi 24-bit BGR
// raster printer and Unidrv's own DRVFN table. Unload runs EndDoc
// (ED_ABORTDOC) for a document still open, DisablePDEV, DisableDriver, the
// object's Release, the release of the driver services, DllCanUnloadNow and
// FreeLibrary. Every step is in the call log (GetCallLog). A failed Load
// undoes its own steps and leaves the host unloaded.
//
// One host drives one device context at a time on one thread.
#include <string>
#include <vector>

#include "host/unidrv/UnidrvCallLog.h"
#include "host/unidrv/UnidrvDevMode.h"
#include "host/unidrv/UnidrvDevice.h"
#include "host/unidrv/UnidrvDriverServices.h"
#include "host/unidrv/UnidrvHostOptions.h"
#include "host/unidrv/UnidrvPageProgram.h"
#include "host/unidrv/UnidrvPlugin.h"

class UnidrvHost
{
public:
    UnidrvHost();
    ~UnidrvHost();
    UnidrvHost(const UnidrvHost&) = delete;
    UnidrvHost& operator=(const UnidrvHost&) = delete;

    // S_OK, or the failing step's HRESULT with GetErrorText naming it.
    // E_UNEXPECTED while already loaded.
    HRESULT Load(const UnidrvHostOptions& options);
    void Unload();
    bool IsLoaded() const { return loaded_; }

    // DrvStartDoc, DrvEndDoc and one page through the routed entries, as
    // GDI calls them. PrintPage fails (GetErrorText says why) when not
    // loaded or when the page could not be played (UnidrvPagePlayer).
    BOOL StartDoc(const WCHAR* docName, DWORD jobId);
    HRESULT PrintPage(const UnidrvPageProgram& page);
    BOOL EndDoc(FLONG flags = 0);
    // Lays the next pages out on another paper, between pages, as an
    // application that changes the paper of its device context: the bands
    // are made anew for the paper in the loaded orientation and the
    // DEVMODE's paper changes. S_OK also when the size stays; the device's
    // failure (UnidrvDevice::Create) when the paper cannot be laid out, with
    // GetErrorText saying why and the old layout kept; E_UNEXPECTED when not loaded or while a band
    // is being drawn.
    HRESULT SetPaper(const UnidrvPaper& paper);

    const char* GetErrorText() const { return error_.c_str(); }
    UnidrvCallLog& GetCallLog() { return log_; }
    // The device: its routed DDI entries (GetRouter), band geometry and
    // surfaces, and the band copies of the current page (GetBandStore).
    UnidrvDevice& GetDevice() { return device_; }
    const UnidrvBandStore& GetBandStore() { return device_.GetBandStore(); }

    HMODULE GetPluginModule() const { return plugin_.GetModule(); }
    IPrintOemUni2* GetPlugin() const { return plugin_.GetObject(); }
    // The plug-in's answer to GetImplementedMethod for an optional method.
    bool IsMethodImplemented(const char* name) const;
    // What GetInfo answered (0 when it failed).
    DWORD GetPluginSignature() const { return signature_; }
    DWORD GetPluginVersion() const { return version_; }
    // The plug-in's EnableDriver table, valid while loaded.
    const DRVENABLEDATA& GetPluginTable() const { return pluginTable_; }
    UnidrvDevMode& GetDevMode() { return devMode_; }
    // GDIINFO and DEVINFO as they left the plug-in's EnablePDEV.
    const GDIINFO& GetGdiInfo() const { return gdiInfo_; }
    const DEVINFO& GetDevInfo() const { return devInfo_; }
    UnidrvDriverServices* GetDriverServices() { return services_; }

    // The page size in device units for a paper and orientation, and the
    // band height for a page and a requested height (0: a tenth of the page).
    static SIZEL GetPageSize(const UnidrvPaper& paper, SHORT orientation);
    static LONG GetBandHeight(LONG pageHeight, LONG requested);

    // The names GetImplementedMethod is asked about, in the order asked.
    static const char* const kOptionalMethods[];
    static const size_t kOptionalMethodCount;

private:
    HRESULT Fail(HRESULT hr, const std::string& text);
    HRESULT PublishServices();
    void QueryInfo();
    void QueryMethods();
    HRESULT EnableDriver();
    HRESULT EnablePdev(const UnidrvHostOptions& options);
    void FillDeviceInfo();

    UnidrvCallLog log_;
    UnidrvPlugin plugin_;
    UnidrvDevice device_;
    UnidrvDevMode devMode_;
    UnidrvDriverServices* services_ = nullptr;
    std::string error_;
    bool loaded_ = false;
    bool driverEnabled_ = false;
    bool pdevEnabled_ = false;
    bool docOpen_ = false;
    SHORT orientation_ = DMORIENT_PORTRAIT;
    LONG bandRequest_ = 0;

    DWORD signature_ = 0;
    DWORD version_ = 0;
    bool implemented_[16] = {};
    DRVENABLEDATA pluginTable_{};
    DRVENABLEDATA unidrvTable_{};
    std::vector<DRVFN> unidrvFunctions_;
    GDIINFO gdiInfo_{};
    DEVINFO devInfo_{};
    HPALETTE pluginPalette_ = nullptr;  // a default palette the plug-in put in DEVINFO
    WCHAR printerName_[MAX_PATH] = {};
};
