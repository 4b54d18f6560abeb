#pragma once
// Loads and stores of 16-, 32- and 64-bit values in a given byte order,
// byte by byte, whatever the host's order: big-endian for font data,
// little-endian for BMP and DIB headers and the library's own file formats.
#include <cstdint>

inline uint16_t LLoadBE16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t LLoadBE32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
inline uint64_t LLoadBE64(const unsigned char* p)
{
    return (static_cast<uint64_t>(LLoadBE32(p)) << 32) | LLoadBE32(p + 4);
}
inline uint16_t LLoadLE16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LLoadLE32(const unsigned char* p)
{
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void LStoreBE16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void LStoreBE32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
inline void LStoreBE64(unsigned char* p, uint64_t v)
{
    LStoreBE32(p, static_cast<uint32_t>(v >> 32));
    LStoreBE32(p + 4, static_cast<uint32_t>(v));
}
inline void LStoreLE16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void LStoreLE32(unsigned char* p, uint32_t v)
{
    LStoreLE16(p, static_cast<uint16_t>(v));
    LStoreLE16(p + 2, static_cast<uint16_t>(v >> 16));
}

// A value whose bytes lie in memory in big-endian order, for whole arrays
// of values encoded in one loop (and by vector instructions).
inline uint16_t LHostToBE16(uint16_t v)
{
    return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? v : __builtin_bswap16(v);
}
inline uint32_t LHostToBE32(uint32_t v)
{
    return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? v : __builtin_bswap32(v);
}
