// MultiByteToWideChar and WideCharToMultiByte: 1252, UTF-8, iconv pages, and
// what they write and report when the output does not fit.
#include <gtest/gtest.h>

#include <string>

#include "winplat/winplat.h"

namespace {

std::u16string ToWide(UINT cp, const std::string& bytes)
{
    // A null buffer with size 0 asks only for the unit count. The explicit byte length means no
    // terminator is counted, so the string's size matches the text exactly.
    int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    // With n at 0, from empty input or a failed count, the second call is skipped and an empty
    // string comes back.
    if (n > 0) {
        // The converting call must report the same count the sizing call did.
        EXPECT_EQ(MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
    }
    return out;
}

std::string ToBytes(UINT cp, const std::u16string& wide)
{
    // Same two-step pattern as ToWide: null default character and null used-flag, so unmappable
    // characters fall back to the code page's own default.
    int n = WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                                      nullptr),
                  n);
    }
    return out;
}

}  // namespace

TEST(CodePage, AnsiIsWindows1252)
{
    EXPECT_EQ(GetACP(), 1252u);
    // Bytes 0x80 and 0x9F become code points above 0xFF under 1252, while 0x81 passes through
    // unchanged as U+0081.
    EXPECT_EQ(ToWide(CP_ACP, "\x80\x9f\xe9\x81"), u"\u20ac\u0178\u00e9\u0081");
    EXPECT_EQ(ToBytes(CP_ACP, u"\u20ac\u00e9A"), "\x80\xe9" "A");
    // The second character is a surrogate pair of two units but still yields one '?', as the
    // message states.
    EXPECT_EQ(ToBytes(CP_ACP, u"\u4e2d\U0001F600x"), "??x") << "unmappable: one '?' a character";
    BOOL used = FALSE;
    char out[4];
    const WCHAR w[] = u"\u0100";
    // Length -1 includes the terminator, so 2 counts the '#' that replaced U+0100 plus the NUL;
    // the caller's default character is used and the flag reports it.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, w, -1, out, 4, "#", &used), 2);
    EXPECT_EQ(out[0], '#');
    EXPECT_TRUE(used);
}

TEST(CodePage, Utf8RoundTripsAndReplacesBadInput)
{
    std::u16string text = u"a\u00e9\u20ac\U0001F600";
    std::string bytes = ToBytes(CP_UTF8, text);
    EXPECT_EQ(bytes, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(ToWide(CP_UTF8, bytes), text);
    // A lead byte with nothing after it gives one replacement character.
    EXPECT_EQ(ToWide(CP_UTF8, "\xc3"), u"\ufffd");
    // The two-byte overlong form gives one replacement per byte, two in all.
    EXPECT_EQ(ToWide(CP_UTF8, "\xc0\xaf"), u"\ufffd\ufffd") << "overlong forms are refused";
    EXPECT_EQ(ToWide(CP_UTF8, "\xed\xa0\x80"), u"\ufffd") << "encoded surrogates are refused";
    // A lone high surrogate encodes as the three UTF-8 bytes of U+FFFD rather than failing.
    EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(1, u'\xd800')), "\xef\xbf\xbd");
    WCHAR out[4];
    SetLastError(0);
    // MB_ERR_INVALID_CHARS turns the replacement into a failure that returns 0.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xff", 1, out, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, WritesWhatFitsThenFails)
{
    // Five units do not fit in three: three are written, then the call fails.
    WCHAR wide[3] = {u'x', u'x', u'x'};
    SetLastError(0);
    // Length -1 counts the terminator as well, so six units are needed while only three fit.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcde", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(wide, 3), u"abc");

    // A character never splits: the euro sign needs three bytes, two are left.
    char bytes[4] = {'#', '#', '#', '#'};
    const WCHAR euro[] = u"ab\u20ac";
    // 'a' and 'b' take two bytes and leave two, fewer than the euro's three, so the last two '#'
    // sentinels stay.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, euro, -1, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(bytes, 4), "ab##");

    // Nor does a surrogate pair.
    WCHAR units[2] = {u'x', u'x'};
    // Length 5 is 'a' plus a four-byte character that needs two units; only one unit is left, so
    // neither half is written and units[1] keeps its 'x'.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xf0\x9f\x98\x80", 5, units, 2), 0);
    EXPECT_EQ(units[0], u'a');
    EXPECT_EQ(units[1], u'x');
}

TEST(CodePage, RefusesBadArguments)
{
    WCHAR wide[4];
    char bytes[4];
    SetLastError(0);
    // A null source fails with ERROR_INVALID_PARAMETER even when the length is -1.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A zero length and an unknown code page number both fail and return 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, wide, 4), 0);
    BOOL used;
    // For CP_UTF8, a non-null used-default pointer makes the call fail even for plain ASCII text.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, nullptr, &used), 0)
        << "UTF-8 takes no default character";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, NamedPagesGoThroughIconv)
{
    struct Case {
        UINT cp;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {28591, "\xe9\x80", u"\u00e9\u0080"},
        {28595, "\xb0", u"\u0410"},
        {20866, "\xc1", u"\u0430"},
        {932, "\x82\xa0", u"\u3042"},
        {949, "\xb0\xa1", u"\uac00"},
        {54936, "\x81\x30\x81\x30", u"\u0080"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWide(c.cp, c.bytes), c.wide) << c.cp;
        // Code page 20866 is checked only from bytes to wide text; every other page must also
        // round-trip back.
        if (c.cp != 20866) {
            EXPECT_EQ(ToBytes(c.cp, c.wide), c.bytes) << c.cp;
        }
    }
    // Under 932, U+0410 maps to a two-byte sequence, while U+00E9 has no mapping and becomes one
    // '?'.
    EXPECT_EQ(ToBytes(932, u"\u0410\u00e9"), "\x84\x40?");
}
