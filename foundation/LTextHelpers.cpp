// Small text helpers (LTextHelpers.h).
#include "foundation/LTextHelpers.h"

#include <cstring>

#include "foundation/LFormatString.h"
#include "foundation/LRandom.h"
#include "winplat/crt.h"

namespace {

// This is room for "key=" and its terminator, so keys of up to 260 characters fit.
constexpr int kPatternSize = 262;

size_t Length(const char* text) { return std::strlen(text); }
size_t Length(const WCHAR* text) { return crt::wcslen(text); }

const char* Find(const char* text, const char* needle) { return std::strstr(text, needle); }
const WCHAR* Find(const WCHAR* text, const WCHAR* needle) { return crt::wcsstr(text, needle); }

template <typename C>
bool FindBetween(const C* text, const C* start, const C* end, C* out, uint64_t capacity)
{
    const C* from = Find(text, start);
    if (!from) {
        if (capacity > 0)
            out[0] = 0;
        return false;
    }
    from += Length(start);
    const C* to = Find(from, end);
    // Without an end marker the rest of the text is taken: "a[bc]d" with "[" and "]" gives "bc",
    // and with "[" and "}" gives "bc]d".
    uint64_t count = to ? static_cast<uint64_t>(to - from) : Length(from);
    if (capacity == 0)
        return true;
    // The text is cut to fit with the terminator: a capacity of 3 with 5 characters found keeps 2.
    if (count > capacity - 1)
        count = capacity - 1;
    std::memmove(out, from, count * sizeof(C));
    out[count] = 0;
    return true;
}

}  // namespace

bool LReadCsvField(const WCHAR* line, uint64_t& position, WCHAR* out, uint64_t capacity)
{
    // stored counts the characters written and kept the length up to the last one that is not an
    // unquoted blank, so trailing blanks are cut: " a b ,x" gives "a b" and leaves position on
    // 'x'.
    uint64_t kept = 0;
    uint64_t stored = 0;
    bool quoted = false;
    for (;;) {
        WCHAR c = line[position];
        // A line break or the end is not consumed, so calls made at it keep returning an empty
        // field without moving.
        if (c == 0 || c == '\r' || c == '\n')
            break;
        ++position;
        if (c == ',' && !quoted)
            break;
        if (c == '"') {
            // Quotes only toggle, so a doubled quote yields no literal quote: "a""b" reads as ab.
            quoted = !quoted;
            continue;
        }
        // A full buffer still consumes the field up to its end.
        if (stored + 1 >= capacity)
            continue;
        if (c == ' ' && stored == 0 && !quoted)
            continue;
        out[stored++] = c;
        if (c != ' ' || quoted)
            kept = stored;
    }
    if (capacity > 0)
        out[kept] = 0;
    return kept > 0;
}

bool LFindBetweenA(const char* text, const char* start, const char* end, char* out, uint64_t capacity)
{
    return FindBetween(text, start, end, out, capacity);
}

bool LFindBetweenW(const WCHAR* text, const WCHAR* start, const WCHAR* end, WCHAR* out, uint64_t capacity)
{
    return FindBetween(text, start, end, out, capacity);
}

void LRemoveQueryParameter(const WCHAR* key, WCHAR* query)
{
    // A cut pattern would match another parameter and remove it.
    if (crt::wcslen(key) + 2 > static_cast<size_t>(kPatternSize))
        return;
    WCHAR pattern[kPatternSize];
    LFormatStringW(pattern, kPatternSize, u"%s=", key);
    // Only a whole parameter name matches: at the start or after '&'.
    WCHAR* match = crt::wcsstr(query, pattern);
    // Matches that are neither at the start nor after '&' are skipped: in "xkey=1&key=2" the first
    // match follows 'x' and the second is taken.
    while (match && match > query && match[-1] != '&')
        match = crt::wcsstr(match + 1, pattern);
    if (!match)
        return;
    // The '&' before the parameter goes with it, so "a=1&key=2&b=3" becomes "a=1&b=3".
    WCHAR* from = match > query ? match - 1 : match;
    WCHAR* to = crt::wcschr(match, '&');
    if (!to)
        to = match + crt::wcslen(match);
    std::memmove(from, to, (crt::wcslen(to) + 1) * sizeof(WCHAR));
}

void LMakeRandomName(WCHAR* buffer, int n)
{
    // Seeded once: names made within one tick would repeat otherwise.
    static bool seeded = false;
    if (!seeded) {
        LSeedRandom();
        seeded = true;
    }
    // An n of 0 or less writes only the terminator.
    int i = 0;
    for (; i < n; ++i)
        buffer[i] = static_cast<WCHAR>('a' + crt::rand() % 26);
    buffer[i] = 0;
}
