/*
 * Reads an image file into memory under a byte limit, picks a decoder by the leading bytes, and
 * holds the size check that every decoder shares.
 */
#include "host/print/PrintImageReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

bool CheckPrintImageSize(uint64_t width, uint64_t height, std::string* error)
{
    // A side of zero is refused before the area check.
    if (width < 1 || height < 1) {
        *error = "the image has no pixels";
        return false;
    }
    // Sides are checked before their product, which then fits in 64 bits; e.g. 16384 by 4096 is
    // exactly the pixel limit and passes, 16384 by 4097 is refused.
    if (width > uint64_t(kPrintImageLargestSide) || height > uint64_t(kPrintImageLargestSide) ||
        width * height > kPrintImageLargestPixels) {
        *error = "the image is larger than " + std::to_string(kPrintImageLargestSide) + " pixels a side or " +
                 std::to_string(kPrintImageLargestPixels) + " pixels";
        return false;
    }
    return true;
}

bool DecodePrintImage(const BYTE* data, size_t size, UnidrvImage* image, std::string* error)
{
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first, so short data is never read past its end.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0)
        return DecodePrintPng(data, size, image, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodePrintJpeg(data, size, image, error);
    // Data with neither mark goes to the BMP decoder, which reports what it cannot read.
    return DecodePrintBmp(data, size, image, error);
}

bool ReadPrintImageFile(const std::string& path, UnidrvImage* image, std::string* error)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = "cannot read the image " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = "the image " + path + " is not a file";
        return false;
    }
    // The size limit is checked before the buffer is allocated.
    if (uint64_t(st.st_size) > kPrintImageLargestFile) {
        *error = "the image " + path + " is larger than " + std::to_string(kPrintImageLargestFile) + " bytes";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<BYTE> bytes(size_t(st.st_size));
    // A short read is a failure, so a decoder only ever gets exactly st_size bytes.
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())) ||
        file.gcount() != std::streamsize(bytes.size())) {
        *error = "cannot read the image " + path;
        return false;
    }
    std::string why;
    // Decoder messages omit the file name, so it is prefixed here.
    if (!DecodePrintImage(bytes.data(), bytes.size(), image, &why)) {
        *error = "the image " + path + " cannot be read: " + why;
        return false;
    }
    return true;
}
