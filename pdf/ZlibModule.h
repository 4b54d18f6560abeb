#pragma once
// ZlibModule: the zlib DLL "zlib1x64", found through the path the registry
// records for the component (LGetComponentPath, LComponentPath.h) and
// loaded at run time. The document makes one on its first compression and
// deletes it with itself, which unloads the DLL. Without the DLL, or when an
// entry point is missing, the module stays unloaded and every Deflate
// fails, so the writer writes its streams uncompressed.
//
// The stream record handed to the DLL has the layout of the library that is
// loaded (winplat/zlib_dll.h). A page holds thousands of small content
// streams, and setting zlib up for each with its default window (a quarter
// megabyte of state allocated, and a hash table cleared) costs far more
// than deflating a few bytes. So, when the DLL offers them, two optional
// entry points serve: deflateInit2_ sets a stream up with a window and a
// memory level fitted to the piece, and deflateReset keeps one stream of
// each fitted size for every later piece of that size. Either way the bytes
// are those zlib's default level-9 stream makes of the piece (see Deflate).
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LResult.h"
#include "pdf/ZlibInput.h"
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
    // An output that outgrows its first block grows to twice its size, by
    // this many bytes at least.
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
    // As Deflate, of the size bytes that input gives, read a piece of at
    // most kInputPiece bytes at a time: the same output bytes. kFailed also
    // when the input fails to give its bytes.
    LResult DeflateFrom(ZlibInput& input, uint64_t size, LProgress* progress, LArray<unsigned char>& out);
    static constexpr uint64_t kInputPiece = 262144;
    // As Deflate, for the writer's content pieces, which come by the
    // thousand: the output is left in a block the module keeps, when it fits
    // there (the output of any input of at most kKeptInput bytes does), so
    // that no block is allocated and freed for each piece; else in spill, as
    // Deflate leaves out. On kDone *packed points at the bytes and
    // *packedLength holds their count; kept bytes stay valid until the next
    // call of any of the three deflates. The same bytes as Deflate's.
    LResult DeflatePiece(const void* input, uint64_t size, LArray<unsigned char>& spill,
                         const unsigned char** packed, uint64_t* packedLength);
    static constexpr uint64_t kKeptInput = 16384;

private:
    bool loaded = false;
    HMODULE module = nullptr;
    zlibdll::DeflateInitProc deflateInit_ = nullptr;
    zlibdll::DeflateProc deflate = nullptr;
    zlibdll::DeflateEndProc deflateEnd = nullptr;
    zlibdll::InflateInitProc inflateInit_ = nullptr;
    zlibdll::InflateProc inflate = nullptr;
    zlibdll::InflateEndProc inflateEnd = nullptr;
    // Optional; without deflateReset every Deflate sets its stream up and
    // ends it, without deflateInit2_ every stream has zlib's default window.
    zlibdll::DeflateResetProc deflateReset = nullptr;
    zlibdll::DeflateInit2Proc deflateInit2_ = nullptr;

    // The three deflates: the whole input at whole, or (whole null) a piece
    // at a time from pieces. With packed set, the output starts in the kept
    // block and moves to out only when it outgrows it; *packed then points
    // at wherever the bytes are.
    LResult Run(const unsigned char* whole, ZlibInput* pieces, uint64_t size, LProgress* progress,
                LArray<unsigned char>& out, const unsigned char** packed);

    // Streams by window: 2^9 to 2^15 bytes; the last is zlib's default.
    static constexpr int kSmallestWindowBits = 9;
    static constexpr int kWindowClasses = 7;
    // The window class for a piece of size bytes.
    int ClassOf(uint64_t size) const;

    // The stream of the class for the next Deflate, reset when it was kept,
    // else set up; null when zlib refuses. FinishStream keeps it for the
    // next call after a complete run when it can be reset, and ends it
    // otherwise.
    zlibdll::Stream* OpenStream(int windowClass);
    void FinishStream(int windowClass, bool complete);

    zlibdll::Stream streams[kWindowClasses] = {};
    bool streamKept[kWindowClasses] = {};
    // DeflatePiece's output block, made on its first use, room for zlib's
    // bound of kKeptInput bytes with any window; empty when it could not be
    // had, and every output then goes to spill. keptCount: the bytes the
    // last run left there.
    static constexpr uint64_t kKeptCapacity = kKeptInput + kKeptInput / 8 + kKeptInput / 64 + 64;
    bool MakeKeptOutput();
    LArray<unsigned char> keptOutput;
    bool keptOutputTried = false;
    uint64_t keptCount = 0;
};
