#include "pdf/TTHmtxTable.h"

#include "foundation/LByteOrder.h"

#include "pdf/TTTag.h"

TTHmtxTable::TTHmtxTable(uint16_t numGlyphs, uint16_t numberOfHMetrics) : TTTable(TTTag("hmtx"))
{
    if (metrics.Reallocate(numberOfHMetrics))
        metrics.SetCount(numberOfHMetrics);
    if (numGlyphs > numberOfHMetrics) {
        uint64_t bearings = numGlyphs - numberOfHMetrics;
        if (leftSideBearings.Reallocate(bearings))
            leftSideBearings.SetCount(bearings);
    }
}

bool TTHmtxTable::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    for (uint64_t i = 0; i < metrics.GetCount(); ++i) {
        TTLongHorMetric* metric = metrics.At(i);
        if (!stream.ReadU16BE(metric->advanceWidth) || !stream.ReadS16BE(metric->lsb))
            return false;
    }
    uint64_t pairs = Consumed(stream, start);
    if (pairs > length)
        return false;
    // A table cut short of its bearings keeps zero bearings, never what the
    // block held before.
    uint64_t bearings = leftSideBearings.GetCount();
    for (uint64_t i = 0; i < bearings; ++i)
        *leftSideBearings.At(i) = 0;
    if (length - pairs < bearings * 2 || stream.GetReader().GetRemaining() < bearings * 2)
        return true;
    for (uint64_t i = 0; i < bearings; ++i) {
        int16_t bearing = 0;
        if (!stream.ReadS16BE(bearing))
            return false;
        *leftSideBearings.At(i) = bearing;
    }
    return true;
}

uint64_t TTHmtxTable::Write(LMemoryWriteStream& stream)
{
    // Encoded a block at a time: one stream write per block, not per field.
    unsigned char block[1024];
    uint64_t used = 0;
    bool ok = true;
    auto put = [&](uint16_t value) {
        LStoreBE16(block + used, value);
        used += 2;
        if (used == sizeof block) {
            ok = ok && stream.WriteBytes(block, used) == used;
            used = 0;
        }
    };
    for (uint64_t i = 0; i < metrics.GetCount(); ++i) {
        const TTLongHorMetric* metric = metrics.GetAt(i);
        put(metric->advanceWidth);
        put(static_cast<uint16_t>(metric->lsb));
    }
    for (uint64_t i = 0; i < leftSideBearings.GetCount(); ++i)
        put(static_cast<uint16_t>(*leftSideBearings.GetAt(i)));
    if (used > 0)
        ok = ok && stream.WriteBytes(block, used) == used;
    uint64_t size = metrics.GetCount() * TTLongHorMetric::kSize + leftSideBearings.GetCount() * 2;
    ok = ok && PadToFourBytes(stream, size);
    return ok ? size : 0;
}

bool TTHmtxTable::GetAdvance(uint32_t glyph, uint16_t& advance) const
{
    uint64_t count = metrics.GetCount();
    if (count == 0)
        return false;
    advance = metrics.GetAt(glyph < count ? glyph : count - 1)->advanceWidth;
    return true;
}
