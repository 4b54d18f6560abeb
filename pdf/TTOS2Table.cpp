/*
 * Reads and writes the 'OS/2' table field by field in big-endian file order, and takes in or emits
 * each later version's block only when version reaches it. Read and Write share the kSizeVersion
 * constants, which the static assertions below tie to the field sizes. Read uses them to check the
 * bytes consumed after each block, and Write uses them for the length it answers. AllowsSubsetting
 * tests the embedding bits of fsType, and RangeWord picks which of the four Unicode range words
 * holds a given bit.
 */
#include "pdf/TTOS2Table.h"

#include "pdf/TTTag.h"

// The field sizes must add up to each version's size so that Read's consumed checks and Write's
// answer match the fields; version 0 is five 2-byte fields, eleven int16, 10 panose bytes, four
// range words, 4 vendor bytes and eight 16-bit fields, 78 bytes in all.
static_assert(sizeof(TTOS2Table::version) + sizeof(TTOS2Table::xAvgCharWidth) +
                      sizeof(TTOS2Table::usWeightClass) + sizeof(TTOS2Table::usWidthClass) +
                      sizeof(TTOS2Table::fsType) + 11 * sizeof(int16_t) + sizeof(TTOS2Table::panose) +
                      4 * sizeof(uint32_t) + sizeof(TTOS2Table::achVendID) + 3 * sizeof(uint16_t) +
                      3 * sizeof(int16_t) + 2 * sizeof(uint16_t) ==
                  TTOS2Table::kSizeVersion0,
              "OS/2 version 0 layout");
static_assert(TTOS2Table::kSizeVersion0 + sizeof(TTOS2Table::ulCodePageRange1) +
                      sizeof(TTOS2Table::ulCodePageRange2) ==
                  TTOS2Table::kSizeVersion1,
              "OS/2 version 1 layout");
static_assert(TTOS2Table::kSizeVersion1 + sizeof(TTOS2Table::sxHeight) + sizeof(TTOS2Table::sCapHeight) +
                      sizeof(TTOS2Table::usDefaultChar) + sizeof(TTOS2Table::usBreakChar) +
                      sizeof(TTOS2Table::usMaxContext) ==
                  TTOS2Table::kSizeVersion2,
              "OS/2 version 2 layout");
static_assert(TTOS2Table::kSizeVersion2 + sizeof(TTOS2Table::usLowerOpticalPointSize) +
                      sizeof(TTOS2Table::usUpperOpticalPointSize) ==
                  TTOS2Table::kSizeVersion5,
              "OS/2 version 5 layout");

TTOS2Table::TTOS2Table() : TTTable(TTTag("OS/2")) {}

bool TTOS2Table::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    // The version 0 fields are read whatever version says; the blocks below depend on version, and
    // a table of version 3 or 4 is read as version 2, one above 5 as version 5.
    bool ok = stream.ReadU16BE(version) && stream.ReadS16BE(xAvgCharWidth) && stream.ReadU16BE(usWeightClass) &&
              stream.ReadU16BE(usWidthClass) && stream.ReadU16BE(fsType) && stream.ReadS16BE(ySubscriptXSize) &&
              stream.ReadS16BE(ySubscriptYSize) && stream.ReadS16BE(ySubscriptXOffset) &&
              stream.ReadS16BE(ySubscriptYOffset) && stream.ReadS16BE(ySuperscriptXSize) &&
              stream.ReadS16BE(ySuperscriptYSize) && stream.ReadS16BE(ySuperscriptXOffset) &&
              stream.ReadS16BE(ySuperscriptYOffset) && stream.ReadS16BE(yStrikeoutSize) &&
              stream.ReadS16BE(yStrikeoutPosition) && stream.ReadS16BE(sFamilyClass) &&
              stream.ReadBytes(panose, sizeof(panose)) == sizeof(panose) && stream.ReadU32BE(ulUnicodeRange1) &&
              stream.ReadU32BE(ulUnicodeRange2) && stream.ReadU32BE(ulUnicodeRange3) &&
              stream.ReadU32BE(ulUnicodeRange4) && stream.ReadBytes(achVendID, sizeof(achVendID)) == sizeof(achVendID) &&
              stream.ReadU16BE(fsSelection) && stream.ReadU16BE(usFirstCharIndex) &&
              stream.ReadU16BE(usLastCharIndex) && stream.ReadS16BE(sTypoAscender) &&
              stream.ReadS16BE(sTypoDescender) && stream.ReadS16BE(sTypoLineGap) && stream.ReadU16BE(usWinAscent) &&
              stream.ReadU16BE(usWinDescent);
    // Each block compares the running total with its version's size, so a block that did not leave
    // the stream exactly there fails the whole read.
    if (ok && version >= 1) {
        ok = stream.ReadU32BE(ulCodePageRange1) && stream.ReadU32BE(ulCodePageRange2) &&
             Consumed(stream, start) == kSizeVersion1;
    }
    if (ok && version >= 2) {
        ok = stream.ReadS16BE(sxHeight) && stream.ReadS16BE(sCapHeight) && stream.ReadU16BE(usDefaultChar) &&
             stream.ReadU16BE(usBreakChar) && stream.ReadU16BE(usMaxContext) &&
             Consumed(stream, start) == kSizeVersion2;
    }
    // Version 5 keeps its two optical sizes, so that the table is written
    // back at the length its version requires.
    if (ok && version >= 5) {
        ok = stream.ReadU16BE(usLowerOpticalPointSize) && stream.ReadU16BE(usUpperOpticalPointSize) &&
             Consumed(stream, start) == kSizeVersion5;
    }
    // The length check comes last: a version 1 table of length 78 has its code page words read
    // from the bytes after it and is then refused, while a version 2 table of length 100 passes
    // with 96 consumed.
    return ok && Consumed(stream, start) <= length;
}

uint64_t TTOS2Table::Write(LMemoryWriteStream& stream)
{
    bool ok = stream.WriteU16BE(version) && stream.WriteS16BE(xAvgCharWidth) && stream.WriteU16BE(usWeightClass) &&
              stream.WriteU16BE(usWidthClass) && stream.WriteU16BE(fsType) && stream.WriteS16BE(ySubscriptXSize) &&
              stream.WriteS16BE(ySubscriptYSize) && stream.WriteS16BE(ySubscriptXOffset) &&
              stream.WriteS16BE(ySubscriptYOffset) && stream.WriteS16BE(ySuperscriptXSize) &&
              stream.WriteS16BE(ySuperscriptYSize) && stream.WriteS16BE(ySuperscriptXOffset) &&
              stream.WriteS16BE(ySuperscriptYOffset) && stream.WriteS16BE(yStrikeoutSize) &&
              stream.WriteS16BE(yStrikeoutPosition) && stream.WriteS16BE(sFamilyClass) &&
              stream.WriteBytes(panose, sizeof(panose)) == sizeof(panose) && stream.WriteU32BE(ulUnicodeRange1) &&
              stream.WriteU32BE(ulUnicodeRange2) && stream.WriteU32BE(ulUnicodeRange3) &&
              stream.WriteU32BE(ulUnicodeRange4) &&
              stream.WriteBytes(achVendID, sizeof(achVendID)) == sizeof(achVendID) &&
              stream.WriteU16BE(fsSelection) && stream.WriteU16BE(usFirstCharIndex) &&
              stream.WriteU16BE(usLastCharIndex) && stream.WriteS16BE(sTypoAscender) &&
              stream.WriteS16BE(sTypoDescender) && stream.WriteS16BE(sTypoLineGap) &&
              stream.WriteU16BE(usWinAscent) && stream.WriteU16BE(usWinDescent);
    // size follows the last block written: 78 for version 0, 96 for version 3; PadToFourBytes is
    // handed it, and the answer leaves out whatever that adds, so the directory gets the version's
    // length.
    uint64_t size = kSizeVersion0;
    if (ok && version >= 1) {
        ok = stream.WriteU32BE(ulCodePageRange1) && stream.WriteU32BE(ulCodePageRange2);
        size = kSizeVersion1;
    }
    if (ok && version >= 2) {
        ok = stream.WriteS16BE(sxHeight) && stream.WriteS16BE(sCapHeight) && stream.WriteU16BE(usDefaultChar) &&
             stream.WriteU16BE(usBreakChar) && stream.WriteU16BE(usMaxContext);
        size = kSizeVersion2;
    }
    if (ok && version >= 5) {
        ok = stream.WriteU16BE(usLowerOpticalPointSize) && stream.WriteU16BE(usUpperOpticalPointSize);
        size = kSizeVersion5;
    }
    ok = ok && PadToFourBytes(stream, size);
    return ok ? size : 0;
}

// The mask is 0x0302: fsType 0x0008 leaves 0 and allows subsetting, while 0x0104 leaves 0x0100 and
// refuses it.
bool TTOS2Table::AllowsSubsetting() const { return (fsType & (kRestrictedLicence | kNoSubsetting | kBitmapOnly)) == 0; }

uint32_t TTOS2Table::RangeWord(int bit) const
{
    // Each word holds 32 range bits: bit 70 gives 70 / 32 = 2, ulUnicodeRange3, and every bit from
    // 96 up falls to ulUnicodeRange4.
    switch (bit / 32) {
    case 0: return ulUnicodeRange1;
    case 1: return ulUnicodeRange2;
    case 2: return ulUnicodeRange3;
    default: return ulUnicodeRange4;
    }
}
