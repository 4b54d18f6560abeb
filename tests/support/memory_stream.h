#pragma once
// A COM stream into memory for tests of code that writes streams. It counts
// its references and every call a writer should not make, and can be told to
// refuse writes after a number of bytes.
#include <cstring>
#include <vector>

#include "winplat/stream.h"

namespace vtest {

class MemoryStream : public IStream
{
public:
    // The bytes written, from position 0; writes go to the current position.
    std::vector<BYTE> bytes;
    size_t position = 0;
    ULONG references = 1;  // the creator's
    int addRefs = 0;
    int releases = 0;
    int reads = 0;
    int seeks = 0;
    int otherCalls = 0;  // SetSize, CopyTo, Commit, Revert, locks, Stat, Clone, QueryInterface
    int writes = 0;

    // Writes store at most `limit` more bytes: the write that crosses it
    // stores the bytes below it, reports them and answers `result` (S_OK
    // makes a short write).
    void FailWritesAfter(size_t limit, HRESULT result)
    {
        writeLimit_ = limit;
        limitResult_ = result;
        limited_ = true;
    }
    // The bytes after `start`.
    std::vector<BYTE> From(size_t start) const
    {
        return start < bytes.size() ? std::vector<BYTE>(bytes.begin() + start, bytes.end()) : std::vector<BYTE>();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        ++otherCalls;
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        ++addRefs;
        return ++references;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ++releases;
        return --references;  // the test owns the object
    }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG* read) override
    {
        ++reads;
        if (read)
            *read = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override
    {
        ++writes;
        size_t count = size;
        HRESULT result = S_OK;
        if (limited_ && count > writeLimit_) {
            count = writeLimit_;
            result = limitResult_;
        }
        if (limited_)
            writeLimit_ -= count;
        if (position + count > bytes.size())
            bytes.resize(position + count);
        if (count)
            std::memcpy(bytes.data() + position, data, count);
        position += count;
        if (written)
            *written = static_cast<ULONG>(count);
        return result;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override
    {
        ++seeks;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return Other(); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return Other();
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return Other(); }
    HRESULT STDMETHODCALLTYPE Revert() override { return Other(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return Other(); }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return Other(); }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return Other(); }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return Other(); }

private:
    HRESULT Other()
    {
        ++otherCalls;
        return E_NOTIMPL;
    }

    bool limited_ = false;
    size_t writeLimit_ = 0;
    HRESULT limitResult_ = S_OK;
};

}  // namespace vtest
