// BMP and DIB files, by the published layout: a 14-byte file header ("BM",
// the file size, two reserved words, the offset of the pixels), then a
// BITMAPCOREHEADER (12 bytes, 3-byte colour table entries) or a
// BITMAPINFOHEADER (40 bytes) or one of its longer forms (52 and 56 bytes
// with the masks inside, BITMAPV4HEADER 108, BITMAPV5HEADER 124), the
// BI_BITFIELDS masks after a 40-byte header, the colour table (4-byte
// entries), the rows bottom-up unless the height is negative.
#include <cstring>

#include "host/print/PrintImageReader.h"

namespace {

constexpr ULONG kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

ULONG Read16(const BYTE* p) { return p[0] | ULONG(p[1]) << 8; }
ULONG Read32(const BYTE* p) { return p[0] | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24; }

bool Fail(std::string* error, const char* text)
{
    *error = text;
    return false;
}

struct Header {
    uint64_t width = 0;
    uint64_t height = 0;
    bool topDown = false;
    ULONG bits = 0;
    ULONG compression = kRgb;
    uint64_t colours = 0;  // entries of the colour table in the file
    size_t entryBytes = 4;
    ULONG masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    size_t tableAt = 0;             // offset of the colour table
};

// The header at data[at..]; false with *error.
bool ReadHeader(const BYTE* data, size_t size, size_t at, Header* h, std::string* error)
{
    if (size - at < 4)
        return Fail(error, "the file ends inside its header");
    const ULONG headerSize = Read32(data + at);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return Fail(error, "the header is of an unknown size (not 12, 40, 52, 56, 108 or 124 bytes)");
    if (size - at < headerSize)
        return Fail(error, "the file ends inside its header");
    const BYTE* p = data + at;
    if (headerSize == 12) {
        h->width = Read16(p + 4);
        h->height = Read16(p + 6);
        if (Read16(p + 8) != 1)
            return Fail(error, "the header's plane count is not 1");
        h->bits = Read16(p + 10);
        if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 24)
            return Fail(error, "a core header's bit count must be 1, 4, 8 or 24");
        h->colours = h->bits <= 8 ? (uint64_t(1) << h->bits) : 0;
        h->entryBytes = 3;
        h->tableAt = at + 12;
        return true;
    }
    const int32_t width = int32_t(Read32(p + 4));
    const int32_t height = int32_t(Read32(p + 8));
    if (width < 1)
        return Fail(error, "the width must be at least 1");
    if (height == 0 || height == INT32_MIN)
        return Fail(error, "the height must not be 0");
    h->width = uint64_t(width);
    h->topDown = height < 0;
    h->height = h->topDown ? uint64_t(-int64_t(height)) : uint64_t(height);
    if (Read16(p + 12) != 1)
        return Fail(error, "the header's plane count is not 1");
    h->bits = Read16(p + 14);
    h->compression = Read32(p + 16);
    const ULONG used = Read32(p + 32);
    if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 16 && h->bits != 24 && h->bits != 32)
        return Fail(error, "the bit count must be 1, 4, 8, 16, 24 or 32");
    switch (h->compression) {
    case kRgb: break;
    case kRle8:
        if (h->bits != 8)
            return Fail(error, "BI_RLE8 needs 8 bits a pixel");
        break;
    case kRle4:
        if (h->bits != 4)
            return Fail(error, "BI_RLE4 needs 4 bits a pixel");
        break;
    case kBitfields:
        if (h->bits != 16 && h->bits != 32)
            return Fail(error, "BI_BITFIELDS needs 16 or 32 bits a pixel");
        break;
    default: return Fail(error, "the compression is not BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS");
    }
    if ((h->compression == kRle8 || h->compression == kRle4) && h->topDown)
        return Fail(error, "run-length rows cannot run top-down");
    h->tableAt = at + headerSize;
    if (h->compression == kBitfields) {
        // The masks are inside a header of 52 bytes or more, else after it.
        const BYTE* masks = p + 40;
        if (headerSize == 40) {
            if (size - h->tableAt < 12)
                return Fail(error, "the file ends inside its channel masks");
            h->tableAt += 12;
        }
        for (int i = 0; i < 3; ++i)
            h->masks[i] = Read32(masks + 4 * i);
        if (headerSize >= 56)
            h->masks[3] = Read32(p + 52);
    } else if (headerSize >= 56 && h->bits == 32) {
        // A version 4 or 5 header names the alpha channel of BI_RGB too.
        h->masks[3] = Read32(p + 52);
    }
    if (h->bits <= 8) {
        const uint64_t full = uint64_t(1) << h->bits;
        if (used > full)
            return Fail(error, "the colour table holds more entries than the bit count can index");
        h->colours = used ? used : full;
    } else {
        // A table beside direct colours is a hint for palette devices only.
        if (used > 256)
            return Fail(error, "the colour table holds more than 256 entries");
        h->colours = used;
    }
    return true;
}

bool CheckMasks(const Header& h, std::string* error)
{
    const ULONG limit = h.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        if (h.masks[i] > limit)
            return Fail(error, "a channel mask is wider than the pixel");
        for (int j = i + 1; j < 4; ++j)
            if (h.masks[i] & h.masks[j])
                return Fail(error, "two channel masks share a bit");
    }
    if (!h.masks[0] && !h.masks[1] && !h.masks[2])
        return Fail(error, "the channel masks are all empty");
    return true;
}

// A channel of value v under mask, scaled to 0..255.
BYTE Channel(ULONG v, ULONG mask)
{
    if (!mask)
        return 0;
    ULONG shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint64_t max = mask >> shift;
    return BYTE(uint64_t((v & mask) >> shift) * 255 / max);
}

// The file row of image row y.
size_t FileRow(const Header& h, uint64_t y) { return size_t(h.topDown ? y : h.height - 1 - y); }

// Run-length pixels into the image's indexes (8 or 4 bits), bottom-up in
// the file. Pixels a delta or an early end of line skip keep index 0;
// pixels past the end of their line (some writers code a line's padding
// as pixels) or above the image are dropped.
bool ExpandRle(const Header& h, const BYTE* data, size_t size, UnidrvImage* image, std::string* error)
{
    const bool four = h.compression == kRle4;
    uint64_t x = 0, y = 0;  // y counts lines from the bottom
    size_t at = 0;
    auto put = [&](ULONG index) {
        if (x >= h.width || y >= h.height) {
            ++x;
            return;
        }
        BYTE* row = image->bits.data() + size_t(h.height - 1 - y) * size_t(image->stride);
        if (four) {
            BYTE& b = row[x / 2];
            b = BYTE((x % 2) ? (b & 0xF0) | (index & 0x0F) : (b & 0x0F) | (index << 4));
        } else {
            row[x] = BYTE(index);
        }
        ++x;
    };
    for (;;) {
        if (size - at < 2)
            return Fail(error, "the run-length data ends before its end code");
        const ULONG count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (ULONG i = 0; i < count; ++i) {
                const ULONG index = four ? ((i % 2) ? value & 0x0F : value >> 4) : value;
                put(index);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            if (++y > h.height)
                return Fail(error, "the run-length data has more lines than the image");
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta: right and up
            if (size - at < 2)
                return Fail(error, "the run-length data ends inside a delta");
            x += data[at];
            y += data[at + 1];
            at += 2;
            // Readers differ on a delta past the line's end (some wrap
            // it to the next line): it is refused rather than guessed.
            if (x > h.width || y > h.height)
                return Fail(error, "a delta moves outside the image");
        } else {  // an absolute run of value pixels
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes % 2);
            if (size - at < padded)
                return Fail(error, "the run-length data ends inside an absolute run");
            for (ULONG i = 0; i < value; ++i) {
                const BYTE b = data[at + (four ? i / 2 : i)];
                const ULONG index = four ? ((i % 2) ? b & 0x0F : b >> 4) : b;
                put(index);
            }
            at += padded;
        }
    }
}

}  // namespace

bool DecodePrintBmp(const BYTE* data, size_t size, UnidrvImage* image, std::string* error)
{
    *image = UnidrvImage();
    size_t at = 0;
    uint64_t pixelsAt = 0;
    const bool fileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (fileHeader) {
        if (size < 14)
            return Fail(error, "the file ends inside its file header");
        pixelsAt = Read32(data + 10);
        at = 14;
    } else if (size < 4 || (Read32(data) != 12 && Read32(data) != 40 && Read32(data) != 52 && Read32(data) != 56 &&
                            Read32(data) != 108 && Read32(data) != 124)) {
        return Fail(error, "the file is not a BMP, DIB, PNG or JPEG file");
    }
    Header h;
    if (!ReadHeader(data, size, at, &h, error))
        return false;
    if (!CheckPrintImageSize(h.width, h.height, error))
        return false;
    const uint64_t tableBytes = h.colours * h.entryBytes;
    if (size - h.tableAt < tableBytes)
        return Fail(error, "the file ends inside its colour table");
    const uint64_t tableEnd = h.tableAt + tableBytes;
    if (!fileHeader)
        pixelsAt = tableEnd;
    if (pixelsAt < tableEnd && fileHeader) {
        // Some writers count the offset from a shorter header; the pixels
        // cannot start inside the table.
        return Fail(error, "the pixel offset points into the header or colour table");
    }
    if (pixelsAt > size)
        return Fail(error, "the pixel offset is past the end of the file");
    const BYTE* pixels = data + pixelsAt;
    const size_t pixelBytes = size - size_t(pixelsAt);

    // The image's format.
    ULONG format = BMF_24BPP;
    bool convert32 = false;  // pixels of other masks, made 8-8-8-8
    switch (h.bits) {
    case 1: format = BMF_1BPP; break;
    case 4: format = BMF_4BPP; break;
    case 8: format = BMF_8BPP; break;
    case 16:
        if (h.compression == kRgb) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F, h.masks[3] = 0;
        } else if (!CheckMasks(h, error)) {
            return false;
        }
        format = BMF_16BPP;
        if (!(h.masks[0] == 0x7C00 && h.masks[1] == 0x03E0 && h.masks[2] == 0x001F) &&
            !(h.masks[0] == 0xF800 && h.masks[1] == 0x07E0 && h.masks[2] == 0x001F))
            convert32 = true;
        if (h.masks[3])
            convert32 = true;
        break;
    case 24: format = BMF_24BPP; break;
    case 32:
        format = BMF_32BPP;
        if (h.compression == kBitfields) {
            if (!CheckMasks(h, error))
                return false;
            if (!(h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF &&
                  (h.masks[3] == 0 || h.masks[3] == 0xFF000000u)))
                convert32 = true;
        }
        break;
    }
    const ULONG imageFormat = convert32 ? BMF_32BPP : format;
    image->width = LONG(h.width);
    image->height = LONG(h.height);
    image->format = imageFormat;
    image->stride = LONG(UnidrvImage::StrideOf(image->width, imageFormat));
    image->bits.assign(size_t(image->stride) * size_t(h.height), 0);
    if (h.bits <= 8) {
        image->palette.assign(size_t(1) << h.bits, 0);
        for (uint64_t i = 0; i < h.colours; ++i) {
            const BYTE* e = data + h.tableAt + i * h.entryBytes;
            image->palette[size_t(i)] = ULONG(e[2]) << 16 | ULONG(e[1]) << 8 | e[0];
        }
    }
    if (imageFormat == BMF_16BPP)
        std::memcpy(image->masks, h.masks, sizeof image->masks);

    if (h.compression == kRle8 || h.compression == kRle4)
        return ExpandRle(h, pixels, pixelBytes, image, error);

    const uint64_t fileStride = (h.width * h.bits + 31) / 32 * 4;
    if (fileStride * h.height > pixelBytes)
        return Fail(error, "the pixel data ends before the last row");
    for (uint64_t y = 0; y < h.height; ++y) {
        const BYTE* from = pixels + FileRow(h, y) * fileStride;
        BYTE* to = image->bits.data() + size_t(y) * size_t(image->stride);
        if (!convert32) {
            std::memcpy(to, from, size_t(fileStride));
            continue;
        }
        for (uint64_t x = 0; x < h.width; ++x) {
            const ULONG v = h.bits == 16 ? Read16(from + 2 * x) : Read32(from + 4 * x);
            BYTE* p = to + 4 * x;
            p[0] = Channel(v, h.masks[2]);
            p[1] = Channel(v, h.masks[1]);
            p[2] = Channel(v, h.masks[0]);
            p[3] = h.masks[3] ? Channel(v, h.masks[3]) : 0;
        }
    }
    if (imageFormat == BMF_32BPP) {
        // Alpha counts when the header names an alpha channel, or when a
        // plain 32-bit file holds any fourth byte that is not 0.
        bool any = false;
        for (uint64_t y = 0; y < h.height && !any; ++y) {
            const BYTE* row = image->bits.data() + size_t(y) * size_t(image->stride);
            for (uint64_t x = 0; x < h.width && !any; ++x)
                any = row[4 * x + 3] != 0;
        }
        image->alpha = h.masks[3] != 0 || (h.compression == kRgb && any);
        if (h.masks[3] == 0 && !image->alpha) {
            for (uint64_t y = 0; y < h.height; ++y) {
                BYTE* row = image->bits.data() + size_t(y) * size_t(image->stride);
                for (uint64_t x = 0; x < h.width; ++x)
                    row[4 * x + 3] = 255;
            }
        }
    }
    return true;
}
