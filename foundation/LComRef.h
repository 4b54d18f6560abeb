#pragma once
// LComRef<T>: holds one reference to a COM interface and releases it when
// destroyed. Not copyable.
#include "winplat/com.h"

template <typename T>
class LComRef
{
public:
    LComRef() = default;
    // Holds object and takes a reference of its own (AddRef). A null object
    // leaves the holder empty.
    explicit LComRef(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    // Creates an in-process instance; see CreateInstance.
    LComRef(REFCLSID clsid, REFIID iid) { CreateInstance(clsid, iid); }
    ~LComRef() { Clear(); }
    LComRef(const LComRef&) = delete;
    LComRef& operator=(const LComRef&) = delete;

    // Releases what is held, then CoCreateInstance(clsid, no outer object,
    // CLSCTX_INPROC_SERVER, iid). On failure the holder stays empty and
    // nothing is reported; the result is IsSet().
    bool CreateInstance(REFCLSID clsid, REFIID iid)
    {
        Clear();
        void* object = nullptr;
        if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object)))
            object_ = static_cast<T*>(object);
        return IsSet();
    }

    // Releases the held reference, if any, and becomes empty. Release is the
    // same operation, so a holder released early is not released again by
    // its destructor.
    void Clear()
    {
        T* held = object_;
        object_ = nullptr;
        if (held)
            held->Release();
    }
    void Release() { Clear(); }

    T* Get() const { return object_; }
    bool IsSet() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
