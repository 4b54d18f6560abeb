#include "pdf/ZlibModule.h"

#include <cstring>

#include "foundation/LCheckedAlloc.h"
#include "foundation/LComponentPath.h"
#include "foundation/LNumeric.h"
#include "foundation/LPath.h"
#include "foundation/LProgress.h"
#include "winplat/loader.h"

const WCHAR kZlibComponentName[] = u"zlib1x64";

namespace {

// The zlib version the module asks for. zlib accepts any version of the
// same major number; the size of the record is what it checks closely.
constexpr char kRequestedVersion[] = "1.2.8";

// zlib's method, strategy and the header of its default stream at level 9
// (RFC 1950: CM 8 with a 32 KiB window, FLEVEL 3, FCHECK making the pair a
// multiple of 31).
constexpr int kDeflated = 8;
constexpr int kDefaultStrategy = 0;
constexpr unsigned char kDefaultHeader[2] = {0x78, 0xDA};
// deflate never matches farther back than its window less this much
// (zlib's MIN_LOOKAHEAD: the longest match and the shortest plus one).
constexpr uint64_t kWindowReserve = 258 + 3 + 1;
// The memory level of each fitted window class (2^9 to 2^14 bytes): the
// smallest whose symbol buffer, 2^(level + 6) entries, holds more symbols
// than any piece of the class has bytes, so that no piece is cut into two
// blocks where the default stream makes one.
constexpr int kMemoryLevels[] = {2, 4, 5, 6, 7, 8};

template <typename F>
bool Bind(HMODULE module, const char* name, F& function)
{
    // Through the generic function type, which converts to any other.
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

// The most zlib's deflate makes of size bytes with the default window and
// memory level (its compressBound: 5 bytes per stored block of 16 KiB and
// the stream's 6 bytes of header and check value, with room to spare), and
// with any other (its deflateBound for them: every block stored at worst).
uint64_t DefaultStreamBound(uint64_t size) { return size + (size >> 12) + (size >> 14) + (size >> 25) + 13; }
uint64_t AnyStreamBound(uint64_t size) { return size + ((size + 7) >> 3) + ((size + 63) >> 6) + 5 + 6; }

// Moves the first `used` bytes of block (out's own, or another the caller
// keeps) into a block of out twice as large as capacity, and at least one
// step larger, which block then names; false, with both unchanged, when
// the block cannot be had.
bool GrowOutput(LArray<unsigned char>& out, unsigned char*& block, uint64_t used, uint64_t& capacity)
{
    uint64_t larger = capacity + LMax(capacity, ZlibModule::kOutputStep);
    unsigned char* grown = static_cast<unsigned char*>(LCheckedAlloc(larger));
    if (!grown)
        return false;
    memcpy(grown, block, used);
    out.Adopt(grown, used);
    block = grown;
    capacity = larger;
    return true;
}

}  // namespace

bool IsZlibAvailable()
{
    WCHAR path[MAX_PATH];
    return LGetComponentPath(kZlibComponentName, path);
}

LResult CheckZlibAvailable(LProgress& progress)
{
    if (!IsZlibAvailable())
        return LResult::kFailed;
    return progress.IsCancelled() ? LResult::kCancelled : LResult::kDone;
}

ZlibModule::ZlibModule()
{
    WCHAR path[MAX_PATH];
    if (!LGetComponentPath(kZlibComponentName, path))
        return;
    module = LoadLibraryW(path);
    if (!module)
        return;
    // Every name is looked up, so that a missing one leaves no half-bound
    // module behind.
    bool bound = Bind(module, "deflateInit_", deflateInit_);
    bound = Bind(module, "deflate", deflate) && bound;
    bound = Bind(module, "deflateEnd", deflateEnd) && bound;
    bound = Bind(module, "inflateInit_", inflateInit_) && bound;
    bound = Bind(module, "inflate", inflate) && bound;
    bound = Bind(module, "inflateEnd", inflateEnd) && bound;
    if (bound) {
        loaded = true;
        Bind(module, "deflateReset", deflateReset);
        Bind(module, "deflateInit2_", deflateInit2_);
        return;
    }
    FreeLibrary(module);
    module = nullptr;
    deflateInit_ = nullptr;
    deflate = nullptr;
    deflateEnd = nullptr;
    inflateInit_ = nullptr;
    inflate = nullptr;
    inflateEnd = nullptr;
}

ZlibModule::~ZlibModule()
{
    if (loaded) {
        for (int i = 0; i < kWindowClasses; ++i) {
            if (streamKept[i])
                deflateEnd(&streams[i]);
        }
        FreeLibrary(module);
        module = nullptr;
    }
}

LResult ZlibModule::Deflate(const void* input, uint64_t size, LProgress* progress, LArray<unsigned char>& out)
{
    return Run(static_cast<const unsigned char*>(input), nullptr, size, progress, out, nullptr);
}

LResult ZlibModule::DeflateFrom(ZlibInput& input, uint64_t size, LProgress* progress, LArray<unsigned char>& out)
{
    return Run(nullptr, &input, size, progress, out, nullptr);
}

LResult ZlibModule::DeflatePiece(const void* input, uint64_t size, LArray<unsigned char>& spill,
                                 const unsigned char** packed, uint64_t* packedLength)
{
    const unsigned char* bytes = nullptr;
    LResult result = Run(static_cast<const unsigned char*>(input), nullptr, size, nullptr, spill, &bytes);
    *packed = result == LResult::kDone ? bytes : nullptr;
    *packedLength = result == LResult::kDone ? (bytes == spill.GetData() ? spill.GetCount() : keptCount) : 0;
    return result;
}

LResult ZlibModule::Run(const unsigned char* whole, ZlibInput* pieces, uint64_t size, LProgress* progress,
                        LArray<unsigned char>& out, const unsigned char** packed)
{
    if (!loaded || size > UINT32_MAX)
        return LResult::kFailed;
    LArray<unsigned char> piece;
    if (!whole && size > 0 && !piece.Reallocate(LMin(size, kInputPiece)))
        return LResult::kFailed;
    const int windowClass = ClassOf(size);
    // The output goes to block, of capacity bytes: the kept block, or out's.
    unsigned char* block = nullptr;
    uint64_t capacity = 0;
    if (packed && size <= kKeptInput && MakeKeptOutput()) {
        block = keptOutput.GetData();
        capacity = kKeptCapacity;
    } else {
        // One block for the whole output, as large as zlib's bound for the
        // stream: the output is written once, never moved. Where memory is
        // short for that, a first block of at most a step, grown as the
        // output needs.
        capacity = windowClass == kWindowClasses - 1 ? DefaultStreamBound(size) : AnyStreamBound(size);
        if (!out.Reallocate(capacity)) {
            capacity = LMin(size + size / 16 + 64, kOutputStep);
            if (!out.Reallocate(capacity))
                return LResult::kFailed;
        }
        block = out.GetData();
    }
    out.SetCount(0);

    zlibdll::Stream* opened = OpenStream(windowClass);
    if (!opened)
        return LResult::kFailed;
    zlibdll::Stream& stream = *opened;
    // The bytes handed to zlib so far. zlib's output does not depend on how
    // its input is cut into pieces while no flush is asked for.
    uint64_t given = 0;
    if (whole) {
        stream.next_in = whole;
        stream.avail_in = static_cast<uint32_t>(size);
        given = size;
    }

    int32_t status = LResult::kDone;
    for (;;) {
        if (progress && progress->IsCancelled()) {
            status = LResult::kCancelled;
            break;
        }
        if (stream.total_out > capacity ||
            (stream.total_out == capacity && !GrowOutput(out, block, stream.total_out, capacity))) {
            status = LResult::kFailed;
            break;
        }
        if (stream.avail_in == 0 && given < size) {
            const uint64_t count = LMin(size - given, kInputPiece);
            if (!pieces->Read(piece.GetData(), count)) {
                status = LResult::kFailed;
                break;
            }
            stream.next_in = piece.GetData();
            stream.avail_in = static_cast<uint32_t>(count);
            given += count;
        }
        uint64_t readBefore = stream.total_in;
        uint64_t writtenBefore = stream.total_out;
        stream.next_out = block + stream.total_out;
        stream.avail_out = static_cast<uint32_t>(LMin(capacity - stream.total_out, UINT32_MAX));
        int result = deflate(&stream, given == size ? zlibdll::kFinish : zlibdll::kNoFlush);
        if (result == zlibdll::kStreamEnd)
            break;
        // Every error ends the loop, and so does a call that moved nothing:
        // with output room and input given, zlib always moves on.
        if (result != zlibdll::kOk || (stream.total_in == readBefore && stream.total_out == writtenBefore)) {
            status = LResult::kFailed;
            break;
        }
    }
    if (status == LResult::kDone && stream.total_out > capacity)
        status = LResult::kFailed;
    const uint64_t written = status == LResult::kDone ? stream.total_out : 0;
    const bool kept = block != out.GetData();
    out.SetCount(kept ? 0 : written);
    keptCount = kept ? written : 0;
    // A fitted window is named in the stream's header; nothing else of the
    // stream differs from the default one: no match reaches farther back
    // than the piece, and no piece fills the symbol buffer. The header of
    // the default window says as much and keeps the bytes as they were.
    if (status == LResult::kDone && windowClass < kWindowClasses - 1 && written >= 2) {
        block[0] = kDefaultHeader[0];
        block[1] = kDefaultHeader[1];
    }
    if (packed)
        *packed = block;
    FinishStream(windowClass, status == LResult::kDone);
    return status;
}

bool ZlibModule::MakeKeptOutput()
{
    if (!keptOutputTried) {
        keptOutputTried = true;
        keptOutput.Reallocate(kKeptCapacity);
    }
    return keptOutput.IsSet();
}

int ZlibModule::ClassOf(uint64_t size) const
{
    if (!deflateInit2_)
        return kWindowClasses - 1;
    int windowClass = 0;
    while (windowClass < kWindowClasses - 1 && size + kWindowReserve > (uint64_t{1} << (kSmallestWindowBits + windowClass)))
        ++windowClass;
    return windowClass;
}

zlibdll::Stream* ZlibModule::OpenStream(int windowClass)
{
    zlibdll::Stream& stream = streams[windowClass];
    if (streamKept[windowClass]) {
        streamKept[windowClass] = false;
        if (deflateReset(&stream) == zlibdll::kOk)
            return &stream;
        deflateEnd(&stream);
    }
    memset(&stream, 0, sizeof stream);
    int result;
    if (windowClass == kWindowClasses - 1)
        result = deflateInit_(&stream, zlibdll::kBestCompression, kRequestedVersion, static_cast<int>(sizeof stream));
    else
        result = deflateInit2_(&stream, zlibdll::kBestCompression, kDeflated, kSmallestWindowBits + windowClass,
                               kMemoryLevels[windowClass], kDefaultStrategy, kRequestedVersion,
                               static_cast<int>(sizeof stream));
    return result == zlibdll::kOk ? &stream : nullptr;
}

void ZlibModule::FinishStream(int windowClass, bool complete)
{
    // A run that stopped part-way leaves zlib in the middle of a stream;
    // ending it is the one sure way back.
    if (complete && deflateReset) {
        streamKept[windowClass] = true;
        return;
    }
    deflateEnd(&streams[windowClass]);
}
