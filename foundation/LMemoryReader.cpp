/*
 * Moves a cursor over a borrowed block, keeping current_ and remaining_ in step so that every
 * read, seek and skip keeps position plus remaining equal to size.
 */
#include "foundation/LMemoryReader.h"

#include <cstring>

#include "foundation/LNumeric.h"

bool LMemoryReader::Attach(const void* data, uint64_t size)
{
    // Replaces any earlier block without touching it; the cursor never owns memory.
    begin_ = current_ = static_cast<const unsigned char*>(data);
    size_ = remaining_ = size;
    return true;
}

void LMemoryReader::Clear()
{
    begin_ = current_ = nullptr;
    size_ = remaining_ = 0;
}

uint64_t LMemoryReader::ReadBytes(void* destination, uint64_t count)
{
    count = LMin(count, remaining_);
    // memcpy is skipped for 0 bytes, so an empty read passes nothing to it.
    if (count > 0)
        memcpy(destination, current_, count);
    current_ += count;
    remaining_ -= count;
    return count;
}

uint64_t LMemoryReader::SetPosition(uint64_t position)
{
    position = LMin(position, size_);
    current_ = begin_ + position;
    remaining_ = size_ - position;
    return remaining_;
}

void LMemoryReader::Skip(int64_t distance)
{
    uint64_t position = GetPosition();
    if (distance >= 0) {
        // Forward moves stop at the end; for example, at 10 of 16, Skip(9) lands on 16.
        position += LMin(static_cast<uint64_t>(distance), remaining_);
    } else {
        // -(distance + 1) + 1 is |distance| without overflow at INT64_MIN.
        uint64_t back = static_cast<uint64_t>(-(distance + 1)) + 1;
        // Backward moves stop at 0; for example, at 3, Skip(-5) gives back 5, then min(5, 3) = 3,
        // so the position is 0.
        position -= LMin(back, position);
    }
    SetPosition(position);
}
