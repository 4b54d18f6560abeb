/*
 * Holds glyph offsets into glyf as uint32 whatever the stored format. Read doubles short entries
 * and Write halves them again. Both encode or decode the same count, numGlyphs + 1, fixed at
 * construction. CopyFrom rebuilds a table through the constructor and then copies the values
 * across.
 */
#include "pdf/TTLocaTable.h"

#include "foundation/LByteOrder.h"

#include "pdf/TTTag.h"

TTLocaTable::TTLocaTable(bool isLong, uint16_t numGlyphs) : TTTable(TTTag("loca")), isLong(isLong)
{
    // Computed in 64 bits, so numGlyphs 65535 gives 65536 offsets without wrapping. Every offset
    // starts at zero.
    uint64_t count = static_cast<uint64_t>(numGlyphs) + 1;
    if (offsets.Reallocate(count)) {
        offsets.SetCount(count);
        for (uint64_t i = 0; i < count; ++i)
            *offsets.At(i) = 0;
    }
}

TTLocaTable* TTLocaTable::CopyFrom(const TTLocaTable& source)
{
    uint64_t count = source.offsets.GetCount();
    if (count == 0)
        return nullptr;
    // The constructor adds one back to count - 1. A count above 65536 would wrap in the uint16_t
    // cast, and the check below catches it.
    TTLocaTable* copy = new (std::nothrow) TTLocaTable(source.isLong, static_cast<uint16_t>(count - 1));
    if (!copy)
        return nullptr;
    // A size mismatch, whether from the cast or a failed allocation, gives null rather than a
    // partly copied table.
    if (copy->offsets.GetCount() != count) {
        delete copy;
        return nullptr;
    }
    for (uint64_t i = 0; i < count; ++i)
        *copy->offsets.At(i) = *source.offsets.GetAt(i);
    return copy;
}

bool TTLocaTable::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    uint64_t count = offsets.GetCount();
    // An empty offsets array means construction failed to allocate, so there is nothing to read
    // into.
    if (count == 0)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (isLong) {
            uint32_t offset = 0;
            if (!stream.ReadU32BE(offset))
                return false;
            *offsets.At(i) = offset;
        } else {
            // A short entry holds half the offset: 0x1234 is stored as 0x2468.
            uint16_t half = 0;
            if (!stream.ReadU16BE(half))
                return false;
            *offsets.At(i) = static_cast<uint32_t>(half) * 2;
        }
    }
    // The entries must fit within length. A longer table's trailing bytes are left unread.
    return Consumed(stream, start) <= length;
}

uint64_t TTLocaTable::Write(LMemoryWriteStream& stream)
{
    uint64_t count = offsets.GetCount();
    uint64_t width = isLong ? 4 : 2;
    uint64_t size = count * width;
    // Encoded a block at a time: one stream write per block, not per entry.
    uint32_t longs[1024];
    uint16_t halves[2048];
    static_assert(sizeof longs == sizeof halves, "one block size for both formats");
    const unsigned int* values = offsets.GetConstData();
    bool ok = true;
    for (uint64_t i = 0; ok && i < count;) {
        // Each block is 4096 bytes: up to 1024 long entries or 2048 short ones.
        uint64_t n = count - i < sizeof longs / width ? count - i : sizeof longs / width;
        if (isLong) {
            for (uint64_t k = 0; k < n; ++k)
                longs[k] = LHostToBE32(values[i + k]);
        } else {
            // A short offset must be even and fit 16 bits once halved.
            unsigned int bad = 0;
            for (uint64_t k = 0; k < n; ++k) {
                unsigned int offset = values[i + k];
                // 0x1FFFE halves to 0xFFFF, the largest uint16. An offset of 0x20000, or any odd
                // one, sets bad.
                bad |= (offset & 1) | (offset > 0x1FFFE);
                halves[k] = LHostToBE16(static_cast<uint16_t>(offset / 2));
            }
            // A bad block sets ok false, so it is never written and the loop ends.
            ok = bad == 0;
        }
        const void* block = isLong ? static_cast<const void*>(longs) : static_cast<const void*>(halves);
        ok = ok && stream.WriteBytes(block, width * n) == width * n;
        i += n;
    }
    ok = ok && PadToFourBytes(stream, size);
    // The returned size is unpadded: 11 short offsets give 22 bytes.
    return ok ? size : 0;
}

bool TTLocaTable::SetOffset(uint64_t index, uint32_t value)
{
    if (index >= offsets.GetCount())
        return false;
    *offsets.At(index) = value;
    return true;
}
