// The host's zlib behind a DLL that offers only some of its entry points:
// the six every zlib DLL has, and deflateInit2_ and deflateReset unless the
// build leaves one out (ZLIB_SUBSET_WITHOUT_INIT2, ZLIB_SUBSET_WITHOUT_RESET),
// as an older or smaller zlib DLL would. Each forwards to the host's
// function, found in its own handle of libz: a call by the same name could
// bind to this module's export again.
#include <dlfcn.h>
#include <zlib.h>

namespace {

template <typename F>
F Real(const char* name)
{
    static void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    return zlib ? reinterpret_cast<F>(dlsym(zlib, name)) : nullptr;
}

}  // namespace

#define SUBSET_EXPORT extern "C" __attribute__((visibility("default")))

SUBSET_EXPORT int deflateInit_(z_stream* stream, int level, const char* version, int size)
{
    static auto real = Real<int (*)(z_stream*, int, const char*, int)>("deflateInit_");
    return real ? real(stream, level, version, size) : Z_VERSION_ERROR;
}
SUBSET_EXPORT int deflate(z_stream* stream, int flush)
{
    static auto real = Real<int (*)(z_stream*, int)>("deflate");
    return real ? real(stream, flush) : Z_STREAM_ERROR;
}
SUBSET_EXPORT int deflateEnd(z_stream* stream)
{
    static auto real = Real<int (*)(z_stream*)>("deflateEnd");
    return real ? real(stream) : Z_STREAM_ERROR;
}
SUBSET_EXPORT int inflateInit_(z_stream* stream, const char* version, int size)
{
    static auto real = Real<int (*)(z_stream*, const char*, int)>("inflateInit_");
    return real ? real(stream, version, size) : Z_VERSION_ERROR;
}
SUBSET_EXPORT int inflate(z_stream* stream, int flush)
{
    static auto real = Real<int (*)(z_stream*, int)>("inflate");
    return real ? real(stream, flush) : Z_STREAM_ERROR;
}
SUBSET_EXPORT int inflateEnd(z_stream* stream)
{
    static auto real = Real<int (*)(z_stream*)>("inflateEnd");
    return real ? real(stream) : Z_STREAM_ERROR;
}
#ifndef ZLIB_SUBSET_WITHOUT_INIT2
SUBSET_EXPORT int deflateInit2_(z_stream* stream, int level, int method, int windowBits, int memLevel, int strategy,
                                const char* version, int size)
{
    static auto real = Real<int (*)(z_stream*, int, int, int, int, int, const char*, int)>("deflateInit2_");
    return real ? real(stream, level, method, windowBits, memLevel, strategy, version, size) : Z_VERSION_ERROR;
}
#endif
#ifndef ZLIB_SUBSET_WITHOUT_RESET
SUBSET_EXPORT int deflateReset(z_stream* stream)
{
    static auto real = Real<int (*)(z_stream*)>("deflateReset");
    return real ? real(stream) : Z_STREAM_ERROR;
}
#endif
