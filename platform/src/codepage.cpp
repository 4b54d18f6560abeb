// MultiByteToWideChar and WideCharToMultiByte: Windows-1252 (the ANSI code
// page) and UTF-8 by hand, the other code pages through iconv.
#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <mutex>
#include <string>

#include "text_utf.h"
#include "winplat/codepage.h"
#include "winplat/errors.h"

namespace {

// Substituted for an ill-formed UTF-8 sequence, an unpaired surrogate or a byte iconv cannot
// convert, unless the caller's flags ask for an error instead.
constexpr WCHAR kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows maps them.
constexpr WCHAR kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up keep their own value as the unit; only 0x80..0x9F go through
// the table, indexed from 0, so 0x41 gives 0x0041.
WCHAR Cp1252ToUnit(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b; }

// Returns the byte for a unit, or -1 when 1252 cannot hold it.
int UnitToCp1252(WCHAR u)
{
    // These are the same pass-through ranges Cp1252ToUnit uses, so such units round-trip
    // unchanged.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // A linear search of the 32 table entries; a unit found at index i becomes the byte 0x80 + i.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    // Both callers in WideCharToMultiByte treat -1 as unmappable and write the default character
    // instead.
    return -1;
}

// A growing output of units or bytes that tells whether it fitted: with a
// capacity of 0 only the length is counted.
template <typename T>
struct Output {
    // May be null when capacity is 0, since nothing is then written.
    T* buffer;
    // 0 selects counting mode, so a zero output size makes a conversion return the length it would
    // need.
    int capacity;
    int length = 0;
    // Once set, the conversion loops stop and Finish reports ERROR_INSUFFICIENT_BUFFER; elements
    // already written stay in the buffer.
    bool overflow = false;

    void Put(T value)
    {
        // Counting mode: length grows with no bound.
        if (capacity == 0) {
            ++length;
            return;
        }
        // The element is dropped; length stays at capacity, so every later Put also drops and sets
        // overflow.
        if (length >= capacity) {
            overflow = true;
            return;
        }
        buffer[length++] = value;
    }
    // Puts several elements only when all of them fit, so that what is
    // written always ends on a whole character.
    void PutAll(const T* values, int count)
    {
        // Example: capacity 5 and length 4 with a surrogate pair of 2 would end at 6, so neither
        // unit is written and the output ends after a whole character.
        if (capacity != 0 && length + count > capacity) {
            overflow = true;
            return;
        }
        for (int i = 0; i < count; ++i)
            Put(values[i]);
    }
    // Returns the count written or needed, or 0 with ERROR_INSUFFICIENT_BUFFER after an overflow.
    int Finish() const
    {
        if (overflow) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        return length;
    }
};

// Decodes one UTF-8 sequence at text[i..n); returns the code point or -1
// for an ill-formed sequence, and advances i past what it consumed.
long DecodeUtf8(const unsigned char* text, int n, int& i)
{
    // An ASCII byte is a whole character on its own.
    unsigned char b = text[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra;
    long cp;
    long min;
    // 0xC0 and 0xC1 are not accepted as leads, and neither is anything above 0xF4; those bytes,
    // and stray continuation bytes 0x80..0xBF, each count as one bad character.
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
        // min is the smallest code point that needs this many bytes, so a smaller result is
        // overlong: E0 80 80 decodes to 0, below 0x800, and is rejected.
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // Each continuation byte adds 6 low bits: C3 A9 gives cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int j = i + 1;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= n || (text[j] & 0xC0) != 0x80) {
            // i stops at the first byte that is not a continuation, so that byte is decoded afresh
            // on the next call instead of being swallowed.
            i = j;  // a cut sequence is one bad character
            return -1;
        }
        cp = (cp << 6) | (text[j] & 0x3F);
    }
    i = j;
    // A complete but invalid sequence is consumed whole: ED A0 80 decodes to 0xD800, a surrogate,
    // and F4 90 80 80 exceeds 0x10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    return cp;
}

// Writes the UTF-8 form of a code point; returns its byte count (1 to 4).
int EncodeUtf8(unsigned long cp, char* bytes)
{
    // Callers pass only values up to 0x10FFFF with surrogates already replaced, so the four
    // branches cover every input.
    if (cp < 0x80) {
        bytes[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// With MB_ERR_INVALID_CHARS the first bad sequence fails the whole call with
// ERROR_NO_UNICODE_TRANSLATION; otherwise each bad sequence becomes one U+FFFD.
int Utf8ToWide(DWORD flags, const unsigned char* text, int n, Output<WCHAR>& out)
{
    for (int i = 0; i < n && !out.overflow;) {
        long cp = DecodeUtf8(text, n, i);
        if (cp < 0) {
            if (flags & MB_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            out.Put(kReplacement);
        } else if (cp >= 0x10000) {
            // U+1F600 minus 0x10000 is 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
            // 0x200 = 0xDE00.
            WCHAR pair[2] = {static_cast<WCHAR>(0xD800 + ((cp - 0x10000) >> 10)),
                             static_cast<WCHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
            out.PutAll(pair, 2);
        } else {
            out.Put(static_cast<WCHAR>(cp));
        }
    }
    return out.Finish();
}

// The loop's ++i plus the ++i taken for a pair steps over both units of a surrogate pair.
int WideToUtf8(DWORD flags, const WCHAR* wide, int n, Output<char>& out)
{
    for (int i = 0; i < n && !out.overflow; ++i) {
        unsigned long cp = wide[i];
        // The inverse of Utf8ToWide's split: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (flags & WC_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            cp = kReplacement;
        }
        char bytes[4];
        int count = EncodeUtf8(cp, bytes);
        // The whole 1 to 4 byte sequence is written or none of it.
        out.PutAll(bytes, count);
    }
    return out.Finish();
}

// The iconv name of a Windows code page, or null when it is not known here.
const char* IconvName(UINT code_page)
{
    // An unlisted code page makes both conversion entry points fail with ERROR_INVALID_PARAMETER.
    switch (code_page) {
    case 28591: return "ISO-8859-1";
    case 28595: return "ISO-8859-5";
    case 20866: return "KOI8-R";
    case 932: return "CP932";
    case 949: return "CP949";
    case 936: return "CP936";
    case 950: return "CP950";
    case 54936: return "GB18030";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 437: return "CP437";
    case 850: return "CP850";
    default: return nullptr;
    }
}

// Converts with iconv, one character at a time so that an unmappable one is
// replaced and a cut output ends on a whole character.
int IconvToWide(const char* name, DWORD flags, const char* text, int n, Output<WCHAR>& out)
{
    // Opened for each call and closed on every return path that follows a successful open.
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char* in = const_cast<char*>(text);
    size_t in_left = static_cast<size_t>(n);
    // Each pass of this loop converts exactly one source character of 1 to 4 bytes, or replaces
    // one bad byte.
    while (in_left > 0 && !out.overflow) {
        WCHAR units[4];
        char* o = reinterpret_cast<char*>(units);
        size_t o_left = sizeof units;
        // Feed growing prefixes until one whole character converts.
        size_t take = 1;
        size_t r = static_cast<size_t>(-1);
        for (; take <= 4 && take <= in_left; ++take) {
            char* p = in;
            size_t left = take;
            o = reinterpret_cast<char*>(units);
            o_left = sizeof units;
            // Resetting before each attempt makes every prefix start from the initial shift state,
            // so a failed shorter attempt leaves nothing behind.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            r = iconv(cd, &p, &left, &o, &o_left);
            // Success needs both no error and all take bytes consumed.
            if (r != static_cast<size_t>(-1) && left == 0)
                break;
            // EINVAL means the prefix ends inside a multibyte character, so one more byte is
            // tried; any other error stops the search at once.
            if (errno != EINVAL)  // not merely incomplete: the byte is bad
                break;
        }
        // A failure within four bytes, or input running out mid character, replaces only the first
        // byte; conversion then resumes at the next byte, so a lead byte with a bad trail gives
        // U+FFFD and a fresh try from the trail byte.
        if (r == static_cast<size_t>(-1) || take > in_left || take > 4) {
            if (flags & MB_ERR_INVALID_CHARS) {
                iconv_close(cd);
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            out.Put(kReplacement);
            ++in;
            --in_left;
            continue;
        }
        // Counts the UTF-16 units iconv wrote, one for most characters and two for a surrogate
        // pair.
        int produced = static_cast<int>((sizeof units - o_left) / sizeof(WCHAR));
        out.PutAll(units, produced);
        in += take;
        in_left -= take;
    }
    iconv_close(cd);
    return out.Finish();
}

// Converts one UTF-16 character at a time from a fresh state, so a character the target cannot
// hold becomes default_char and sets *used_default instead of failing the call.
int IconvFromWide(const char* name, const WCHAR* wide, int n, char default_char, bool* used_default,
                  Output<char>& out)
{
    iconv_t cd = iconv_open(name, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (int i = 0; i < n && !out.overflow;) {
        // A high surrogate with any unit after it is fed as two units and handled as one
        // character: success or a single default, then both units are skipped.
        int units = (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < n) ? 2 : 1;
        char* in = reinterpret_cast<char*>(const_cast<WCHAR*>(wide + i));
        size_t in_left = units * sizeof(WCHAR);
        char bytes[16];
        char* o = bytes;
        size_t o_left = sizeof bytes;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        // in_left != 0 also covers iconv stopping early without reporting an error.
        if (r == static_cast<size_t>(-1) || in_left != 0) {
            out.Put(default_char);
            *used_default = true;
        } else {
            // Flush any shift state so the bytes stand alone.
            iconv(cd, nullptr, nullptr, &o, &o_left);
            // Whole or nothing: a multi-byte result that does not fit ends the output before it.
            out.PutAll(bytes, static_cast<int>(sizeof bytes - o_left));
        }
        i += units;
    }
    iconv_close(cd);
    return out.Finish();
}

// CP_ACP, CP_THREAD_ACP and CP_OEMCP give the same values GetACP and GetOEMCP report; 10000 has no
// IconvName entry, so CP_MACCP fails as unsupported.
UINT ResolveCodePage(UINT code_page)
{
    if (code_page == CP_ACP || code_page == CP_THREAD_ACP)
        return 1252;
    if (code_page == CP_OEMCP)
        return 437;
    if (code_page == CP_MACCP)
        return 10000;
    return code_page;
}

}  // namespace

UINT GetACP() { return 1252; }
UINT GetOEMCP() { return 437; }

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wide_count)
{
    // Rejected: a null source, a length of 0 or below -1, a negative output size, a nonzero size
    // with no buffer, and an output buffer at the same address as the input.
    if (!text || length == 0 || length < -1 || wide_count < 0 || (wide_count > 0 && !wide) ||
        (wide && static_cast<const void*>(wide) == static_cast<const void*>(text))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminating NUL is converted too and counted in the result, so "ab" gives 3.
    int n = length == -1 ? static_cast<int>(strlen(text)) + 1 : length;
    // A wide_count of 0 selects counting mode, so the call returns the units needed without
    // writing.
    Output<WCHAR> out{wide, wide_count};
    UINT cp = ResolveCodePage(code_page);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (cp == CP_UTF8)
        return Utf8ToWide(flags, bytes, n, out);
    if (cp == 1252) {
        for (int i = 0; i < n && !out.overflow; ++i)
            out.Put(Cp1252ToUnit(bytes[i]));
        return out.Finish();
    }
    // 28591 maps every byte to the unit of the same value, so it needs no table or iconv.
    if (cp == 28591) {
        for (int i = 0; i < n && !out.overflow; ++i)
            out.Put(bytes[i]);
        return out.Finish();
    }
    const char* name = IconvName(cp);
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return IconvToWide(name, flags, text, n, out);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length, LPSTR text, int count,
                        LPCSTR default_char, LPBOOL used_default_char)
{
    if (!wide || wide_length == 0 || wide_length < -1 || count < 0 || (count > 0 && !text) ||
        (text && static_cast<const void*>(wide) == static_cast<const void*>(text))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT cp = ResolveCodePage(code_page);
    // The UTF-8 path never substitutes a default, so passing either default argument with it is an
    // error.
    if (cp == CP_UTF8 && (default_char || used_default_char)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = 0;
    // Counts units up to and including the terminator, matching the -1 rule in
    // MultiByteToWideChar.
    if (wide_length == -1) {
        while (wide[n])
            ++n;
        ++n;
    } else {
        n = wide_length;
    }
    Output<char> out{text, count};
    if (cp == CP_UTF8)
        return WideToUtf8(flags, wide, n, out);
    char fallback = default_char ? *default_char : '?';
    bool used = false;
    int result;
    if (cp == 1252 || cp == 28591) {
        for (int i = 0; i < n && !out.overflow; ++i) {
            // For 28591 any unit up to 0xFF is its own byte; a larger one is unmappable, like a
            // unit missing from 1252.
            int b = cp == 1252 ? UnitToCp1252(wide[i]) : (wide[i] <= 0xFF ? wide[i] : -1);
            if (b < 0) {
                used = true;
                // A surrogate pair is one character and gets one default.
                if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 &&
                    wide[i + 1] <= 0xDFFF)
                    ++i;
                out.Put(fallback);
            } else {
                out.Put(static_cast<char>(b));
            }
        }
        result = out.Finish();
    } else {
        const char* name = IconvName(cp);
        if (!name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        result = IconvFromWide(name, wide, n, fallback, &used, out);
    }
    // Written for every code page that gets this far, even when the output overflowed and the
    // result is 0.
    if (used_default_char)
        *used_default_char = used ? TRUE : FALSE;
    return result;
}

namespace winplat {

// Unlike WideToUtf8 this never fails: lone surrogates become U+FFFD and the string grows as
// needed, since reserve only guesses one byte per unit.
std::string ToUtf8(const WCHAR* text, size_t length)
{
    std::string result;
    result.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        unsigned long cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        char bytes[4];
        result.append(bytes, static_cast<size_t>(EncodeUtf8(cp, bytes)));
    }
    return result;
}

// Null gives an empty string; otherwise the length runs up to the first zero unit, which is not
// converted.
std::string ToUtf8(const WCHAR* text)
{
    if (!text)
        return std::string();
    size_t n = 0;
    while (text[n])
        ++n;
    return ToUtf8(text, n);
}

// Shares DecodeUtf8 with MultiByteToWideChar but has no error mode: every ill-formed sequence
// becomes U+FFFD.
std::u16string FromUtf8(const char* text, size_t length)
{
    std::u16string result;
    result.reserve(length);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    int n = static_cast<int>(length);
    for (int i = 0; i < n;) {
        long cp = DecodeUtf8(bytes, n, i);
        if (cp < 0) {
            result += kReplacement;
        } else if (cp >= 0x10000) {
            result += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(cp);
        }
    }
    return result;
}

}  // namespace winplat
