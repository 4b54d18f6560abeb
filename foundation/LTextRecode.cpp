/*
 * Converts narrow text to narrow text by way of UTF-16, copies between 16-bit and 32-bit units,
 * and copies UTF-16 with each unit's two bytes exchanged. Recode runs a ToWide converter into a
 * temporary UTF-16 buffer, then a FromWide converter from that buffer into the destination, both
 * bounded by the same count. The temporary buffer sits on the stack up to kStackUnits characters
 * and on the heap above that.
 */
#include "foundation/LTextRecode.h"

#include "foundation/LCheckedAlloc.h"
#include "foundation/LNumeric.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LTextConvert.h"

namespace {

// The intermediate text of the narrow-to-narrow conversions stays on the
// stack up to this many characters.
constexpr int kStackUnits = 4096;

typedef void (*ToWide)(WCHAR*, const char*, int);
typedef void (*FromWide)(char*, const WCHAR*, int);

void Recode(char* destination, const char* source, int count, ToWide to_wide, FromWide from_wide)
{
    if (count <= 0)
        return;
    WCHAR local[kStackUnits];
    WCHAR* wide = local;
    // count UTF-16 units are enough for the middle text, since the first step writes at most
    // count; when the heap allocation fails the result is empty.
    if (count > kStackUnits) {
        wide = LNewArray<WCHAR>(static_cast<uint64_t>(count));
        if (!wide) {
            destination[0] = 0;
            return;
        }
    }
    to_wide(wide, source, count);
    from_wide(destination, wide, count);
    if (wide != local)
        delete[] wide;
}

template <typename To, typename From>
void CopyUnits(To* destination, const From* source, int count)
{
    if (count <= 0)
        return;
    int i = 0;
    for (; i < count - 1 && source[i]; ++i)
        destination[i] = static_cast<To>(source[i]);
    // A count of 1 writes only the terminator.
    destination[i] = 0;
}

}  // namespace

void LUtf8ToAnsi(char* destination, const char* source, int count)
{
    Recode(destination, source, count, LUtf8ToWide, LWideToAnsi);
}

void LAnsiToUtf8(char* destination, const char* source, int count)
{
    Recode(destination, source, count, LAnsiToWide, WideToUtf8);
}

void LWideToUtf32(int32_t* destination, const WCHAR* source, int count)
{
    CopyUnits(destination, source, count);
}

void LUtf32ToWide(WCHAR* destination, const int32_t* source, int count)
{
    CopyUnits(destination, source, count);
}

uint64_t LCopySwapBytes(WCHAR* destination, const WCHAR* source, uint64_t count, bool terminate)
{
    uint64_t copied = 0;
    for (; copied < count && source[copied]; ++copied)
        destination[copied] = LSwapBytesU16(source[copied]);
    if (terminate) {
        destination[copied] = 0;
    } else {
        // Padding blanks are stored swapped: 0x0020 becomes 0x2000.
        for (uint64_t i = copied; i < count; ++i)
            destination[i] = LSwapBytesU16(u' ');
    }
    return copied;
}
