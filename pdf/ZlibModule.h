#pragma once
// ZlibModule: the zlib DLL "zlib1x64", found through the path the registry
// records for the component (LGetComponentPath, LComponentPath.h) and
// loaded at run time. The document makes one on its first compression and
// deletes it with itself, which unloads the DLL. Without the DLL, or when an
// entry point is missing, the module stays unloaded and every Deflate
// fails, so the writer writes its streams uncompressed.
//
// The stream record handed to the DLL has the layout of the library that is
// loaded (winplat/zlib_dll.h). When the DLL also offers deflateReset, one
// record serves every Deflate: a page holds thousands of small content
// streams, and setting zlib up afresh for each (a quarter megabyte of state
// allocated and freed) costs a hundred times the deflating itself.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LResult.h"
#include "winplat/types.h"
#include "winplat/zlib_dll.h"

class LProgress;

// The component name under which the DLL's path is registered.
extern const WCHAR kZlibComponentName[];

// Whether the component's path is registered and names an existing file.
bool IsZlibAvailable();
// kFailed when the path is not registered or its file is gone, else
// kCancelled when the progress says so, else kDone.
LResult CheckZlibAvailable(LProgress& progress);

class ZlibModule
{
public:
    // The output grows in steps of this many bytes.
    static constexpr uint64_t kOutputStep = 1048576;

    // Loads the registered DLL and binds its six entry points; when one is
    // missing the DLL is freed again at once and the module stays unloaded.
    ZlibModule();
    // Unloads the DLL.
    virtual ~ZlibModule();
    ZlibModule(const ZlibModule&) = delete;
    ZlibModule& operator=(const ZlibModule&) = delete;

    bool IsLoaded() const { return loaded; }

    // Deflates the whole input at level 9 into out, which then holds exactly
    // the bytes produced (zlib format: header, data, Adler-32). kDone;
    // kCancelled when the progress asks for it; kFailed when the module is
    // not loaded, the input is larger than zlib takes in one call (4 GiB - 1
    // bytes), memory runs out or zlib answers an error. On failure out's
    // contents are undefined.
    LResult Deflate(const void* input, uint64_t size, LProgress* progress, LArray<unsigned char>& out);

private:
    bool loaded = false;
    HMODULE module = nullptr;
    zlibdll::DeflateInitProc deflateInit_ = nullptr;
    zlibdll::DeflateProc deflate = nullptr;
    zlibdll::DeflateEndProc deflateEnd = nullptr;
    zlibdll::InflateInitProc inflateInit_ = nullptr;
    zlibdll::InflateProc inflate = nullptr;
    zlibdll::InflateEndProc inflateEnd = nullptr;
    // Optional; without it every Deflate sets its stream up and ends it.
    zlibdll::DeflateResetProc deflateReset = nullptr;

    // The stream of the next Deflate, reset when it was kept, else set up;
    // false when zlib refuses. FinishStream keeps it for the next call after
    // a complete run when it can be reset, and ends it otherwise.
    bool OpenStream();
    void FinishStream(bool complete);

    zlibdll::Stream stream = {};
    bool streamKept = false;
};
