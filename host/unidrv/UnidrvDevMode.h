#pragma once
// The DEVMODE of a job as Unidrv keeps it: the public DEVMODEW followed, in
// the same block, by the plug-in's private part, which the plug-in sizes and
// fills through its DevMode method (OEMDM_SIZE, then OEMDM_DEFAULT; with an
// earlier DEVMODE of the printer also OEMDM_CONVERT of its private part and
// OEMDM_MERGE of the result). Unidrv's own private part is left out, so
// dmDriverExtra is the plug-in's size alone.
//
// With the UI half's plug-ins given, the DEVMODE is the job's whole one as
// the UI half builds it (PrintUiDevMode): the plug-in's part first, then
// theirs, an earlier DEVMODE's parts each found by its header; the
// plug-in's part is still GetPrivate and dmDriverExtra counts them all.
#include <string>
#include <vector>

#include "host/printui/PrintUiDevMode.h"
#include "host/unidrv/UnidrvCallLog.h"
#include "winplat/printoem.h"

struct UnidrvDevModeRequest {
    const WCHAR* printerName = u"Vellum";
    SHORT paperSize = 1;  // DMPAPER_LETTER
    SHORT orientation = DMORIENT_PORTRAIT;
    // An earlier DEVMODE: its public fields are kept (orientation and paper
    // aside) and its dmDriverExtra private bytes, which must follow it, are
    // converted and merged. Null for a new one.
    const DEVMODEW* previous = nullptr;
    // The UI half's plug-ins, whose private parts follow the plug-in's;
    // none for the plug-in's part alone.
    std::vector<PrintUiDevModePlugin> uiPlugins;
};

class UnidrvDevMode
{
public:
    UnidrvDevMode() = default;
    ~UnidrvDevMode();
    UnidrvDevMode(const UnidrvDevMode&) = delete;
    UnidrvDevMode& operator=(const UnidrvDevMode&) = delete;

    // Builds the DEVMODE through the plug-in. Each DevMode call is logged as
    // a Host call with its mode and answer. A failing call, or a private
    // part larger than dmDriverExtra can count (65535 bytes less the public
    // part), fails with *error saying which.
    HRESULT Build(IPrintOemUni2* plugin, PVOID devobj, HANDLE printer, HANDLE module,
                  const UnidrvDevModeRequest& request, UnidrvCallLog* log, std::string* error);

    DEVMODEW* GetPublic() { return combined_ ? combined_->GetPublic() : reinterpret_cast<DEVMODEW*>(block_); }
    // The plug-in's private part right after the public one (null when it has none).
    PVOID GetPrivate()
    {
        return combined_ ? combined_->GetPart(0) : privateSize_ ? block_ + sizeof(DEVMODEW) : nullptr;
    }
    DWORD GetPrivateSize() const { return privateSize_; }

private:
    HRESULT CallDevMode(IPrintOemUni2* plugin, DWORD mode, const char* name, OEMDMPARAM* param,
                        UnidrvCallLog* log, std::string* error);
    void FillPublic(const UnidrvDevModeRequest& request);
    HRESULT BuildCombined(IPrintOemUni2* plugin, PVOID devobj, HANDLE printer, HANDLE module,
                          const UnidrvDevModeRequest& request, UnidrvCallLog* log, std::string* error);

    BYTE* block_ = nullptr;
    DWORD privateSize_ = 0;
    PrintUiDevMode* combined_ = nullptr;  // the job's whole DEVMODE, when built with the UI half's plug-ins
};
