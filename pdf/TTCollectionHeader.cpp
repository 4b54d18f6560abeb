/*
 * Reads a font collection header from a big-endian stream. The tag comes first; only for 'ttcf'
 * does the version follow. Versions 1.0 and 2.0 then give a font count and one offset per font,
 * and version 2.0 adds the three signature fields.
 */
#include "pdf/TTCollectionHeader.h"

#include "pdf/TTTag.h"

bool TTCollectionHeader::Read(LMemoryReadStream& stream)
{
    if (!stream.ReadU32BE(tag))
        return false;
    // For a file that is not a collection, the stream is left just past the tag and no other field
    // is touched.
    if (tag != TTTag("ttcf"))
        return true;
    if (!stream.ReadFixedBE(version))
        return false;
    if (version == 0x00010000 || version == 0x00020000) {
        uint32_t numFonts = 0;
        if (!stream.ReadU32BE(numFonts))
            return false;
        // Offsets the file cannot hold are not allocated.
        if (static_cast<uint64_t>(numFonts) * 4 > stream.GetReader().GetRemaining())
            return false;
        offsets.Clear();
        if (numFonts > 0) {
            if (!offsets.Reallocate(numFonts))
                return false;
            offsets.SetCount(numFonts);
        }
        for (uint64_t i = 0; i < numFonts; ++i) {
            uint32_t offset = 0;
            if (!stream.ReadU32BE(offset))
                return false;
            *offsets.At(i) = offset;
        }
    }
    if (version == 0x00020000)
        return stream.ReadU32BE(dsigTag) && stream.ReadU32BE(dsigLength) && stream.ReadU32BE(dsigOffset);
    return true;
}
