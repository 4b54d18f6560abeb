/*
 * Writes bytes into a borrowed LArray and manages its block capacity itself. WriteBytes grows
 * through Grow and MoveTo, which allocate a new block, copy the written bytes and hand the block
 * to the array with Adopt. capacity_ tracks the block's size, while the array's count is the
 * written size.
 */
#include "foundation/LMemoryWriter.h"

#include <cstring>

#include "foundation/LCheckedAlloc.h"
#include "foundation/LNumeric.h"

bool LMemoryWriter::Attach(LArray<unsigned char>& array)
{
    array_ = &array;
    // Starts from a fresh empty block, so that capacity_ of 0 matches what the array holds.
    array.Reallocate(0);
    array.SetCount(0);
    capacity_ = 0;
    position_ = 0;
    return true;
}

void LMemoryWriter::Detach()
{
    array_ = nullptr;
    capacity_ = 0;
    position_ = 0;
}

bool LMemoryWriter::Grow(uint64_t needed)
{
    // The old capacity passes through single precision, which rounds very
    // large capacities; the result is never below what is needed.
    uint64_t grown = static_cast<uint64_t>(static_cast<double>(static_cast<float>(capacity_)) * 1.5);
    // For example, capacity 100 needing 101 grows to 150; capacity 0 grows to 0, so the needed
    // size wins.
    return MoveTo(LMax(needed, grown));
}

bool LMemoryWriter::MoveTo(uint64_t capacity)
{
    unsigned char* block = static_cast<unsigned char*>(LCheckedAlloc(capacity));
    if (!block)
        return false;
    uint64_t size = array_->GetCount();
    if (size > 0)
        memcpy(block, array_->GetData(), size);
    // The count stays at the written size; only the block and its capacity change.
    array_->Adopt(block, size);
    capacity_ = capacity;
    return true;
}

bool LMemoryWriter::Reserve(uint64_t capacity)
{
    if (!array_)
        return false;
    if (capacity <= capacity_)
        return true;
    return MoveTo(capacity);
}

uint64_t LMemoryWriter::WriteBytes(const void* source, uint64_t count)
{
    if (!array_)
        return 0;
    uint64_t end = 0;
    // A position plus count that overflows 64 bits writes nothing.
    if (__builtin_add_overflow(position_, count, &end))
        return 0;
    if (end > capacity_ && !Grow(end))
        return 0;
    if (count > 0)
        memcpy(array_->GetData() + position_, source, count);
    position_ = end;
    // After a Seek back inside the data, a write extends the size only when it passes the old end.
    if (position_ > array_->GetCount())
        array_->SetCount(position_);
    return count;
}

bool LMemoryWriter::SetPosition(uint64_t position)
{
    if (position > GetSize())
        return false;
    position_ = position;
    return true;
}
