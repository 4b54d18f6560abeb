#pragma once
// LComStream: the common base of the library's COM streams (LFileStream,
// LMemoryReadStream, LMemoryWriteStream), which hand files and memory to
// code that sees only IStream (the GDI+ encoders) and offer typed members to
// the library's own code.
//
// Reference counting: a plain count, neither atomic nor locked, since a
// stream belongs to the thread that made it for one call chain. A new
// stream holds a count of 1; Release deletes a stream whose count it brings
// to 0. Streams are made as locals of the LStreamInstance forms
// (LStreamInstance.h), so a consumer must return every reference it takes,
// and must not keep one beyond the local's life.
//
// Common answers: QueryInterface gives the stream for IID_IUnknown and
// IID_IStream and E_NOINTERFACE (with *object null) otherwise; SetSize,
// Commit, Revert, LockRegion, UnlockRegion and Clone are E_NOTIMPL, and so
// are Read, Write and CopyTo where a stream does not provide them. A write
// or seek that fails answers an error HRESULT (FAILED), never S_FALSE, and
// a failed Seek leaves *plibNewPosition alone.
#include <cstdint>

#include "winplat/stream.h"

class LComStream : public IStream
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override;

    virtual ~LComStream() = default;

    int32_t GetReferenceCount() const { return referenceCount_; }

protected:
    LComStream() = default;
    LComStream(const LComStream&) = delete;
    LComStream& operator=(const LComStream&) = delete;

    // The target of a Seek from the stream's position and size:
    // STREAM_SEEK_SET from 0, STREAM_SEEK_CUR from position, STREAM_SEEK_END
    // from size, any other origin 0. False for a target before the start.
    static bool GetSeekTarget(LARGE_INTEGER move, DWORD origin, uint64_t position, uint64_t size,
                              uint64_t& target);
    // Stat's answer: the record cleared, type STGTY_STREAM, cbSize size, and
    // unless STATFLAG_NONAME an empty name from CoTaskMemAlloc (null when it
    // cannot be had), which the caller frees.
    static HRESULT FillStat(STATSTG* stat, DWORD flags, uint64_t size);

private:
    int32_t referenceCount_ = 1;
};
