#pragma once
// LFileStream: a write-only COM stream over a file (LComStream.h for the
// common rules), for the page-image encoders and the BMP writer. Open the
// file through GetFile() (LFile::Create) before use; the stream owns the
// file and closes it when it goes.
//
// IStream: Write writes at the file pointer and answers S_OK when every
// byte went, otherwise the Windows error as an HRESULT (a full disk:
// HRESULT_FROM_WIN32(ERROR_DISK_FULL)), with the bytes that did go in
// *pcbWritten. Seek moves the file pointer (beyond the end is allowed) and
// answers Windows' refusal as an HRESULT, with the pointer left where it
// was. Read, CopyTo are E_NOTIMPL; Stat reports the file's size.
//
// A write that came back short is remembered (HasWriteFailed), so that an
// encoder that drops a write's answer cannot make a partial file look whole.
#include <cstdint>

#include "foundation/LComStream.h"
#include "foundation/LFile.h"

class LFileStream : public LComStream
{
public:
    LFile& GetFile() { return file_; }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    // The count LFile::Write reports.
    DWORD WriteBytes(const void* source, DWORD count) { return Wrote(file_.Write(source, count), count); }
    // To an absolute file position; true when Windows moved the pointer.
    bool SeekTo(uint64_t position) { return file_.SetPosition(position); }
    // Little-endian values; true when all bytes were written.
    bool WriteUInt16(uint16_t value);
    bool WriteUInt32(uint32_t value) { return Wrote(file_.WriteUInt32(value) ? 4 : 0, 4) == 4; }
    // A write of this stream came back short.
    bool HasWriteFailed() const { return writeFailed_; }

private:
    DWORD Wrote(DWORD written, DWORD wanted)
    {
        if (written != wanted)
            writeFailed_ = true;
        return written;
    }

    LFile file_;
    bool writeFailed_ = false;
};
