/*
 * Implements the memory write stream's IStream methods and big-endian typed writes on one
 * LMemoryWriter cursor. Write and the typed writes all go through WriteBytes. Seek shares
 * GetSeekTarget with the read stream, then asks the writer, which refuses positions past the size.
 */
#include "foundation/LMemoryWriteStream.h"

#include "foundation/LByteOrder.h"

namespace {

// One typed value, stored by store and written whole.
template <typename T>
bool WriteValue(LMemoryWriter& writer, T value, void (*store)(unsigned char*, T))
{
    // Filled completely by store before the write, so every byte written is defined.
    unsigned char bytes[sizeof(T)];
    store(bytes, value);
    return writer.WriteBytes(bytes, sizeof(T)) == sizeof(T);
}

void StoreU8(unsigned char* p, uint8_t v) { p[0] = v; }

}  // namespace

HRESULT LMemoryWriteStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    uint64_t written = writer_.WriteBytes(pv, cb);
    if (pcbWritten)
        *pcbWritten = static_cast<ULONG>(written);
    // WriteBytes writes all or nothing, so any shortfall means the array could not grow.
    return written == cb ? S_OK : E_OUTOFMEMORY;
}

HRESULT LMemoryWriteStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    uint64_t target = 0;
    if (!GetSeekTarget(dlibMove, dwOrigin, writer_.GetPosition(), writer_.GetSize(), target) ||
        !writer_.SetPosition(target))
        return STG_E_INVALIDFUNCTION;
    if (plibNewPosition)
        plibNewPosition->QuadPart = target;
    return S_OK;
}

HRESULT LMemoryWriteStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    return FillStat(pstatstg, grfStatFlag, writer_.GetSize());
}

bool LMemoryWriteStream::WriteU8(uint8_t value) { return WriteValue(writer_, value, StoreU8); }
bool LMemoryWriteStream::WriteU16BE(uint16_t value) { return WriteValue(writer_, value, LStoreBE16); }
// The two's-complement bits of value; for example, -2 is written as FF FE.
bool LMemoryWriteStream::WriteS16BE(int16_t value) { return WriteU16BE(static_cast<uint16_t>(value)); }
bool LMemoryWriteStream::WriteU32BE(uint32_t value) { return WriteValue(writer_, value, LStoreBE32); }
bool LMemoryWriteStream::WriteFixedBE(uint32_t value) { return WriteU32BE(value); }
bool LMemoryWriteStream::WriteU64BE(uint64_t value) { return WriteValue(writer_, value, LStoreBE64); }
