/*
 * Appends texts and integers to a fixed buffer that is kept NUL-terminated; once one part fails to
 * fit, every later part is refused.
 */
#include "pdf/PdfJoinedText.h"

#include <cstring>

#include "pdf/PdfInteger.h"

PdfJoinedText& PdfJoinedText::Add(const char* text)
{
    const size_t length = strlen(text);
    if (!complete_ || length >= kCapacity - length_) {
        complete_ = false;
        return *this;
    }
    memcpy(text_ + length_, text, length + 1);
    length_ += length;
    return *this;
}

PdfJoinedText& PdfJoinedText::AddInteger(int64_t value, int digits)
{
    char number[kPdfIntegerBytes];
    const size_t written = FormatPdfInteger(value, number);
    const size_t sign = value < 0 ? 1 : 0;
    const size_t shown = written - sign;
    // For -42 with digits 5: written 3, sign 1, shown 2, zeros 3, giving "-00042". The >= test
    // below keeps one byte for the NUL.
    const size_t zeros = digits > 0 && static_cast<size_t>(digits) > shown ? static_cast<size_t>(digits) - shown : 0;
    if (!complete_ || digits > 64 || written + zeros >= kCapacity - length_) {
        complete_ = false;
        return *this;
    }
    char* out = text_ + length_;
    if (sign)
        *out++ = '-';
    memset(out, '0', zeros);
    memcpy(out + zeros, number + sign, shown);
    length_ += written + zeros;
    text_[length_] = 0;
    return *this;
}
