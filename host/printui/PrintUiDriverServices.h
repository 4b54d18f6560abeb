#pragma once
// The services Unidrv's UI half publishes to a UI plug-in
// (IPrintOemDriverUI). The host has no GPD features, so every service
// answers E_NOTIMPL; the object exists so that PublishDriverInterface finds
// the interface it asks for. A COM object with one reference for its maker.
#include "winplat/printoem_ui.h"

class PrintUiDriverServices : public IPrintOemDriverUI
{
public:
    // Null when memory is short.
    static PrintUiDriverServices* Create();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                  PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
    HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
    HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                 DWORD dwMode) override;

private:
    PrintUiDriverServices() = default;
    virtual ~PrintUiDriverServices() = default;
    LONG references_ = 1;
};
