#pragma once
// TTTable: the base of the font-table classes. A table reads itself from a
// read stream positioned at the table's start and writes itself back in
// the font file's byte format (big-endian throughout).
//
// Read(stream, length) answers true when the table was parsed and fits in
// length bytes; it never reads a value that is not there, and a failed
// read leaves the fields read so far. Write(stream) answers the table's
// length in bytes without the pad, or 0 on failure; every Write ends with
// PadToFourBytes.
#include <cstdint>

#include "foundation/LMemoryReadStream.h"
#include "foundation/LMemoryWriteStream.h"

class TTTable
{
public:
    explicit TTTable(uint32_t tag) : tag(tag) {}
    virtual ~TTTable() = default;
    TTTable(const TTTable&) = delete;
    TTTable& operator=(const TTTable&) = delete;

    virtual bool Read(LMemoryReadStream& stream, uint64_t length) = 0;
    virtual uint64_t Write(LMemoryWriteStream& stream) = 0;

    uint32_t GetTag() const { return tag; }

    // Writes (n rounded up to 4) - n zero bytes; false at the first byte
    // that cannot be written.
    static bool PadToFourBytes(LMemoryWriteStream& stream, uint64_t n);

protected:
    // The bytes a read consumed since start.
    static uint64_t Consumed(LMemoryReadStream& stream, uint64_t start)
    {
        return stream.GetReader().GetPosition() - start;
    }

    uint32_t tag;
};

// n rounded up to a multiple of 4.
constexpr uint64_t TTRoundUpToFour(uint64_t n) { return (n + 3) & ~static_cast<uint64_t>(3); }
