#pragma once
// The image files of a job (docs/job-format.md, "Images"): BMP and DIB files
// of 1 to 32 bits (BI_RGB, BI_RLE8, BI_RLE4 with deltas, BI_BITFIELDS;
// core, version 3, 4 and 5 headers), PNG and JPEG, each turned into the
// source bitmap GDI hands a driver (UnidrvImage): an indexed BMP keeps its
// indexes and colour table, RLE is expanded into the indexes it codes, a
// 16-bit BMP keeps its 5-5-5 or 5-6-5 pixels, other masks become 32 bits;
// PNG becomes 24 bits, or 32 bits with its alpha; JPEG 24 bits.
//
// Image files are outside data: every size, offset, count and run is
// checked against the bytes there before anything is allocated or read,
// and an image larger than the limits below is refused. A refusal answers
// false with *error saying what is wrong (without the file's name).
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/unidrv/UnidrvImage.h"

// The largest image: each side at most this many pixels...
constexpr LONG kPrintImageLargestSide = 16384;
// ... and at most this many pixels in all (64 Mi).
constexpr uint64_t kPrintImageLargestPixels = uint64_t(1) << 26;
// The largest image file read.
constexpr uint64_t kPrintImageLargestFile = uint64_t(1) << 28;

// The image of the bytes of a file of any of the formats, told apart by
// their first bytes (a DIB without a file header is taken for a BMP).
bool DecodePrintImage(const BYTE* data, size_t size, UnidrvImage* image, std::string* error);
bool DecodePrintBmp(const BYTE* data, size_t size, UnidrvImage* image, std::string* error);
bool DecodePrintPng(const BYTE* data, size_t size, UnidrvImage* image, std::string* error);
bool DecodePrintJpeg(const BYTE* data, size_t size, UnidrvImage* image, std::string* error);

// The image of the file at path (a host path).
bool ReadPrintImageFile(const std::string& path, UnidrvImage* image, std::string* error);

// Whether width x height pixels are within the limits; *error says why not.
bool CheckPrintImageSize(uint64_t width, uint64_t height, std::string* error);
