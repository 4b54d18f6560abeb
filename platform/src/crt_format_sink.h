#pragma once
// Where one formatting call writes: characters are stored in the caller's
// buffer while there is room and counted on after it is full, so that the
// bounded forms can report the length the whole result has. Writes nothing
// past room; never terminates (the entry points do).
#include <cstddef>

namespace winplat {

template <typename CharT>
class FormatSink {
public:
    FormatSink(CharT* data, size_t room) : data_(data), room_(room), length_(0) {}

    void Put(CharT c)
    {
        if (length_ < room_)
            data_[length_] = c;
        ++length_;
    }

    // ASCII text (digits, signs, marks), widened unit for unit.
    void PutAscii(const char* text, size_t count)
    {
        size_t stored = Free() < count ? Free() : count;
        for (size_t i = 0; i < stored; ++i)
            data_[length_ + i] = static_cast<CharT>(text[i]);
        length_ += count;
    }

    // Text already in the sink's own character type.
    void PutText(const CharT* text, size_t count)
    {
        size_t stored = Free() < count ? Free() : count;
        for (size_t i = 0; i < stored; ++i)
            data_[length_ + i] = text[i];
        length_ += count;
    }

    void PutRepeat(char c, size_t count)
    {
        size_t stored = Free() < count ? Free() : count;
        for (size_t i = 0; i < stored; ++i)
            data_[length_ + i] = static_cast<CharT>(c);
        length_ += count;
    }

    // The length of the whole result so far, stored or not.
    size_t Length() const { return length_; }
    // How much of it is in the buffer.
    size_t Stored() const { return length_ < room_ ? length_ : room_; }

private:
    size_t Free() const { return length_ < room_ ? room_ - length_ : 0; }

    CharT* data_;
    size_t room_;
    size_t length_;
};

}  // namespace winplat
