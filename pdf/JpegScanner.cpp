/*
 * Finds a JPEG's first frame header without decoding any image data. Scan sets the cursor fields
 * (data, position, size), checks for SOI, then reads markers one after another. A frame marker has
 * its header read. An APP14 segment is checked for "Adobe". Any other segment is skipped by its
 * length, and SOS or EOI ends the walk. ReadByte and ReadWord give -1 at the end of the data, and
 * each step passes that on, so reading past the bytes yields an empty JpegFrameInfo. ScanFile
 * reads a whole file, retrying on sharing violations, and scans it with a scanner of its own.
 */
#include "pdf/JpegScanner.h"

#include <new>

#include "foundation/LArray.h"
#include "foundation/LBackoff.h"
#include "foundation/LFile.h"
#include "winplat/errors.h"

namespace {

// C4, C8 and CC fall inside C0..CF but are table and extension markers, not frame headers.
bool IsStartOfFrame(int32_t marker)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

int32_t JpegScanner::ReadByte()
{
    // Scan never reads without data, because it returns before the first read when bytes is null.
    if (!data)
        return 0;
    if (position >= size)
        return -1;
    return data[position++];
}

int32_t JpegScanner::ReadWord()
{
    const int32_t high = ReadByte();
    const int32_t low = ReadByte();
    if (high < 0 || low < 0)
        return -1;
    // Big-endian: the bytes 0x01 0x2C give 300.
    return (high << 8) | low;
}

bool JpegScanner::ReadStartMarker()
{
    int32_t first = ReadByte();
    // When the first byte is not 0xFF, no second byte is read and the result is false.
    int32_t second = first == 0xFF ? ReadByte() : first;
    return first == 0xFF && second == 0xD8;
}

int32_t JpegScanner::NextMarker()
{
    // Stray bytes are skipped up to the next 0xFF, then any 0xFF fill bytes: FF FF C0 gives 0xC0.
    int32_t c = ReadByte();
    while (c >= 0 && c != 0xFF)
        c = ReadByte();
    while (c == 0xFF)
        c = ReadByte();
    return c;
}

void JpegScanner::ReadFrameHeader(int32_t marker, JpegFrameInfo& info)
{
    // The fields are read in T.81 order. If any read hits the end, info is left untouched, so its
    // components stay -1 and Scan gives up.
    const int32_t length = ReadWord();
    const int32_t precision = ReadByte();
    const int32_t height = ReadWord();
    const int32_t width = ReadWord();
    const int32_t components = ReadByte();
    if (length < 0 || precision < 0 || height < 0 || width < 0 || components < 0)
        return;
    info.width = width;
    info.height = height;
    info.components = components;
    info.frameMarker = marker;
    info.precision = precision;
}

void JpegScanner::SkipSegment()
{
    // The length counts its own two bytes, so length 2 skips nothing. A length below 2, or -1 at
    // the end, skips nothing either.
    const int32_t length = ReadWord();
    if (length < 2)
        return;
    const uint64_t skip = uint64_t(length - 2);
    // Clamped to size, so a length past the end leaves position at size and the next read gives
    // -1. Because position never exceeds size, size - position cannot wrap.
    position = skip < size - position ? position + skip : size;
}

void JpegScanner::ReadAdobeSegment(JpegFrameInfo& info)
{
    // The start is kept so that SkipSegment can read the length again and skip the whole segment.
    const uint64_t start = position;
    const int32_t length = ReadWord();
    static const char kAdobe[] = "Adobe";
    // The segment must hold the length plus the five bytes "Adobe", and five bytes must remain.
    if (length >= 2 + 5 && size - position >= 5) {
        bool adobe = true;
        for (int i = 0; i < 5; ++i)
            adobe = adobe && data[position + i] == uint8_t(kAdobe[i]);
        // Once set, the flag stays set through any later APP14 segments.
        info.adobeInverted = info.adobeInverted || adobe;
    }
    position = start;
    SkipSegment();
}

JpegFrameInfo JpegScanner::Scan(const uint8_t* bytes, uint64_t count)
{
    data = bytes;
    position = 0;
    // A null pointer gives size 0, whatever count says.
    size = bytes ? count : 0;
    JpegFrameInfo info;
    if (!data || !ReadStartMarker())
        return JpegFrameInfo();
    for (;;) {
        const int32_t marker = NextMarker();
        if (marker < 0)
            return JpegFrameInfo();
        if (IsStartOfFrame(marker)) {
            ReadFrameHeader(marker, info);
            // A frame with components leaves the loop. A header that was cut short returns the
            // empty result. Zero components goes on scanning.
            if (info.components > 0)
                break;
            if (info.components < 0)
                return JpegFrameInfo();
        } else if (marker == 0xD9 || marker == 0xDA) {
            // SOS or EOI before a usable frame returns info as it stands.
            break;
        } else if (marker == 0xEE) {
            ReadAdobeSegment(info);
        } else {
            SkipSegment();
        }
    }
    return info;
}

JpegFrameInfo JpegScanner::ScanFile(const WCHAR* path)
{
    LFile file;
    // Only a sharing violation is retried, for as long as the backoff's budget allows. Any other
    // open error fails at once.
    LBackoff backoff(kFileBudget);
    while (!file.OpenRead(path)) {
        if (GetLastError() != ERROR_SHARING_VIOLATION || !backoff.WaitForRetry())
            return JpegFrameInfo();
    }
    const uint64_t fileSize = file.GetSize();
    // Empty files and files larger than 0x7FFFFFFF bytes are refused, so the size fits the DWORD
    // count that Read takes.
    if (fileSize == 0 || fileSize > 0x7FFFFFFFu)
        return JpegFrameInfo();
    LArray<unsigned char> bytes;
    bytes.ResizeDiscard(fileSize);
    // A failed allocation or a short read gives the empty result.
    if (bytes.GetCount() != fileSize || file.Read(bytes.GetData(), DWORD(fileSize)) != fileSize)
        return JpegFrameInfo();
    JpegScanner scanner;
    return scanner.Scan(bytes.GetData(), fileSize);
}
