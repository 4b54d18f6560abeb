#include "foundation/LStringBufferWriter.h"

template <typename C>
LStringBufferWriter<C>::LStringBufferWriter(LStringBuffer<C>& target, LWriteMode mode) : target_(target)
{
    target_.Reserve(kInitialCapacity);  // on failure the buffer there is, if any, serves
    buffer_ = target_.GetBuffer();
    capacity_ = target_.GetCapacity();
    if (mode == LWriteMode::kAppend) {
        length_ = target_.GetLength();
    } else {
        target_.SetLength(0);
    }
}

template <typename C>
C* LStringBufferWriter<C>::Terminate()
{
    target_.SetLength(length_);
    return buffer_;
}

template <typename C>
bool LStringBufferWriter<C>::Grow(uint64_t count)
{
    if (count > UINT64_MAX - 1 - length_)
        return false;
    uint64_t needed = length_ + count + 1;
    uint64_t capacity = capacity_ ? capacity_ : kInitialCapacity;
    while (capacity < needed) {
        if (capacity > UINT64_MAX / 4)
            return false;
        capacity *= 4;
    }
    // The target keeps the text written so far when it moves to a new buffer.
    target_.SetLength(length_);
    if (!target_.Reserve(capacity))
        return false;
    buffer_ = target_.GetBuffer();
    capacity_ = target_.GetCapacity();
    return true;
}

template class LStringBufferWriter<char>;
template class LStringBufferWriter<WCHAR>;
