/*
 * Supplies the IUnknown members, the unsupported IStream members and two helpers that the derived
 * streams' Seek and Stat build on. Derived streams override Read, Write or CopyTo where they
 * support them, and pass their own position and size to the helpers.
 */
#include "foundation/LComStream.h"

#include <cstring>

#include "winplat/com.h"

HRESULT LComStream::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IStream)
        return E_NOINTERFACE;
    *object = static_cast<IStream*>(this);
    // The pointer handed out is a new reference, so the caller owes one Release for it.
    AddRef();
    return S_OK;
}

ULONG LComStream::AddRef() { return static_cast<ULONG>(++referenceCount_); }

ULONG LComStream::Release()
{
    if (--referenceCount_ == 0) {
        delete this;
        return 0;
    }
    return static_cast<ULONG>(referenceCount_);
}

HRESULT LComStream::Read(void*, ULONG, ULONG*) { return E_NOTIMPL; }
HRESULT LComStream::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }
HRESULT LComStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT LComStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }
HRESULT LComStream::Commit(DWORD) { return E_NOTIMPL; }
HRESULT LComStream::Revert() { return E_NOTIMPL; }
HRESULT LComStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT LComStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT LComStream::Clone(IStream**) { return E_NOTIMPL; }

bool LComStream::GetSeekTarget(LARGE_INTEGER move, DWORD origin, uint64_t position, uint64_t size,
                               uint64_t& target)
{
    int64_t from = 0;
    int64_t distance = move.QuadPart;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        from = static_cast<int64_t>(position);
        break;
    case STREAM_SEEK_END:
        from = static_cast<int64_t>(size);
        break;
    default:
        // An unknown origin becomes a successful seek to offset 0 rather than an error.
        distance = 0;
        break;
    }
    int64_t result = 0;
    // Example: position 100, STREAM_SEEK_CUR, move -30 gives 70; move -130 gives -30 and fails, as
    // does a sum that overflows int64.
    if (__builtin_add_overflow(from, distance, &result) || result < 0)
        return false;
    target = static_cast<uint64_t>(result);
    return true;
}

HRESULT LComStream::FillStat(STATSTG* stat, DWORD flags, uint64_t size)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    memset(stat, 0, sizeof *stat);
    if (!(flags & STATFLAG_NONAME)) {
        // The one-character buffer holds only the terminator; if it cannot be allocated, pwcsName
        // is null and S_OK is still returned.
        LPOLESTR name = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(OLECHAR)));
        if (name)
            name[0] = 0;
        stat->pwcsName = name;
    }
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = size;
    return S_OK;
}
