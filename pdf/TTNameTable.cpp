/*
 * Parses the name table's records and keeps each string, cut to 258 bytes, next to a raw copy of
 * the whole table. Read fills the records first, then rewinds and takes the raw copy. Write emits
 * only that copy, so edits to records never reach the output. GetName and PromoteSymbolNames work
 * on the parsed records.
 */
#include "pdf/TTNameTable.h"

#include "foundation/LNumeric.h"
#include "pdf/TTRawCopy.h"
#include "pdf/TTTag.h"

TTNameTable::TTNameTable() : TTTable(TTTag("name")) {}

bool TTNameTable::Read(LMemoryReadStream& stream, uint64_t tableLength)
{
    uint64_t start = stream.GetReader().GetPosition();
    if (!stream.ReadU16BE(format) || !stream.ReadU16BE(count) || !stream.ReadU16BE(stringOffset))
        return false;
    // Records that the table cannot hold are not allocated.
    uint64_t recordBytes = kHeaderSize + static_cast<uint64_t>(count) * TTNameRecord::kSize;
    // With count 3 the header and records take 6 + 36 = 42 bytes. That many bytes must fit within
    // the table's length and remain in the stream after start.
    if (recordBytes > tableLength || recordBytes > stream.GetReader().GetSize() - start)
        return false;
    // Old records are dropped before the new ones are sized.
    records.Clear();
    if (count > 0) {
        if (!records.Reallocate(count))
            return false;
        records.SetCount(count);
    }
    for (uint64_t i = 0; i < count; ++i) {
        TTNameRecord* record = records.At(i);
        *record = TTNameRecord();
        if (!stream.ReadU16BE(record->platformID) || !stream.ReadU16BE(record->encodingID) ||
            !stream.ReadU16BE(record->languageID) || !stream.ReadU16BE(record->nameID) ||
            !stream.ReadU16BE(record->length) || !stream.ReadU16BE(record->offset)) {
            // Any failed field clears every record, so none is left half read.
            records.Clear();
            return false;
        }
    }
    for (uint64_t i = 0; i < count; ++i) {
        TTNameRecord* record = records.At(i);
        // A record of 300 bytes keeps 258 of them.
        uint64_t kept = LMin(record->length, TTNameRecord::kMaxString);
        // A string is read only from inside the table. A table that fails
        // keeps no records: their lengths would still be the file's own.
        uint64_t from = static_cast<uint64_t>(stringOffset) + record->offset;
        // Strings are located from the table's start plus stringOffset plus the record's offset. A
        // string whose kept bytes run past the table's length fails the whole read.
        if (from + kept > tableLength ||
            stream.SetPosition(start + from) < kept || stream.ReadBytes(record->text, kept) != kept) {
            records.Clear();
            return false;
        }
        // text holds kMaxString + 2 bytes, so even 258 kept bytes leave room for the two zero
        // bytes.
        record->text[kept] = 0;
        record->text[kept + 1] = 0;
        // From here on, length is the kept count, never more than 258.
        record->length = static_cast<uint16_t>(kept);
    }
    // Rewinds to the table's start so that the raw copy covers the whole table.
    stream.SetPosition(start);
    length = tableLength;
    return TTReadRawCopy(stream, tableLength, raw);
}

// Writes only the raw copy, at the length recorded by Read.
uint64_t TTNameTable::Write(LMemoryWriteStream& stream) { return TTWriteRawCopy(stream, raw, length); }

bool TTNameTable::GetName(uint16_t nameID, WCHAR out[kNameSize]) const
{
    // The first record with nameID on a platform it can decode wins.
    for (uint64_t i = 0; i < records.GetCount(); ++i) {
        const TTNameRecord* record = records.GetAt(i);
        if (record->nameID != nameID)
            continue;
        uint64_t n = 0;
        // Never past the string as kept, whatever the record says.
        uint64_t length = LMin(static_cast<uint64_t>(record->length), TTNameRecord::kMaxString);
        if (record->platformID == 1) {
            // Stops at kNameSize - 1 characters to leave room for the terminator.
            for (; n < length && n < kNameSize - 1; ++n)
                out[n] = record->text[n];
        } else if (record->platformID == 0 || record->platformID == 3) {
            // Each character is two big-endian bytes, so 0x00 0x41 becomes 0x0041. An odd last
            // byte is dropped.
            for (; n < length / 2u && n < kNameSize - 1; ++n)
                out[n] = static_cast<WCHAR>((record->text[2 * n] << 8) | record->text[2 * n + 1]);
        } else {
            // Records on other platforms are passed over, and the search goes on.
            continue;
        }
        out[n] = 0;
        return true;
    }
    return false;
}

bool TTNameTable::PromoteSymbolNames()
{
    // The first pass looks for a 3/1 record. If one exists, nothing is changed.
    for (uint64_t i = 0; i < records.GetCount(); ++i) {
        const TTNameRecord* record = records.GetAt(i);
        if (record->platformID == 3 && record->encodingID == 1)
            return false;
    }
    bool changed = false;
    for (uint64_t i = 0; i < records.GetCount(); ++i) {
        TTNameRecord* record = records.At(i);
        if (record->platformID == 3 && record->encodingID == 0) {
            record->encodingID = 1;
            changed = true;
        }
    }
    return changed;
}
