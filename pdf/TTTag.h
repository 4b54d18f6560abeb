#pragma once
// Table tags: the four tag characters read as a big-endian number, so that
// 'head' is 0x68656164 and tags compare in the order the font file sorts
// its table directory.
#include <cstdint>

constexpr uint32_t TTTag(const char (&name)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(name[3]));
}

static_assert(TTTag("head") == 0x68656164, "tags are big-endian numbers");
