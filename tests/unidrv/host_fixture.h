#pragma once
// Helpers of the host tests: options that load the test plug-in with a page
// of a given size, and a hold on the test plug-in's module that attaches a
// TestPluginState for the test to read.
#include "host/unidrv/UnidrvHost.h"
#include "tests/unidrv/modules/test_plugin_state.h"
#include "winplat/loader.h"

namespace vtest {

constexpr const WCHAR* kTestPlugin = u"vellum_test_plugin";

inline UnidrvHostOptions TestPluginOptions(LONG width = 200, LONG height = 250, LONG bandHeight = 100)
{
    UnidrvHostOptions options;
    options.moduleName = kTestPlugin;
    options.paper = UnidrvPaper{width, height, 1};
    options.bandHeight = bandHeight;
    return options;
}

// Loads the test plug-in ahead of the host, so that the host's loads share
// the module, and attaches the state until the hold ends.
class TestPluginHold
{
public:
    explicit TestPluginHold(TestPluginState* state) : module_(LoadLibraryW(kTestPlugin))
    {
        if (module_)
            attach_ = reinterpret_cast<TestPluginAttachFunction>(
                reinterpret_cast<void (*)()>(GetProcAddress(module_, "TestPluginAttach")));
        if (attach_)
            attach_(state);
    }
    ~TestPluginHold()
    {
        if (attach_)
            attach_(nullptr);
        if (module_)
            FreeLibrary(module_);
    }
    bool IsValid() const { return attach_ != nullptr; }

private:
    HMODULE module_;
    TestPluginAttachFunction attach_ = nullptr;
};

// The page's pixel at (x, y) as 0xRRGGBB.
inline ULONG PixelAt(const std::vector<BYTE>& page, LONG stride, LONG x, LONG y)
{
    const BYTE* p = page.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
    return (static_cast<ULONG>(p[2]) << 16) | (static_cast<ULONG>(p[1]) << 8) | p[0];
}

}  // namespace vtest
