#pragma once
// LMemoryReader: a read cursor over a block of memory that belongs to the
// caller and must outlive the cursor. Invariants: 0 <= position <= size
// and remaining = size - position.
#include <cstdint>

class LMemoryReader
{
public:
    // Starts at the beginning of data's size bytes; true.
    bool Attach(const void* data, uint64_t size);
    // Detaches: no block, everything 0.
    void Clear();

    uint64_t GetPosition() const { return static_cast<uint64_t>(current_ - begin_); }
    uint64_t GetSize() const { return size_; }
    uint64_t GetRemaining() const { return remaining_; }
    // The next unread byte.
    const unsigned char* GetCurrent() const { return current_; }

    // Copies min(count, remaining) bytes on; returns the count.
    uint64_t ReadBytes(void* destination, uint64_t count);
    // To min(position, size); returns the bytes remaining after it.
    uint64_t SetPosition(uint64_t position);
    // By a signed distance, stopping at the end and at the beginning.
    void Skip(int64_t distance);

private:
    const unsigned char* begin_ = nullptr;
    uint64_t size_ = 0;
    const unsigned char* current_ = nullptr;
    uint64_t remaining_ = 0;
};
