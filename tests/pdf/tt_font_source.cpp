/*
 * Loads a whole TrueType file into memory and hands out its tables by tag from the table
 * directory, for tests that read real fonts from the system font folders. ReadFontTables pulls the
 * ten tables a TTFont needs, plus the three hinting ones when present, and passes each to
 * ReadTableBytes as a memory stream.
 */
#include "tt_font_source.h"

#include <fstream>
#include <iterator>

#include "foundation/LByteOrder.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTTag.h"

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberationSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
const char* const kNotoMono = "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf";
const char* const kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* const kOpenSymbol = "/usr/share/fonts/truetype/libreoffice/opens___.ttf";

bool TTFontSource::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Twelve bytes is the offset table that comes before the directory, so a shorter file counts
    // as not loaded.
    return file.size() >= 12;
}

bool TTFontSource::Table(uint32_t tag, std::vector<unsigned char>& bytes) const
{
    if (file.size() < 12)
        return false;
    uint64_t tables = LLoadBE16(file.data() + 4);
    // Records are 16 bytes each, starting at byte 12, and the loop stops at the last whole record,
    // so a directory that claims more tables than fit is read only as far as the file goes.
    for (uint64_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size(); ++i) {
        const unsigned char* entry = file.data() + 12 + 16 * i;
        if (LLoadBE32(entry) != tag)
            continue;
        uint64_t offset = LLoadBE32(entry + 8);
        uint64_t length = LLoadBE32(entry + 12);
        // Offset and length are clamped to the file: a 1000-byte file with offset 990 and length
        // 40 yields 10 bytes, and an offset past the end yields an empty table that still counts
        // as found.
        if (offset > file.size())
            offset = file.size();
        if (length > file.size() - offset)
            length = file.size() - offset;
        bytes.assign(file.begin() + offset, file.begin() + offset + length);
        return true;
    }
    // When the tag is missing, bytes keeps what it held before.
    return false;
}

std::vector<uint32_t> TTFontSource::Tags() const
{
    std::vector<uint32_t> tags;
    uint64_t tables = file.size() >= 12 ? LLoadBE16(file.data() + 4) : 0;
    for (uint64_t i = 0; i < tables && 12 + 16 * (i + 1) <= file.size(); ++i)
        tags.push_back(LLoadBE32(file.data() + 12 + 16 * i));
    return tags;
}

bool ReadTableBytes(TTFont& font, uint32_t tag, const std::vector<unsigned char>& bytes)
{
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(bytes.data(), bytes.size());
    bool ok = font.ReadTable(stream, tag, bytes.size());
    stream.GetReader().Clear();
    return ok;
}

bool ReadFontTables(TTFont& font, const TTFontSource& source)
{
    const uint32_t required[] = {TTTag("name"), TTTag("OS/2"), TTTag("head"), TTTag("hhea"), TTTag("maxp"),
                                 TTTag("cmap"), TTTag("glyf"), TTTag("post"), TTTag("hmtx"), TTTag("loca")};
    const uint32_t optional[] = {TTTag("cvt "), TTTag("fpgm"), TTTag("prep")};
    std::vector<unsigned char> bytes;
    for (uint32_t tag : required) {
        if (!source.Table(tag, bytes) || !ReadTableBytes(font, tag, bytes))
            return false;
    }
    for (uint32_t tag : optional) {
        // An absent hinting table is skipped, but one that is present and fails to read fails the
        // whole font.
        if (source.Table(tag, bytes) && !ReadTableBytes(font, tag, bytes))
            return false;
    }
    return true;
}
