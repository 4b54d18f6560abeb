#pragma once
// LImageStorage: the pixel store an LImage owns. Every store holds a pointer
// to the first pixel byte (memory row 0); the image deletes its store through
// the virtual destructor.
#include <cstdint>

class LImageStorage
{
public:
    // The kinds of store; an image asks for kHeap when it is re-formatted.
    enum Kind : int32_t { kOther = 0, kHeap = 1 };

    virtual ~LImageStorage() = default;
    // May this store serve a new layout of byteSize bytes when a store of
    // `kind` is wanted? The base says no.
    virtual bool CanReuse(int32_t kind, uint64_t byteSize) const { return false; }
    virtual int32_t GetKind() const { return kOther; }

    unsigned char* GetData() const { return data; }

protected:
    LImageStorage() = default;
    LImageStorage(const LImageStorage&) = delete;
    LImageStorage& operator=(const LImageStorage&) = delete;

    unsigned char* data = nullptr;
};
