#pragma once
// ZlibInput: the bytes ZlibModule::DeflateFrom deflates, made a piece at a
// time by the caller (image rows converted as they are read), so that the
// whole input never needs a block of its own.
#include <cstdint>

class ZlibInput
{
public:
    virtual ~ZlibInput() = default;
    // Writes the input's next count bytes (count above 0) into to; false
    // when they cannot be had, which ends the deflate with a failure.
    virtual bool Read(unsigned char* to, uint64_t count) = 0;
};
