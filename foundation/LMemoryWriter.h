#pragma once
// LMemoryWriter: a write cursor into a caller's byte array, which grows as
// bytes are written past its end. The array's count is the size written so
// far; its block holds capacity bytes. Invariant: position <= size <=
// capacity. The array belongs to the caller and keeps its bytes when the
// cursor detaches.
#include <cstdint>

#include "foundation/LArray.h"

class LMemoryWriter
{
public:
    // Binds array and empties it (a fresh block of 0 bytes): size, capacity
    // and position 0. True.
    bool Attach(LArray<unsigned char>& array);
    // Lets the array go (with its bytes); the cursor is unbound.
    void Detach();
    bool IsAttached() const { return array_ != nullptr; }

    uint64_t GetPosition() const { return position_; }
    uint64_t GetSize() const { return array_ ? array_->GetCount() : 0; }
    uint64_t GetCapacity() const { return capacity_; }
    // The bytes written so far (GetSize() of them); null when none or
    // unbound. Valid until the next write or reservation.
    const unsigned char* GetBytes() const { return array_ ? array_->GetConstData() : nullptr; }

    // Makes the block hold at least capacity bytes, exactly that many when
    // it grows, so that a writer that knows its size allocates once. False,
    // with nothing changed, when the block cannot be had or the cursor is
    // unbound.
    bool Reserve(uint64_t capacity);

    // Writes count bytes at the position and moves past them; the size
    // grows when they reach beyond it. The block grows to the larger of what
    // is needed and 1.5 times its capacity (so the first write into an empty
    // array takes exactly what it needs), through LCheckedAlloc. Returns
    // count, or 0 with nothing changed when the block cannot grow or the
    // cursor is unbound.
    uint64_t WriteBytes(const void* source, uint64_t count);
    // To position when it is at most the size; false, not moving, otherwise.
    bool SetPosition(uint64_t position);

private:
    bool Grow(uint64_t needed);
    // The bytes written so far into a new block of capacity bytes.
    bool MoveTo(uint64_t capacity);

    LArray<unsigned char>* array_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t position_ = 0;
};
