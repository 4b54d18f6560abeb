// System helpers: the version tests, rounding, hexadecimal parsing, the
// case-insensitive search, bounded formatting into fixed buffers, seeding,
// run-time lookup and the command-line switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "foundation/LFormatString.h"
#include "foundation/LLibrary.h"
#include "foundation/LNumeric.h"
#include "foundation/LRandom.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LStrSearch.h"
#include "foundation/LSystemInfo.h"
#include "foundation/LWindowsVersion.h"
#include "winplat/crt.h"
#include "winplat/kernel.h"
#include "winplat/testing.h"

TEST(SystemHelpers, VersionTests)
{
    struct Case {
        DWORD major;
        DWORD minor;
        DWORD reported_major;
        DWORD reported_minor;
        bool vista;
        bool seven;
        bool eight;
    };
    // Each row makes the platform report a version, then checks what GetWindowsVersion passes back
    // and the three threshold checks. The last row passes 0x105.0x102 and expects 5.2, because
    // only the low byte of each part is kept. A 5.2 version is below all three thresholds.
    const Case cases[] = {
        {5, 1, 5, 1, false, false, false},   // XP
        {6, 0, 6, 0, true, false, false},    // Vista
        {6, 1, 6, 1, true, true, false},     // 7
        {6, 2, 6, 2, true, true, true},      // 8
        {6, 3, 6, 3, true, true, true},      // 8.1
        {10, 0, 10, 0, true, true, true},    // 10
        {0x105, 0x102, 5, 2, false, false, false},  // only the low 8 bits count
    };
    for (const Case& c : cases) {
        winplat::test::SetWindowsVersion(c.major, c.minor);
        // Both outputs start at 99, so a call that left them untouched fails every row.
        DWORD major = 99;
        DWORD minor = 99;
        GetWindowsVersion(major, minor);
        EXPECT_EQ(major, c.reported_major);
        EXPECT_EQ(minor, c.reported_minor);
        EXPECT_EQ(LIsWindowsVistaOrLater(), c.vista) << c.major << "." << c.minor;
        EXPECT_EQ(LIsWindows7OrLater(), c.seven) << c.major << "." << c.minor;
        EXPECT_EQ(LIsWindows8OrLater(), c.eight) << c.major << "." << c.minor;
    }
}

TEST(SystemHelpers, RoundDoubleHalfAwayFromZero)
{
    // Halves round away from zero for both signs. At 1e15 the spacing between doubles is 0.125, so
    // 1e15 + 0.5 is exact and must round up to 1e15 + 1.
    const double cases[][2] = {{2.5, 3.0}, {-2.5, -3.0}, {-2.4, -2.0}, {2.49, 2.0}, {0.5, 1.0}, {-0.5, -1.0},
                               {1e15 + 0.5, 1e15 + 1.0}, {0.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(LRoundDouble(c[0]), c[1]) << c[0];
    // The comparison is unsigned: 0xFFFFFFFF is larger than 7 and must not be read as -1.
    EXPECT_EQ(LMaxU32(7, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(LMaxU32(7, 3), 7u);
}

TEST(SystemHelpers, HexToUInt)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Parsing takes hex digits of either case until the first other character and keeps what it
    // has read. "1aZ" stops at Z, giving 0x1A = 26. "0x1F" stops at x, giving 0. Each digit past
    // the eighth shifts the first one out, so "123456789" keeps 0x23456789.
    const Case cases[] = {
        {"1aZ", 26},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"FFFFFFFFF", 0xFFFFFFFFu},        // wraps modulo 2^32
        {"123456789", 0x23456789u},
        {"", 0},
        {"g1", 0},
        {"0x1F", 0},                       // no prefix is read
        {"deadBEEF ", 0xDEADBEEFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LHexToUInt(c.text), c.value) << c.text;
        // Each narrow character is widened to one UTF-16 unit, so the narrow and wide parsers are
        // held to the same rows.
        std::u16string wide(c.text, c.text + strlen(c.text));
        EXPECT_EQ(LHexToUIntW(wide.c_str()), c.value) << c.text;
    }
    EXPECT_EQ(LHexToUIntW(u"A\uFF11"), 10u) << "a fullwidth digit is no digit";
}

TEST(SystemHelpers, FindNoCase)
{
    struct Case {
        const char* text;
        const char* needle;
        int position;  // -1: not found
    };
    // Positions are offsets into the text. An empty needle matches at 0, even in an empty text. A
    // needle longer than the text is never found. The byte 0xC9 does not match 0xE9, so case
    // folding covers ASCII letters only.
    const Case cases[] = {
        {"a.pdf", "PDF", 2},
        {"a.pdf", "a.pdf.", -1},  // longer than the text
        {"a.pdf", "", 0},
        {"", "", 0},
        {"report.PDF.bak", ".pdf", 6},
        {"aab", "AB", 1},
        {"abc", "x", -1},
        {"caf\xC9", "\xE9", -1},  // letters beyond ASCII keep their case
    };
    for (const Case& c : cases) {
        const char* found = LStrFindNoCaseA(c.text, c.needle);
        EXPECT_EQ(found ? static_cast<int>(found - c.text) : -1, c.position) << c.text << " / " << c.needle;
        std::u16string text(c.text, c.text + strlen(c.text));
        std::u16string needle(c.needle, c.needle + strlen(c.needle));
        // A plain char holding 0xC9 can be negative and would widen to a large unit; passing each
        // unit through unsigned char gives the unit with the same number as the byte.
        for (char16_t& u : text)
            u = static_cast<unsigned char>(u);
        for (char16_t& u : needle)
            u = static_cast<unsigned char>(u);
        const WCHAR* wide = LStrFindNoCaseW(text.c_str(), needle.c_str());
        EXPECT_EQ(wide ? static_cast<int>(wide - text.c_str()) : -1, c.position) << c.text << " / " << c.needle;
    }
    const WCHAR* text = u"a.pdf.PDF";
    EXPECT_EQ(LStrStrW(text, u"PDF"), text + 6) << "case-sensitive";
    EXPECT_EQ(LStrStrW(text, u"Pdf"), nullptr);
}

TEST(SystemHelpers, LengthsOfTexts)
{
    EXPECT_EQ(LStrLenA("abc"), 3u);
    EXPECT_EQ(LStrLenA(""), 0u);
    // Counting stops at the zero unit: 0x1F600, 0x41 and -1 each count as one 32-bit unit, giving
    // 3.
    const int32_t units[] = {0x1F600, 0x41, -1, 0};
    EXPECT_EQ(LStrLen32(units), 3u);
}

TEST(SystemHelpers, FormatStringCutsAtSizeMinusOne)
{
    struct Case {
        int size;
        std::string result;
    };
    // The size includes the terminator: 4 keeps "abc", 7 or more keeps all six letters, and 1
    // leaves only the terminator.
    const Case cases[] = {{4, "abc"}, {7, "abcdef"}, {8, "abcdef"}, {1, ""}};
    for (const Case& c : cases) {
        char narrow[16];
        // Filling with '#' first shows whether any unit at or past the size was written.
        std::fill(narrow, narrow + 16, '#');
        LFormatString(narrow, c.size, "%s%s", "abc", "def");
        EXPECT_EQ(std::string(narrow), c.result);
        EXPECT_EQ(narrow[c.size], '#') << "nothing past the size";

        WCHAR wide[16];
        std::fill(wide, wide + 16, u'#');
        LFormatStringW(wide, c.size, u"%s%d", u"abc", 456);
        std::u16string expected(c.result.begin(), c.result.end());
        // The wide format prints 456 for %d, so the narrow expectation is turned into the wide one
        // by mapping d, e and f to 4, 5 and 6.
        for (char16_t& u : expected)
            u = u == 'd' ? '4' : u == 'e' ? '5' : u == 'f' ? '6' : u;
        EXPECT_EQ(std::u16string(wide), expected);
        EXPECT_EQ(wide[c.size], u'#');
    }
    char untouched[2] = {'#', '#'};
    // A size of 0 or below must write nothing. The buffer starts one unit into the array, so a
    // write just before it would also show up in untouched[0].
    LFormatString(untouched + 1, 0, "abc");
    LFormatString(untouched + 1, -1, "abc");
    EXPECT_TRUE(untouched[0] == '#' && untouched[1] == '#');

    // A null format leaves an empty text, not what the buffer held.
    const char* no_format = nullptr;
    char narrow[8] = "stale";
    LFormatString(narrow, 8, no_format);
    EXPECT_EQ(std::string(narrow), "");
    WCHAR wide[8] = u"stale";
    LFormatStringW(wide, 8, nullptr);
    EXPECT_EQ(std::u16string(wide), u"");

    // Digits as the Windows runtime gives them.
    LFormatString(narrow, 8, "%.2f", 0.125);
    EXPECT_EQ(std::string(narrow), "0.13");
}

TEST(SystemHelpers, ConsolePrintersCountWhatTheyWrite)
{
    // The printers return the count of units written: "printed 42\n" is 11, and the wide "wide
    // é\n" is 7 UTF-16 units.
    EXPECT_EQ(LPrintf("%s %d\n", "printed", 42), 11);
    EXPECT_EQ(LPrintfW(u"%s\n", u"wide \u00E9"), 7) << "UTF-16 units";
}

TEST(SystemHelpers, SeedRandomReseedsWithTheFirstNumberAndTheTime)
{
    // Under the fake clock the test seeds from GetTickCount itself and keeps the first number
    // drawn. The seed expected after LSeedRandom is that number xor the seconds of std::time, read
    // before and after the call.
    winplat::test::UseFakeClock(true);
    winplat::test::AdvanceClock(123456);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        crt::srand(GetTickCount());
        unsigned int first = static_cast<unsigned int>(crt::rand());
        LSeedRandom();
        int drawn[3] = {crt::rand(), crt::rand(), crt::rand()};
        std::time_t after = std::time(nullptr);
        if (before != after)
            continue;  // the second changed in between: the seed is not known
        crt::srand(first ^ static_cast<unsigned int>(before));
        EXPECT_EQ(drawn[0], crt::rand());
        EXPECT_EQ(drawn[1], crt::rand());
        EXPECT_EQ(drawn[2], crt::rand());
        return;
    }
    // Three attempts in a row saw the second change between the two time reads.
    FAIL() << "the time of day kept changing";
}

TEST(SystemHelpers, LibraryLooksFunctionsUp)
{
    // Comparing module counts before and after the inner block checks that each LLibrary releases
    // its module when it goes out of scope.
    size_t loaded = winplat::test::CountLoadedModules();
    {
        LLibrary user32("user32.dll");
        ASSERT_NE(user32.GetModule(), nullptr);
        BOOL(WINAPI * change)(UINT, DWORD) = nullptr;
        EXPECT_TRUE(user32.GetProc("ChangeWindowMessageFilter", change));
        EXPECT_NE(change, nullptr);
        // The pointer starts out non-null, so the test can see GetProc clear it when the name is
        // missing.
        void (*missing)() = reinterpret_cast<void (*)()>(&LSeedRandom);
        EXPECT_FALSE(user32.GetProc("NoSuchFunction", missing));
        EXPECT_EQ(missing, nullptr) << "set to null when missing";

        LLibrary shell32("shell32.dll");
        BOOL(WINAPI * is_admin)() = nullptr;
        // The function is looked up by ordinal, passed through MAKEINTRESOURCEA, instead of by
        // name.
        EXPECT_TRUE(shell32.GetProc(MAKEINTRESOURCEA(680), is_admin)) << "by ordinal";
    }
    // A module that cannot be loaded leaves a null handle, and each lookup on it fails and clears
    // the pointer.
    LLibrary nothing("no-such-module.dll");
    EXPECT_EQ(nothing.GetModule(), nullptr);
    void (*function)() = reinterpret_cast<void (*)()>(&LSeedRandom);
    EXPECT_FALSE(nothing.GetProc("Anything", function));
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(winplat::test::CountLoadedModules(), loaded);

    EXPECT_EQ(LChangeWindowMessageFilter(0x0400 + 1, 1), TRUE);
}

TEST(SystemHelpers, NotRunningOnWine)
{
    // The platform's kernel32 lacks "wine_get_unix_file_name"; the answer is
    // kept, so the second call asks nothing.
    EXPECT_FALSE(LIsRunningOnWine());
    EXPECT_FALSE(LIsRunningOnWine());
}

TEST(SystemHelpers, SwitchValue)
{
    struct Case {
        const WCHAR* line;
        const WCHAR* name;
        bool found;
        std::u16string value;
    };
    // The value is the argument after the first match of the name, with its quotes removed; a
    // second "-out" is ignored. A name that is the last argument has no value and counts as not
    // found. Matching is case-sensitive. The first token, the program, is never taken as a switch.
    const Case cases[] = {
        {u"prog.exe -out C:\\a.pdf", u"-out", true, u"C:\\a.pdf"},
        {u"prog.exe -x 1 -out \"C:\\My Files\\a.pdf\" -out second", u"-out", true, u"C:\\My Files\\a.pdf"},
        {u"prog.exe -saveasdialog", u"-saveasdialog", false, u""},  // the last argument
        {u"prog.exe -OUT C:\\a.pdf", u"-out", false, u""},            // case-sensitive
        {u"-out value", u"-out", false, u""},                          // the program is not an argument
        {u"prog.exe", u"-out", false, u""},
    };
    for (const Case& c : cases) {
        winplat::test::SetCommandLine(c.line);
        WCHAR buffer[MAX_PATH];
        // "stale" in the buffer shows that a failed lookup empties it, since every row that is not
        // found expects an empty value.
        crt::wcscpy(buffer, u"stale");
        EXPECT_EQ(LGetSwitchValue(c.name, buffer), c.found) << testing::PrintToString(std::u16string(c.line));
        EXPECT_EQ(std::u16string(buffer), c.value);
    }

    // A 400-unit value is cut to 259 units plus the terminator, MAX_PATH in all. The '#' placed at
    // index MAX_PATH checks that nothing is written past those units.
    std::u16string line = u"prog.exe -out " + std::u16string(400, u'v');
    winplat::test::SetCommandLine(line.c_str());
    WCHAR buffer[MAX_PATH + 1];
    buffer[MAX_PATH] = u'#';
    EXPECT_TRUE(LGetSwitchValue(u"-out", buffer));
    EXPECT_EQ(std::u16string(buffer), std::u16string(259, u'v'));
    EXPECT_EQ(buffer[MAX_PATH], u'#');
}
