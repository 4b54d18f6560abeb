#pragma once
// LComHolder<T>: holds one COM pointer handed out through an out-parameter
// (a stream or picture made by a system call) and releases it. Not
// copyable. LStreamHolder is the instance for IStream.
#include "winplat/com.h"
#include "winplat/stream.h"

template <typename T>
class LComHolder
{
public:
    LComHolder() = default;
    ~LComHolder() { Release(); }
    LComHolder(const LComHolder&) = delete;
    LComHolder& operator=(const LComHolder&) = delete;

    T* Get() const { return object; }
    // Releases what is held and gives the field's address for a call that
    // fills it.
    T** ReleaseAndGetAddress()
    {
        Release();
        return &object;
    }
    // Release through IUnknown when set; the holder becomes empty.
    void Release()
    {
        T* held = object;
        object = nullptr;
        if (held)
            held->Release();
    }

private:
    T* object = nullptr;
};

typedef LComHolder<IStream> LStreamHolder;
