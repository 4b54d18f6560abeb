// LFormatByteSize (LFormatByteSize.h).
#include "foundation/LFormatByteSize.h"

#include "foundation/LFormatString.h"
#include "foundation/LStrFunctions.h"

// Tests the largest unit first and truncates by shifting. For example, 3,000 >> 10 gives "2 KB"
// and 5,368,709,120 >> 30 gives "5 GB". Below 1,024 the exact count is written.
void LFormatByteSize(uint64_t bytes, WCHAR* buffer)
{
    // buffer must hold kLNameSize characters.
    const int size = static_cast<int>(kLNameSize);
    long long value = static_cast<long long>(bytes);
    if (bytes >= (uint64_t{1} << 40))
        LFormatStringW(buffer, size, u"%lld TB", static_cast<long long>(bytes >> 40));
    else if (bytes >= (uint64_t{1} << 30))
        LFormatStringW(buffer, size, u"%lld GB", static_cast<long long>(bytes >> 30));
    else if (bytes >= (uint64_t{1} << 20))
        LFormatStringW(buffer, size, u"%lld MB", static_cast<long long>(bytes >> 20));
    else if (bytes < 1024)
        LFormatStringW(buffer, size, u"%lld Bytes", value);
    else
        LFormatStringW(buffer, size, u"%lld KB", static_cast<long long>(bytes >> 10));
}
