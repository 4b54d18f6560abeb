#pragma once
// Helpers of the rendering plug-in's tests: the real vellumdrv loaded by
// name (its exports) or through the Unidrv stand-in, its OemPdev seen
// through the plug-in's own class, and the hand-over settings read and
// written as raw registry values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/unidrv/UnidrvHost.h"
#include "render_plugin/OemPdev.h"
#include "winplat/file.h"
#include "winplat/loader.h"
#include "winplat/registry.h"

namespace vtest {

constexpr const WCHAR* kRenderPlugin = u"vellumdrv";
constexpr const WCHAR* kSettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Host options that load vellumdrv with a page of the given size in bands.
inline UnidrvHostOptions RenderOptions(LONG width = 200, LONG height = 250, LONG bandHeight = 100)
{
    UnidrvHostOptions options;
    options.moduleName = kRenderPlugin;
    options.paper = UnidrvPaper{width, height, 1};
    options.bandHeight = bandHeight;
    return options;
}

// The OemPdev that the loaded plug-in made for the host's device. The
// shared library and the tests build OemPdev from the same sources.
inline OemPdev* PdevOf(UnidrvHost& host) { return OemPdev::FromDevObj(host.GetDevice().GetDevObj()); }

// A rendered band of width x height 24-bit pixels, every byte its fill,
// rows padded to 4 bytes as Unidrv hands them over.
struct SolidBand {
    SolidBand(LONG width, LONG height, BYTE fill)
        : bits(static_cast<size_t>((width * 3 + 3) & ~3) * static_cast<size_t>(height > 0 ? height : 0), fill)
    {
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biSizeImage = static_cast<DWORD>(bits.size());
    }
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
};

// vellumdrv loaded by its bare name, with its exports.
class RenderModule
{
public:
    RenderModule() : module_(LoadLibraryW(kRenderPlugin)) {}
    ~RenderModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    bool IsLoaded() const { return module_ != nullptr; }
    // Lets the module go now (DllMain runs at process detach); true when it was loaded.
    bool Free()
    {
        HMODULE module = module_;
        module_ = nullptr;
        return module && FreeLibrary(module);
    }
    template <typename F>
    F Export(const char* name) const
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_;
};

// Creates every missing folder of a Windows path ("C:\\a\\b").
inline void MakeFolders(const std::u16string& folder)
{
    for (size_t at = folder.find(u'\\', 3);; at = folder.find(u'\\', at + 1)) {
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
        if (at == std::u16string::npos)
            break;
    }
}

// A REG_SZ setting as the settings store writes it, the terminator included.
inline void PutSetting(const WCHAR* name, const std::u16string& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A setting's text: "<missing>" when it is not there, "<type n>" when it
// is not a terminated REG_SZ.
inline std::u16string GetSetting(const WCHAR* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return u"<missing>";
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> bytes;
    bool found = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        bytes.assign(size, 0);
        found = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    if (!found)
        return u"<missing>";
    const WCHAR* text = reinterpret_cast<const WCHAR*>(bytes.data());
    size_t units = bytes.size() / sizeof(WCHAR);
    if (type != REG_SZ || bytes.size() % sizeof(WCHAR) || units == 0 || text[units - 1] != 0)
        return u"<type " + std::u16string(1, static_cast<WCHAR>(u'0' + type)) + u">";
    return std::u16string(text, units - 1);
}

}  // namespace vtest
