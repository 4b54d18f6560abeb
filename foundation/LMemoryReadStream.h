#pragma once
// LMemoryReadStream: a read-only COM stream over a block of memory that
// belongs to the caller (LComStream.h for the common rules). Attach the
// block through GetReader().Attach before use; the block must outlive the
// stream. Typed reads serve the font parser (big-endian) and the DIB
// decoder (little-endian).
//
// IStream: Read copies min(cb, remaining) bytes and answers S_OK when all cb
// came, else S_FALSE (0 bytes at the end). Seek moves within the block; a
// target before the start fails with STG_E_INVALIDFUNCTION and moves
// nothing, a target beyond the end fails the same way and leaves the
// position at the end, so that later reads deliver nothing. Write is
// E_NOTIMPL; Stat reports the block's size; CopyTo writes to another
// stream.
#include <cstdint>

#include "foundation/LComStream.h"
#include "foundation/LMemoryReader.h"

class LMemoryReadStream : public LComStream
{
public:
    LMemoryReader& GetReader() { return reader_; }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    // Copies cb bytes to pstm in chunks of 8192 bytes: S_OK when all went;
    // S_FALSE when the block ended first; the target's error (or
    // STG_E_WRITEFAULT when it took fewer bytes than offered) when a write
    // failed; E_POINTER for a null target. The counts read and written so
    // far are stored in every case but the null target.
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    // min(count, remaining) bytes; the count.
    uint64_t ReadBytes(void* destination, uint64_t count) { return reader_.ReadBytes(destination, count); }
    // To min(position, size); the bytes remaining after it.
    uint64_t SetPosition(uint64_t position) { return reader_.SetPosition(position); }

    // Typed reads: true when all the value's bytes were there. A short read
    // still takes the bytes that were left and answers false; value is then
    // 0 with those bytes in its first places, unconverted.
    bool ReadU8(uint8_t& value);
    bool ReadU16LE(uint16_t& value);
    bool ReadU32LE(uint32_t& value);
    bool ReadU16BE(uint16_t& value);
    bool ReadS16BE(int16_t& value);
    bool ReadU32BE(uint32_t& value);
    // A 16.16 fixed-point value, as its 32 bits.
    bool ReadFixedBE(uint32_t& value);
    bool ReadU64BE(uint64_t& value);

private:
    LMemoryReader reader_;
};
