#pragma once
// JpegScanner: walks a JPEG's markers (ITU T.81, B.1) up to its first frame
// header without decoding anything, to learn the size and the number of
// components that an image dictionary names. The bytes belong to the
// caller and must outlive the scan.
#include <cstdint>

#include "pdf/JpegFrameInfo.h"
#include "winplat/types.h"

class JpegScanner
{
public:
    // The budget for a file held open by another writer.
    static constexpr DWORD kFileBudget = 2500;

    JpegScanner() = default;

    // components -1 without SOI (FF D8) at the start, without a frame
    // header before SOS or EOI, or when the data ends first.
    JpegFrameInfo Scan(const uint8_t* bytes, uint64_t count);
    // The whole file read into memory and scanned; components -1 when it
    // cannot be opened or read.
    static JpegFrameInfo ScanFile(const WCHAR* path);

private:
    // The next byte, -1 at the end of the data (0 without data).
    int32_t ReadByte();
    // A 16-bit big-endian value, -1 at the end.
    int32_t ReadWord();
    bool ReadStartMarker();
    // The code after the next 0xFF and its fill bytes; -1 at the end.
    int32_t NextMarker();
    // The frame header after marker: its size, components and precision.
    void ReadFrameHeader(int32_t marker, JpegFrameInfo& info);
    void SkipSegment();
    // APP14: "Adobe" at the start of the segment.
    void ReadAdobeSegment(JpegFrameInfo& info);

    const uint8_t* data = nullptr;
    uint64_t position = 0;
    uint64_t size = 0;
};
