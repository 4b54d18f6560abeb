/*
 * Implements the memory read stream's IStream methods and typed reads on one LMemoryReader cursor,
 * which holds the only position state. Read, CopyTo and the typed reads all advance that cursor
 * through ReadBytes. Seek computes a target with the shared GetSeekTarget helper and then moves
 * the cursor. Typed reads go through ReadValue, which pairs a byte count with a byte-order loader.
 */
#include "foundation/LMemoryReadStream.h"

#include <cstring>

#include "foundation/LByteOrder.h"
#include "foundation/LNumeric.h"

namespace {

// Bytes moved per write in CopyTo; the chunk buffer lives on the stack, so this also bounds its
// stack use.
constexpr uint64_t kCopyChunk = 8192;

// One typed value: its bytes converted by load, or, when fewer were left,
// those bytes unconverted in a zeroed value.
template <typename T>
bool ReadValue(LMemoryReader& reader, T& value, T (*load)(const unsigned char*))
{
    // Zeroed so that, on a short read, the bytes past those taken stay 0.
    unsigned char bytes[sizeof(T)] = {};
    bool whole = reader.ReadBytes(bytes, sizeof(T)) == sizeof(T);
    if (whole)
        value = load(bytes);
    else
        memcpy(&value, bytes, sizeof(T));
    return whole;
}

// A loader for the one-byte read, so that it fits the shape ReadValue expects.
uint8_t LoadU8(const unsigned char* p) { return p[0]; }
// The big-endian 16 bits taken as signed; for example, bytes FF FE load as 65534, which becomes
// -2.
int16_t LoadS16BE(const unsigned char* p) { return static_cast<int16_t>(LLoadBE16(p)); }

}  // namespace

HRESULT LMemoryReadStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    uint64_t read = reader_.ReadBytes(pv, cb);
    if (pcbRead)
        *pcbRead = static_cast<ULONG>(read);
    // A short read is S_FALSE, not an error; the stored count still tells how many bytes came.
    return read == cb ? S_OK : S_FALSE;
}

HRESULT LMemoryReadStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    uint64_t target = 0;
    if (!GetSeekTarget(dlibMove, dwOrigin, reader_.GetPosition(), reader_.GetSize(), target))
        return STG_E_INVALIDFUNCTION;
    // The cursor clamps the target to the size, so a target beyond the end leaves the position at
    // the end before the failure is reported.
    reader_.SetPosition(target);
    if (target > reader_.GetSize())
        return STG_E_INVALIDFUNCTION;
    if (plibNewPosition)
        plibNewPosition->QuadPart = target;
    return S_OK;
}

HRESULT LMemoryReadStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                  ULARGE_INTEGER* pcbWritten)
{
    if (!pstm)
        return E_POINTER;
    uint64_t read = 0;
    uint64_t written = 0;
    HRESULT result = S_OK;
    while (read < cb.QuadPart) {
        unsigned char chunk[kCopyChunk];
        // Each pass takes at most one chunk or what is left of cb; 0 bytes back means the block is
        // spent.
        uint64_t got = ReadBytes(chunk, LMin(kCopyChunk, cb.QuadPart - read));
        if (got == 0) {
            result = S_FALSE;
            break;
        }
        read += got;
        ULONG took = 0;
        HRESULT wrote = pstm->Write(chunk, static_cast<ULONG>(got), &took);
        // Counts what the target took, including on the pass that fails.
        written += took;
        // S_FALSE from the target or a short take ends the copy as a write fault, unless the
        // target reported its own failure.
        if (FAILED(wrote) || wrote == S_FALSE || took < got) {
            result = FAILED(wrote) ? wrote : STG_E_WRITEFAULT;
            break;
        }
    }
    if (pcbRead)
        pcbRead->QuadPart = read;
    if (pcbWritten)
        pcbWritten->QuadPart = written;
    return result;
}

HRESULT LMemoryReadStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    return FillStat(pstatstg, grfStatFlag, reader_.GetSize());
}

bool LMemoryReadStream::ReadU8(uint8_t& value) { return ReadValue(reader_, value, LoadU8); }
bool LMemoryReadStream::ReadU16LE(uint16_t& value) { return ReadValue(reader_, value, LLoadLE16); }
bool LMemoryReadStream::ReadU32LE(uint32_t& value) { return ReadValue(reader_, value, LLoadLE32); }
bool LMemoryReadStream::ReadU16BE(uint16_t& value) { return ReadValue(reader_, value, LLoadBE16); }
bool LMemoryReadStream::ReadS16BE(int16_t& value) { return ReadValue(reader_, value, LoadS16BE); }
bool LMemoryReadStream::ReadU32BE(uint32_t& value) { return ReadValue(reader_, value, LLoadBE32); }
// The same read as ReadU32BE; the fixed-point value is kept as raw bits.
bool LMemoryReadStream::ReadFixedBE(uint32_t& value) { return ReadValue(reader_, value, LLoadBE32); }
bool LMemoryReadStream::ReadU64BE(uint64_t& value) { return ReadValue(reader_, value, LLoadBE64); }
