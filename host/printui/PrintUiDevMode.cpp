/*
 * Builds a job's DEVMODE in one byte block and finds private parts in existing ones. Build sizes
 * every plug-in's part with OEMDM_SIZE, allocates the public DEVMODEW and all parts, and fills the
 * public fields. It then has each plug-in default its part and, when the earlier DEVMODE holds a
 * part of that signature, convert and merge it. Each request goes through Call, which logs it.
 */
#include "host/printui/PrintUiDevMode.h"

#include <cstdio>
#include <cstring>

#include "winplat/crt.h"

namespace {

// dmDriverExtra is a WORD.
constexpr DWORD kMaxPrivateBytes = 0xFFFF;
constexpr SHORT kResolution = 288;

}  // namespace

const OEM_DMEXTRAHEADER* FindPrintUiDevModePart(const DEVMODEW* devMode, DWORD signature, DWORD* size)
{
    // The walk starts dmSize bytes in, so dmSize must be readable and the caller's buffer must
    // hold dmDriverExtra bytes past it.
    if (!devMode || devMode->dmSize < offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD))
        return nullptr;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode) + devMode->dmSize;
    DWORD left = devMode->dmDriverExtra;
    while (left >= sizeof(OEM_DMEXTRAHEADER)) {
        OEM_DMEXTRAHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        // A size below the header's would not move the walk forward, and one past the remaining
        // bytes would leave the block; with 0x30 bytes left, a header claiming 0x40 ends the
        // search.
        if (header.dwSize < sizeof(OEM_DMEXTRAHEADER) || header.dwSize > left)
            return nullptr;
        if (header.dwSignature == signature) {
            if (size)
                *size = header.dwSize;
            return reinterpret_cast<const OEM_DMEXTRAHEADER*>(bytes);
        }
        bytes += header.dwSize;
        left -= header.dwSize;
    }
    return nullptr;
}

HRESULT PrintUiDevMode::Call(const PrintUiDevModePlugin& plugin, DWORD mode, const char* modeName,
                             OEMDMPARAM* param, std::string* error)
{
    HRESULT hr = plugin.devMode(mode, param);
    char line[160];
    std::snprintf(line, sizeof line, "%s %s 0x%08X", plugin.name.c_str(), modeName, static_cast<unsigned>(hr));
    calls_.push_back(line);
    if (FAILED(hr))
        *error = "the plug-in " + plugin.name + "'s DevMode(" + modeName + ") failed";
    return hr;
}

HRESULT PrintUiDevMode::Build(const std::vector<PrintUiDevModePlugin>& plugins, const WCHAR* printerName,
                              SHORT paperSize, SHORT orientation, const DEVMODEW* previous, std::string* error)
{
    block_.clear();
    offsets_.clear();
    plugins_ = plugins.size();
    calls_.clear();
    std::vector<DWORD> sizes;
    DWORD total = 0;
    for (const PrintUiDevModePlugin& plugin : plugins) {
        OEMDMPARAM param{};
        param.cbSize = sizeof param;
        HRESULT hr = Call(plugin, OEMDM_SIZE, "OEMDM_SIZE", &param, error);
        if (FAILED(hr))
            return hr;
        // total never passes 0xFFFF, so the subtraction cannot wrap; after 0xFF00 bytes, any part
        // over 0xFF bytes is refused, which keeps the sum within dmDriverExtra's WORD.
        if (param.cbBufSize < sizeof(OEM_DMEXTRAHEADER) || param.cbBufSize > kMaxPrivateBytes - total) {
            *error = "the plug-in " + plugin.name + "'s private part of " + std::to_string(param.cbBufSize) +
                     " bytes does not fit";
            return E_FAIL;
        }
        sizes.push_back(param.cbBufSize);
        total += param.cbBufSize;
    }
    block_.assign(sizeof(DEVMODEW) + total, 0);
    DEVMODEW* dm = GetPublic();
    if (previous) {
        WORD size = previous->dmSize;
        // Only as much of the earlier public part as both sides hold is copied, so a shorter
        // DEVMODE leaves the later fields zero.
        std::memcpy(dm, previous, size < sizeof(DEVMODEW) ? size : sizeof(DEVMODEW));
    } else {
        crt::wcsncpy(dm->dmDeviceName, printerName ? printerName : u"", CCHDEVICENAME - 1);
    }
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = static_cast<WORD>(total);
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    dm->dmOrientation = orientation;
    dm->dmPaperSize = paperSize;
    dm->dmPrintQuality = kResolution;
    dm->dmYResolution = kResolution;
    dm->dmColor = DMCOLOR_COLOR;
    if (!dm->dmCopies)
        dm->dmCopies = 1;

    DWORD offset = sizeof(DEVMODEW);
    std::vector<DWORD> offsets;
    // Parts follow in list order; with parts of 0x20 and 0x40 bytes, the second starts at
    // sizeof(DEVMODEW) + 0x20 and dmDriverExtra is 0x60.
    for (size_t i = 0; i < plugins.size(); ++i) {
        BYTE* part = block_.data() + offset;
        OEMDMPARAM param{};
        param.cbSize = sizeof param;
        param.pPublicDMIn = GetPublic();
        param.pPublicDMOut = GetPublic();
        param.pOEMDMOut = part;
        param.cbBufSize = sizes[i];
        HRESULT hr = Call(plugins[i], OEMDM_DEFAULT, "OEMDM_DEFAULT", &param, error);
        if (FAILED(hr))
            return hr;
        OEM_DMEXTRAHEADER header;
        std::memcpy(&header, part, sizeof header);
        DWORD earlierSize = 0;
        const OEM_DMEXTRAHEADER* earlier =
            previous ? FindPrintUiDevModePart(previous, header.dwSignature, &earlierSize) : nullptr;
        if (earlier) {
            // The earlier part is copied out first: its size field is
            // outside data, and the plug-in reads at most that much.
            const BYTE* from = reinterpret_cast<const BYTE*>(earlier);
            std::vector<BYTE> in(from, from + earlierSize);
            // Padding to the larger size keeps a read of cbBufSize bytes inside the copy; an
            // earlier 0x18-byte part for a 0x30-byte one gets 0x18 zero bytes appended.
            in.resize(earlierSize > sizes[i] ? earlierSize : sizes[i], 0);
            param.pOEMDMIn = in.data();
            hr = Call(plugins[i], OEMDM_CONVERT, "OEMDM_CONVERT", &param, error);
            if (FAILED(hr))
                return hr;
            // CONVERT wrote its result into the part itself, so MERGE is given a copy of that
            // result as input while it writes the same part.
            std::vector<BYTE> converted(part, part + sizes[i]);
            param.pOEMDMIn = converted.data();
            hr = Call(plugins[i], OEMDM_MERGE, "OEMDM_MERGE", &param, error);
            if (FAILED(hr))
                return hr;
        }
        offsets.push_back(offset);
        offset += sizes[i];
    }
    // Set only here, so after a failed Build the cleared offsets_ make GetPart return null.
    offsets_ = offsets;
    return S_OK;
}
