#pragma once
// LMemoryWriteStream: a growable COM write stream into a caller's byte
// array (LComStream.h for the common rules). Attach the array through
// GetWriter().Attach, which empties it; the array keeps what was written
// when the stream goes (its destructor detaches the cursor). Typed writes
// serve the font writer (big-endian).
//
// IStream: Write writes at the position, growing the array (LMemoryWriter),
// and answers S_OK, or E_OUTOFMEMORY with nothing written when the array
// cannot grow. Seek moves within what was written; a target before the
// start or beyond the size fails with STG_E_INVALIDFUNCTION and moves
// nothing. Read and CopyTo are E_NOTIMPL; Stat reports the size written.
#include <cstdint>

#include "foundation/LComStream.h"
#include "foundation/LMemoryWriter.h"

class LMemoryWriteStream : public LComStream
{
public:
    ~LMemoryWriteStream() override { writer_.Detach(); }

    LMemoryWriter& GetWriter() { return writer_; }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    // count, or 0 when nothing could be written.
    uint64_t WriteBytes(const void* source, uint64_t count) { return writer_.WriteBytes(source, count); }
    // To position when it is at most the size; false, not moving, otherwise.
    bool SetPosition(uint64_t position) { return writer_.SetPosition(position); }

    // Typed writes; true when all the value's bytes were written.
    bool WriteU8(uint8_t value);
    bool WriteU16BE(uint16_t value);
    bool WriteS16BE(int16_t value);
    bool WriteU32BE(uint32_t value);
    // A 16.16 fixed-point value, as its 32 bits.
    bool WriteFixedBE(uint32_t value);
    bool WriteU64BE(uint64_t value);

private:
    LMemoryWriter writer_;
};
