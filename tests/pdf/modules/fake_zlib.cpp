// A stand-in for the zlib DLL whose deflate does what the test tells it:
// fill every output buffer it is given until a target size is reached, or
// answer a fixed result without moving anything. Built a second time
// without "inflateEnd", as a DLL the writer must refuse.
#include <cstdint>
#include <cstring>

#include "winplat/zlib_dll.h"

namespace {

enum Mode { kFill = 0, kAnswer = 1 };

Mode g_mode = kFill;
int g_answer = zlibdll::kOk;
uint64_t g_target = 0;
int g_deflateCalls = 0;
int g_endCalls = 0;

}  // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// mode 0: fill up to target bytes, then Z_STREAM_END; mode 1: answer.
FAKE_EXPORT void FakeZlibBehave(int mode, int answer, uint64_t target)
{
    g_mode = mode == kAnswer ? kAnswer : kFill;
    g_answer = answer;
    g_target = target;
    g_deflateCalls = 0;
    g_endCalls = 0;
}

FAKE_EXPORT int FakeZlibDeflateCalls() { return g_deflateCalls; }
FAKE_EXPORT int FakeZlibEndCalls() { return g_endCalls; }

FAKE_EXPORT int deflateInit_(zlibdll::Stream* stream, int, const char*, int recordSize)
{
    if (recordSize != static_cast<int>(sizeof(zlibdll::Stream)))
        return zlibdll::kVersionError;
    stream->state = &g_mode;
    return zlibdll::kOk;
}

FAKE_EXPORT int deflate(zlibdll::Stream* stream, int)
{
    ++g_deflateCalls;
    if (g_mode == kAnswer)
        return g_answer;
    stream->total_in += stream->avail_in;
    stream->next_in += stream->avail_in;
    stream->avail_in = 0;
    uint64_t left = g_target - stream->total_out;
    uint32_t now = left < stream->avail_out ? static_cast<uint32_t>(left) : stream->avail_out;
    memset(stream->next_out, 'x', now);
    stream->next_out += now;
    stream->avail_out -= now;
    stream->total_out += now;
    return stream->total_out == g_target ? zlibdll::kStreamEnd : zlibdll::kOk;
}

FAKE_EXPORT int deflateEnd(zlibdll::Stream* stream)
{
    ++g_endCalls;
    stream->state = nullptr;
    return zlibdll::kOk;
}

FAKE_EXPORT int inflateInit_(zlibdll::Stream*, const char*, int) { return zlibdll::kStreamError; }
FAKE_EXPORT int inflate(zlibdll::Stream*, int) { return zlibdll::kStreamError; }
#ifndef FAKE_ZLIB_WITHOUT_INFLATE_END
FAKE_EXPORT int inflateEnd(zlibdll::Stream*) { return zlibdll::kStreamError; }
#endif
