// Run-length DIB pixels (BI_RLE8, BI_RLE4), as the published format codes
// them: pairs (count, value); count 0 introduces the escapes end of line
// (0), end of bitmap (1), delta (2, refused) and absolute runs (3 to 255),
// whose bytes are padded to an even number.
#include "imaging/LDibDecoderState.h"

namespace {

// x is the next column in the current line, and y counts the finished lines from the stream's
// first (bottom) line. written counts every pixel, so end of bitmap can tell whether the whole
// image was filled.
struct RunCursor {
    LDibDecoderState& state;
    const LDibHeader& header;
    int32_t x = 0;
    int32_t y = 0;  // lines finished
    uint64_t written = 0;
    uint64_t total = 0;

    bool Write(uint32_t index)
    {
        // Refuses an index past the colour table, a run past the line's end, and any pixel beyond
        // width x height, so no run writes outside the target.
        if (index >= header.clrUsed || x >= state.width || written >= total)
            return false;
        state.WritePixel(x, y, state.table[index]);
        ++x;
        ++written;
        return true;
    }
};

}  // namespace

LResult DecodeDibRunLengths(LProgress& progress, LMemoryReadStream& stream, const LDibHeader& header,
                            LDibDecoderState& state)
{
    const bool four = header.compression == BI_RLE4;
    RunCursor cursor{state, header};
    cursor.total = uint64_t(state.width) * uint64_t(state.height);
    while (cursor.y <= state.height && cursor.x <= state.width) {
        uint8_t count = 0, value = 0;
        if (!stream.ReadU8(count) || !stream.ReadU8(value))
            return LResult::kFailed;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                // In BI_RLE4, a run alternates the value's high and low nibbles: count 3 with
                // value 0x12 writes indices 1, 2, 1.
                const uint32_t index = four ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value;
                if (!cursor.Write(index))
                    return LResult::kFailed;
            }
        } else if (value == 0) {
            // End of line is accepted only after a full line, so no line is left short.
            if (cursor.x != state.width)
                return LResult::kFailed;
            cursor.x = 0;
            cursor.y += 1;
        } else if (value == 1) {
            // End of bitmap succeeds only when all width x height pixels were written.
            return cursor.written == cursor.total ? LResult::kDone : LResult::kFailed;
        } else if (value == 2) {
            return LResult::kFailed;
        } else {
            // An absolute run of `value` pixels.
            const uint32_t bytes = four ? (value + 1u) / 2u : value;
            // An RLE4 run of 5 takes 3 bytes plus 1 pad byte, so 4 must remain. This check lets
            // the reads below go unchecked.
            if (stream.GetReader().GetRemaining() < bytes + (bytes & 1u))
                return LResult::kFailed;
            uint8_t byte = 0;
            for (uint32_t i = 0; i < value; ++i) {
                if (!four || i % 2 == 0)
                    stream.ReadU8(byte);
                const uint32_t index = four ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte;
                if (!cursor.Write(index))
                    return LResult::kFailed;
            }
            if (bytes & 1u)
                stream.ReadU8(byte);
        }
        // Progress is measured in finished lines.
        LResult reported = state.ReportRow(progress, cursor.y);
        if (reported != LResult::kDone)
            return reported;
    }
    // Only an end-of-bitmap code ends with kDone. Leaving the loop fails.
    return LResult::kFailed;
}
