/*
 * Holds a font's horizontal metrics: advance/bearing pairs first, then bearings alone for the
 * remaining glyphs. Both arrays are sized once by the constructor from the glyph and metric
 * counts. Read fills them in order, and Write encodes them through a fixed stack block. GetAdvance
 * answers from the pairs alone.
 */
#include "pdf/TTHmtxTable.h"

#include "foundation/LByteOrder.h"

#include "pdf/TTTag.h"

// If Reallocate fails, SetCount is skipped, and Read and Write then cover only the entries the
// array holds.
TTHmtxTable::TTHmtxTable(uint16_t numGlyphs, uint16_t numberOfHMetrics) : TTTable(TTTag("hmtx"))
{
    if (metrics.Reallocate(numberOfHMetrics))
        metrics.SetCount(numberOfHMetrics);
    // With numGlyphs 10 and numberOfHMetrics 4 there are 6 bearings. When numGlyphs is not above
    // numberOfHMetrics there are none, which also keeps the subtraction from wrapping.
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
    // pairs is the byte count the pair reads used. Pairs running past the table's length fail the
    // read.
    uint64_t pairs = Consumed(stream, start);
    if (pairs > length)
        return false;
    // A table cut short of its bearings keeps zero bearings, never what the
    // block held before.
    uint64_t bearings = leftSideBearings.GetCount();
    for (uint64_t i = 0; i < bearings; ++i)
        *leftSideBearings.At(i) = 0;
    // Take 4 pairs (16 bytes) and 6 bearings, which need 12 bytes. A length of 28 leaves 12 and
    // they are read. A length of 24 leaves only 8, so the zeros stay and the read still succeeds.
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
    uint16_t block[2048];
    constexpr uint64_t kWords = sizeof block / sizeof block[0];
    bool ok = true;
    uint64_t pairs = metrics.GetCount();
    const TTLongHorMetric* metric = metrics.GetConstData();
    for (uint64_t i = 0; ok && i < pairs;) {
        // Each pair fills two words, so a block holds at most 1024 pairs.
        uint64_t n = pairs - i < kWords / 2 ? pairs - i : kWords / 2;
        for (uint64_t k = 0; k < n; ++k) {
            block[2 * k] = LHostToBE16(metric[i + k].advanceWidth);
            // The cast to uint16_t keeps the signed bearing's bit pattern for big-endian encoding.
            block[2 * k + 1] = LHostToBE16(static_cast<uint16_t>(metric[i + k].lsb));
        }
        ok = stream.WriteBytes(block, 4 * n) == 4 * n;
        i += n;
    }
    uint64_t bearings = leftSideBearings.GetCount();
    const short* bearing = leftSideBearings.GetConstData();
    for (uint64_t i = 0; ok && i < bearings;) {
        uint64_t n = bearings - i < kWords ? bearings - i : kWords;
        for (uint64_t k = 0; k < n; ++k)
            block[k] = LHostToBE16(static_cast<uint16_t>(bearing[i + k]));
        ok = stream.WriteBytes(block, 2 * n) == 2 * n;
        i += n;
    }
    // Unpadded size: 4 pairs and 6 bearings give 16 + 12 = 28 bytes.
    uint64_t size = pairs * TTLongHorMetric::kSize + bearings * 2;
    ok = ok && PadToFourBytes(stream, size);
    return ok ? size : 0;
}

bool TTHmtxTable::GetAdvance(uint32_t glyph, uint16_t& advance) const
{
    uint64_t count = metrics.GetCount();
    if (count == 0)
        return false;
    // A glyph past the last pair takes the last pair's advance. With 4 pairs, glyph 7 reads pair
    // 3.
    advance = metrics.GetAt(glyph < count ? glyph : count - 1)->advanceWidth;
    return true;
}
