#pragma once
// The zlib DLL as this platform loads it. On Windows the system loads the
// DLL "zlib1x64" from the path its registry names; here that path names the
// host's own libz (scripts/register-zlib.sh records it), loaded through
// LoadLibraryW. The entry points are zlib's, so the stream record handed to
// them must have the layout of the library that is loaded: the host's.
//
// That layout differs from the one on 64-bit Windows. zlib's uLong fields
// (total_in, total_out, adler, reserved) are C's unsigned long: 32 bits on
// Windows, where the record is 88 bytes, but 64 bits on this Linux ABI
// (LP64), where the record is 112 bytes. The record below is the host's, and
// deflateInit_ is given its size; zlib refuses a record of another size
// (Z_VERSION_ERROR), so a mismatch fails instead of corrupting memory.
#include <cstddef>
#include <cstdint>

namespace zlibdll {

// One compression or decompression in progress: zlib's z_stream on the host.
struct Stream {
    const unsigned char* next_in;  // next input byte
    uint32_t avail_in;             // bytes available at next_in
    uint64_t total_in;             // input bytes read so far
    unsigned char* next_out;       // where the next output byte goes
    uint32_t avail_out;            // free space at next_out
    uint64_t total_out;            // output bytes written so far
    const char* msg;               // last error message, null when none
    void* state;                   // zlib's own state
    void* (*zalloc)(void* opaque, uint32_t items, uint32_t size);  // null: zlib's allocator
    void (*zfree)(void* opaque, void* address);                     // null: zlib's allocator
    void* opaque;                  // passed to zalloc and zfree
    int data_type;                 // zlib's guess at the data's kind
    uint64_t adler;                // Adler-32 of the uncompressed data
    uint64_t reserved;
};
static_assert(sizeof(void*) == 8 && sizeof(unsigned long) == 8, "the record follows the LP64 layout");
static_assert(sizeof(Stream) == 112, "zlib's z_stream on the host");
static_assert(offsetof(Stream, total_out) == 40 && offsetof(Stream, adler) == 96, "zlib's z_stream on the host");

// Flush values.
constexpr int kNoFlush = 0;
constexpr int kFinish = 4;

// Results.
constexpr int kOk = 0;
constexpr int kStreamEnd = 1;
constexpr int kNeedDict = 2;
constexpr int kErrno = -1;
constexpr int kStreamError = -2;
constexpr int kDataError = -3;
constexpr int kMemError = -4;
constexpr int kBufError = -5;
constexpr int kVersionError = -6;

// Compression levels.
constexpr int kBestCompression = 9;

// The entry points, by the names GetProcAddress finds them under.
typedef int (*DeflateInitProc)(Stream* stream, int level, const char* version, int recordSize);  // "deflateInit_"
typedef int (*DeflateProc)(Stream* stream, int flush);                                          // "deflate"
typedef int (*DeflateEndProc)(Stream* stream);                                                  // "deflateEnd"
typedef int (*DeflateResetProc)(Stream* stream);                                                // "deflateReset"
typedef int (*DeflateInit2Proc)(Stream* stream, int level, int method, int windowBits, int memLevel, int strategy,
                                const char* version, int recordSize);  // "deflateInit2_"
typedef int (*InflateInitProc)(Stream* stream, const char* version, int recordSize);            // "inflateInit_"
typedef int (*InflateProc)(Stream* stream, int flush);                                          // "inflate"
typedef int (*InflateEndProc)(Stream* stream);                                                  // "inflateEnd"

}  // namespace zlibdll
