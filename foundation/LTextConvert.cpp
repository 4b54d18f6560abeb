/*
 * Converts text between UTF-16 and fixed code pages into buffers the caller has sized. For any
 * count above zero, the result always ends with a NUL inside count units. LConvertToWide and
 * LConvertFromWide first try one Windows call over the whole text. When that call fails, as it
 * does when the text does not fit, CutToWide or CutFromWide fill the buffer with the longest
 * prefix that ends on a character boundary. The named functions only fix the code page. The Path
 * ones also fix the size at MAX_PATH.
 */
#include "foundation/LTextConvert.h"

#include "foundation/LCheckedAlloc.h"
#include "winplat/codepage.h"

namespace {

// Code page numbers passed to the Windows conversion calls.
constexpr UINT kLatin1 = 28591;
constexpr UINT kWin1252 = 1252;
constexpr UINT kShiftJis = 932;
constexpr UINT kKorean = 949;
constexpr UINT kCyrillic = 28595;
constexpr UINT kKoi8r = 20866;
constexpr UINT kGb18030 = 54936;

// UTF-16 surrogate halves: a high half makes a pair only when a low half follows it.
bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The source did not fit in count units (or did not convert). What Windows
// leaves in the buffer then has no known end, so the text is converted whole
// elsewhere and its first count - 1 units are kept, without the first half of
// a pair whose second half is cut off.
void CutToWide(UINT code_page, WCHAR* destination, const char* source, int count)
{
    destination[0] = 0;
    // needed counts the units of the whole text, including its NUL.
    int needed = MultiByteToWideChar(code_page, 0, source, -1, nullptr, 0);
    if (needed <= 0)
        return;
    // The whole text is converted into a separate array of exactly needed units; a failed
    // allocation leaves destination empty.
    WCHAR* whole = LNewArray<WCHAR>(static_cast<uint64_t>(needed));
    if (!whole)
        return;
    // A second conversion that does not give exactly needed units leaves destination empty.
    if (MultiByteToWideChar(code_page, 0, source, -1, whole, needed) == needed) {
        // kept is the smaller of the room before the NUL and the text's length. For count 5 and
        // needed 7 (six units of text), kept is 4. If units 3 and 4 form a pair, kept drops to 3
        // so no half pair remains.
        int kept = count - 1 < needed - 1 ? count - 1 : needed - 1;
        if (kept > 0 && IsHighSurrogate(whole[kept - 1]) && IsLowSurrogate(whole[kept]))
            --kept;
        for (int i = 0; i < kept; ++i)
            destination[i] = whole[i];
        destination[kept] = 0;
    }
    delete[] whole;
}

// As CutToWide, the other way: the bytes of a character cannot be told apart
// afterwards in every code page, so the source is measured character by
// character (a surrogate pair is one) and only the characters whose bytes
// fit before the NUL are converted.
void CutFromWide(UINT code_page, char* destination, const WCHAR* source, int count)
{
    // room is the number of bytes left for text once the NUL is counted.
    const int room = count - 1;
    int bytes = 0;
    int units = 0;
    while (source[units]) {
        // A high half counts as a pair only with a low half right after it. A lone half, including
        // one just before the NUL, is measured alone.
        int length = IsHighSurrogate(source[units]) && IsLowSurrogate(source[units + 1]) ? 2 : 1;
        int size = WideCharToMultiByte(code_page, 0, source + units, length, nullptr, 0, nullptr, nullptr);
        // Take Shift-JIS with count 4: 'a' takes 1 byte and a kana 2 bytes, for 3 in total. A
        // following 'a' no longer fits, so two units are converted into 3 bytes and the NUL lands
        // at index 3.
        if (size <= 0 || size > room - bytes)
            break;
        bytes += size;
        units += length;
    }
    int written = 0;
    if (units > 0)
        written = WideCharToMultiByte(code_page, 0, source, units, destination, room, nullptr, nullptr);
    // A failed or empty conversion still leaves an empty string.
    destination[written > 0 ? written : 0] = 0;
}

}  // namespace

void LConvertToWide(UINT code_page, WCHAR* destination, const char* source, int count)
{
    if (count <= 0)
        return;
    // Source length -1 converts through the NUL. A result above zero means everything fit, and the
    // last slot is cleared as well.
    if (MultiByteToWideChar(code_page, 0, source, -1, destination, count) > 0)
        destination[count - 1] = 0;
    else
        CutToWide(code_page, destination, source, count);
}

void LConvertFromWide(UINT code_page, char* destination, const WCHAR* source, int count)
{
    if (count <= 0)
        return;
    // Same pattern for narrow output; with no default character given, unmappable characters take
    // the code page's own default.
    if (WideCharToMultiByte(code_page, 0, source, -1, destination, count, nullptr, nullptr) > 0)
        destination[count - 1] = 0;
    else
        CutFromWide(code_page, destination, source, count);
}

void LUtf8ToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(CP_UTF8, destination, source, count);
}

void WideToUtf8(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(CP_UTF8, destination, source, count);
}

void LLatin1ToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kLatin1, destination, source, count);
}

void LWideToLatin1(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kLatin1, destination, source, count);
}

void LWin1252ToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kWin1252, destination, source, count);
}

void LWideToWin1252(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kWin1252, destination, source, count);
}

void LShiftJisToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kShiftJis, destination, source, count);
}

void LWideToShiftJis(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kShiftJis, destination, source, count);
}

void LKoreanToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kKorean, destination, source, count);
}

void LWideToKorean(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kKorean, destination, source, count);
}

void LCyrillicToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kCyrillic, destination, source, count);
}

void LWideToCyrillic(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kCyrillic, destination, source, count);
}

void LKoi8rToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kKoi8r, destination, source, count);
}

void LGb18030ToWide(WCHAR* destination, const char* source, int count)
{
    LConvertToWide(kGb18030, destination, source, count);
}

void LWideToGb18030(char* destination, const WCHAR* source, int count)
{
    LConvertFromWide(kGb18030, destination, source, count);
}

// n is the buffer size in bytes, NUL included, like count elsewhere.
void LWideToUtf8N(char* destination, const WCHAR* source, int n)
{
    WideToUtf8(destination, source, n);
}

void LWideToUtf8Buffer(char* destination, const WCHAR* source, int n)
{
    WideToUtf8(destination, source, n);
}

// The destination must hold MAX_PATH (260) bytes; longer text is cut at a character boundary.
void LWideToUtf8Path(char* destination, const WCHAR* source)
{
    WideToUtf8(destination, source, MAX_PATH);
}

// Here the MAX_PATH limit counts UTF-16 units.
void LUtf8ToWidePath(WCHAR* destination, const char* source)
{
    LUtf8ToWide(destination, source, MAX_PATH);
}

void LUtf8ToWideN(WCHAR* destination, const char* source, int count)
{
    LUtf8ToWide(destination, source, count);
}
