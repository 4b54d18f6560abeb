#pragma once
// What the test plug-in (test_plugin.cpp) is told and what it saw. A test
// owns one, hands it to the loaded module through its export
// TestPluginAttach, and reads it after the calls; the module keeps a state
// of its own while none is attached.
#include <string>
#include <vector>

#include "winplat/printoem.h"

// The private DEVMODE part of the test plug-in: {16, 'TPLG', 1, 0}.
constexpr DWORD kTestPluginSignature = 0x47504C54u;

struct TestPluginHookCall {
    ULONG index;
    std::vector<ULONG_PTR> args;
};

struct TestPluginBand {
    BITMAPINFOHEADER header;
    IPPARAMS params;
    LONG bandTop;  // the plug-in's own band top when the band arrived
    std::vector<BYTE> bits;
};

struct TestPluginState {
    // Told: the DDI indices EnableDriver reports (all 30 hooks while
    // hookAll), the DDI version it reports, an error DllGetClassObject
    // answers instead of its factory, and whether ImageProcessing is one of
    // its methods.
    bool hookAll = true;
    std::vector<ULONG> hooked;
    ULONG driverVersion = 0x30100;
    HRESULT classObjectError = S_OK;
    bool implementImageProcessing = true;

    // Seen.
    std::vector<std::string> methods;  // "GetInfo 1", "DevMode 2", "EnablePDEV", ...
    std::vector<TestPluginHookCall> hooks;
    std::vector<TestPluginBand> bands;  // of the current page, cleared by the StartPage hook
    bool servicesHeld = false;
    DEVOBJ devobj{};
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    std::vector<DRVFN> unidrvTable;
    DEVMODEW publicDevMode{};
    std::u16string printerName;
};

typedef TestPluginState* (*TestPluginAttachFunction)(TestPluginState* state);
