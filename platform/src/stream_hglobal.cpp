// IStream over a global memory block. The block and its logical size are
// shared by a stream and its clones (each with its own position); the
// block is freed with the last of them when the creator asked for that.
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "winplat/hglobal_stream.h"

namespace {

// State shared by a stream and all its clones: users counts the HGlobalStream objects over it,
// starting at 1 for the creator's, and lock guards size and the block's contents across them.
struct SharedBlock {
    std::mutex lock;
    std::atomic<ULONG> users{1};
    HGLOBAL block = nullptr;
    bool deleteOnRelease = false;
    ULONGLONG size = 0;  // the stream's size; the block may be larger

    // Each stream calls this once as it dies; the last one frees the block if deleteOnRelease is
    // set, then deletes the shared state.
    void Release()
    {
        if (--users == 0) {
            if (deleteOnRelease)
                GlobalFree(block);
            delete this;
        }
    }
};

class HGlobalStream final : public IStream
{
public:
    // Takes over one of shared's users counts, which the caller accounts for: the initial 1 at
    // creation, or the increment in Clone.
    explicit HGlobalStream(SharedBlock* shared) : shared_(shared) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) || IsEqualIID(riid, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // This is the stream's own count; at zero the stream gives up its share of the block before
    // deleting itself, and its position goes with it while clones keep theirs.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0) {
            shared_->Release();
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (pcbRead)
            *pcbRead = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> guard(shared_->lock);
        ULONG n = 0;
        // A position at or past the end reads nothing and still succeeds; otherwise n is the
        // smaller of cb and the bytes left, e.g. size 10, position 7 and cb 5 give 3.
        if (position_ < shared_->size) {
            const ULONGLONG left = shared_->size - position_;
            n = left < cb ? ULONG(left) : cb;
        }
        if (n) {
            BYTE* base = static_cast<BYTE*>(GlobalLock(shared_->block));
            if (!base)
                return E_OUTOFMEMORY;
            std::memcpy(pv, base + position_, n);
            GlobalUnlock(shared_->block);
        }
        position_ += n;
        if (pcbRead)
            *pcbRead = n;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        if (cb == 0)
            return S_OK;
        std::lock_guard<std::mutex> guard(shared_->lock);
        // A wrap of the 64-bit sum is reported as a full medium before anything is written.
        const ULONGLONG end = position_ + cb;
        if (end < position_)
            return STG_E_MEDIUMFULL;
        // Writing past the end, even after a Seek beyond it, grows the stream to end first.
        if (end > shared_->size) {
            HRESULT hr = Resize(end);
            if (FAILED(hr))
                return hr;
        }
        BYTE* base = static_cast<BYTE*>(GlobalLock(shared_->block));
        if (!base)
            return E_OUTOFMEMORY;
        std::memcpy(base + position_, pv, cb);
        GlobalUnlock(shared_->block);
        position_ = end;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = LONGLONG(position_); break;
        case STREAM_SEEK_END: base = LONGLONG(shared_->size); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        const LONGLONG target = base + move.QuadPart;
        // Rejects a negative move that wrapped the sum upward and any target before the start; a
        // position past the end is allowed and only reads as empty.
        if ((move.QuadPart < 0 && target > base) || target < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = ULONGLONG(target);
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        return Resize(size.QuadPart);
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        ULONGLONG read = 0, written = 0;
        BYTE chunk[4096];
        HRESULT hr = S_OK;
        while (read < cb.QuadPart) {
            const ULONGLONG left = cb.QuadPart - read;
            ULONG got = 0;
            // Reads through this stream, so the copy starts at and advances position_; each pass
            // moves at most 4096 bytes.
            hr = Read(chunk, left < sizeof chunk ? ULONG(left) : ULONG(sizeof chunk), &got);
            // A got of 0 means the end of the stream, so a cb larger than what is left ends the
            // loop early with S_OK.
            if (FAILED(hr) || got == 0)
                break;
            read += got;
            ULONG put = 0;
            hr = target->Write(chunk, got, &put);
            // written counts what the target accepted even on its failing call, and that failure
            // is returned.
            written += put;
            if (FAILED(hr))
                break;
        }
        if (pcbRead)
            pcbRead->QuadPart = read;
        if (pcbWritten)
            pcbWritten->QuadPart = written;
        return FAILED(hr) ? hr : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> guard(shared_->lock);
        // Only type, size and mode are filled; names and times stay zero.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = shared_->size;
        stat->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        HGlobalStream* copy = new (std::nothrow) HGlobalStream(shared_);
        if (!copy) {
            *clone = nullptr;
            return E_OUTOFMEMORY;
        }
        // The clone shares the block and starts at this stream's position, then moves on its own.
        ++shared_->users;
        std::lock_guard<std::mutex> guard(shared_->lock);
        copy->position_ = position_;
        *clone = copy;
        return S_OK;
    }

    HGLOBAL GetBlock() const { return shared_->block; }

private:
    // The stream's size becomes size; the block grows when it is smaller.
    // Called with the shared lock held.
    HRESULT Resize(ULONGLONG size)
    {
        // Sizes above half of SIZE_T's range are refused as a full medium.
        if (size > ULONGLONG(SIZE_T(-1) / 2))
            return STG_E_MEDIUMFULL;
        if (size > GlobalSize(shared_->block)) {
            // Grow by half again at least, so that many small writes stay cheap.
            ULONGLONG grown = GlobalSize(shared_->block);
            // Example: a 100-byte block asked for 120 grows to 150; asked for 400 it grows to
            // exactly 400.
            grown += grown / 2;
            if (grown < size)
                grown = size;
            // If the larger request fails, the exact size is tried once more before giving up with
            // the stream unchanged.
            if (!GlobalReAlloc(shared_->block, SIZE_T(grown), GMEM_MOVEABLE) &&
                !GlobalReAlloc(shared_->block, SIZE_T(size), GMEM_MOVEABLE))
                return E_OUTOFMEMORY;
        }
        // Shrinking only lowers the logical size; the block keeps its bytes and its allocation.
        shared_->size = size;
        return S_OK;
    }

    SharedBlock* shared_;
    std::atomic<ULONG> references_{1};
    ULONGLONG position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    // A null block gets a new zero-byte moveable block; a given one must be a live global handle.
    HGLOBAL used = block;
    if (!used) {
        used = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!used)
            return E_OUTOFMEMORY;
    } else if (GlobalFlags(used) == GMEM_INVALID_HANDLE) {
        return E_INVALIDARG;
    }
    SharedBlock* shared = new (std::nothrow) SharedBlock;
    HGlobalStream* created = shared ? new (std::nothrow) HGlobalStream(shared) : nullptr;
    if (!created) {
        delete shared;
        // Only a block allocated here is freed on failure; the caller's block stays with the
        // caller.
        if (!block)
            GlobalFree(used);
        return E_OUTOFMEMORY;
    }
    shared->block = used;
    // A stream over a new block owns it only as the caller asked.
    shared->deleteOnRelease = deleteOnRelease != FALSE;
    // The initial size is the whole allocation as GlobalSize reports it, so a given block reads as
    // full from position 0.
    shared->size = GlobalSize(used);
    *stream = created;
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block)
{
    if (!block)
        return E_INVALIDARG;
    *block = nullptr;
    // Accepts only streams made by this file; any other IStream, and null, gives E_INVALIDARG.
    HGlobalStream* ours = dynamic_cast<HGlobalStream*>(stream);
    if (!ours)
        return E_INVALIDARG;
    *block = ours->GetBlock();
    return S_OK;
}
