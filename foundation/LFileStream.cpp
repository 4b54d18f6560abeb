/*
 * Implements the write, seek and stat calls of a write-only COM stream over the LFile it owns,
 * plus little-endian write helpers. Each write made through the stream's own methods goes through
 * Wrote, which latches the short-write flag, so HasWriteFailed covers them all.
 */
#include "foundation/LFileStream.h"

#include "foundation/LByteOrder.h"
#include "winplat/errors.h"

namespace {

// The HRESULT of the Windows failure just reported.
HRESULT LastFailure(HRESULT fallback)
{
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : fallback;
}

}  // namespace

HRESULT LFileStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    // Cleared first so that a short write Windows reported no error for is answered as
    // STG_E_WRITEFAULT, not as a stale error.
    SetLastError(ERROR_SUCCESS);
    DWORD written = cb > 0 ? Wrote(file_.Write(pv, cb), cb) : 0;
    if (pcbWritten)
        *pcbWritten = written;
    return written == cb ? S_OK : LastFailure(STG_E_WRITEFAULT);
}

HRESULT LFileStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    DWORD method = FILE_BEGIN;
    if (dwOrigin == STREAM_SEEK_CUR)
        method = FILE_CURRENT;
    else if (dwOrigin == STREAM_SEEK_END)
        method = FILE_END;
    else if (dwOrigin != STREAM_SEEK_SET)
        dlibMove.QuadPart = 0;
    LARGE_INTEGER position;
    SetLastError(ERROR_SUCCESS);
    if (!SetFilePointerEx(file_.GetHandle(), dlibMove, &position, method))
        return LastFailure(STG_E_INVALIDFUNCTION);
    if (plibNewPosition)
        plibNewPosition->QuadPart = static_cast<ULONGLONG>(position.QuadPart);
    return S_OK;
}

HRESULT LFileStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    return FillStat(pstatstg, grfStatFlag, file_.GetSize());
}

bool LFileStream::WriteUInt16(uint16_t value)
{
    unsigned char bytes[2];
    // The low byte goes first, at bytes[0].
    LStoreLE16(bytes, value);
    return Wrote(file_.Write(bytes, 2), 2) == 2;
}
