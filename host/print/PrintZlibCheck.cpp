/*
 * Checks whether the registered zlib component can be found, loaded and bound. It gets the path
 * from LGetComponentPath, loads it with LoadLibraryW, then binds each entry point with
 * GetProcAddress. The first step that fails gives the message, and "" means all passed.
 */
#include "host/print/PrintZlibCheck.h"

#include "foundation/LComponentPath.h"
#include "host/print/PrintSettings.h"
#include "winplat/loader.h"

namespace {

// The component and the entry points the PDF writer binds.
constexpr WCHAR kZlibComponent[] = u"zlib1x64";
const char* const kZlibEntryPoints[] = {"deflateInit_", "deflate", "deflateEnd", "inflateInit_", "inflate",
                                        "inflateEnd"};

}  // namespace

std::string DescribeMissingZlib()
{
    WCHAR path[MAX_PATH];
    if (!LGetComponentPath(kZlibComponent, path)) {
        // A failed lookup with an empty path is reported as no registration; a failed lookup with
        // a path is reported as a missing file.
        if (!path[0])
            return "zlib is not registered (no value Path under HKLM or HKCU\\Software\\Wendrak "
                   "Software\\Components\\zlib1x64; scripts/register-zlib.sh records it)";
        return "the registered zlib " + PrintHostPath(path) + " does not exist";
    }
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return "the registered zlib " + PrintHostPath(path) + " cannot be loaded";
    std::string missing;
    // Only the first absent entry point is named, and the module is freed before the answer either
    // way.
    for (const char* name : kZlibEntryPoints) {
        if (!GetProcAddress(module, name)) {
            missing = name;
            break;
        }
    }
    FreeLibrary(module);
    if (!missing.empty())
        return "the registered zlib " + PrintHostPath(path) + " has no " + missing;
    return std::string();
}
