// Scanning wide text: the cursor, the command-line tokeniser, CSV fields,
// marker search, query parameters and random names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LCommandLineTokens.h"
#include "foundation/LTextHelpers.h"
#include "foundation/LWideScanner.h"

namespace {

TEST(WideScanner, MovesAndReads)
{
    LWideScanner scanner(u"  \t word1 word2\r\ndef");
    EXPECT_EQ(scanner.Peek(), ' ');
    scanner.SkipBlanks();
    WCHAR out[kLNameSize];
    scanner.ReadWord(out);
    EXPECT_EQ(std::u16string(out), u"word1");
    EXPECT_EQ(scanner.Peek(), 'w');  // blanks after the word skipped
    // ReadLine stops before the \r without consuming it and returns the scanner's position, as Get
    // confirms.
    const WCHAR* at = scanner.ReadLine(out);
    EXPECT_EQ(std::u16string(out), u"word2");
    EXPECT_EQ(*at, '\r');
    EXPECT_EQ(scanner.Get(), at);
    scanner.SkipChars(u"\r\n");
    EXPECT_EQ(scanner.Peek(), 'd');
    // ReadUntil leaves the scanner on the stop character f rather than past it.
    scanner.ReadUntil(u"f", out);
    EXPECT_EQ(std::u16string(out), u"de");
    EXPECT_EQ(scanner.Peek(), 'f');
    scanner.Advance();
    EXPECT_TRUE(scanner.AtEnd());
    scanner.Advance();  // never past the terminator
    EXPECT_TRUE(scanner.AtEnd());
    scanner.SkipPast('x');
    EXPECT_TRUE(scanner.AtEnd());
    LWideScanner nul(u"ab");
    nul.SkipPast(0);  // stops on the terminator, never past it
    EXPECT_TRUE(nul.AtEnd());
    EXPECT_EQ(nul.Get()[-1], 'b');
}

TEST(WideScanner, SkipsPastTextOrToTheEnd)
{
    LWideScanner scanner(u"a=1; b=2; c");
    // SkipPastText moves past the first match of the whole text; a failed search leaves the
    // scanner at the end, as the checks below show.
    EXPECT_TRUE(scanner.SkipPastText(u"; "));
    EXPECT_EQ(scanner.Peek(), 'b');
    scanner.SkipPast(';');
    EXPECT_EQ(scanner.Peek(), ' ');
    EXPECT_FALSE(scanner.SkipPastText(u"zz"));
    EXPECT_TRUE(scanner.AtEnd());
    scanner.Set(u"7x");
    EXPECT_TRUE(scanner.IsDigit());
    scanner.Advance();
    EXPECT_FALSE(scanner.IsDigit());
}

TEST(WideScanner, LongWordsKeep259AndConsumeTheRest)
{
    std::u16string text(400, u'w');
    text += u" next";
    LWideScanner scanner(text.c_str());
    WCHAR out[kLNameSize];
    scanner.ReadWord(out);
    // The word keeps kLNameSize - 1 units plus the terminator, and the rest of it is consumed, so
    // the next read finds next.
    EXPECT_EQ(std::u16string(out), std::u16string(kLNameSize - 1, u'w'));
    scanner.ReadWord(out);
    EXPECT_EQ(std::u16string(out), u"next");
}

std::vector<std::u16string> Arguments(const WCHAR* line)
{
    std::vector<std::u16string> found;
    LCommandLineTokens tokens(line);
    // The program's token is ready straight after construction and Next moves to each argument in
    // turn; the cap of 20 bounds the loop.
    found.push_back(tokens.token.GetText());
    while (found.size() < 20 && tokens.Next())
        found.push_back(tokens.token.GetText());
    return found;
}

TEST(CommandLineTokens, SplitsByBlanksQuotesAndEscapedSpaces)
{
    // The count leaves out the program. An empty quoted argument ends the list, so x is never
    // reached; a closing quote ends a token, so e stands alone; a backslash before a blank is
    // dropped and elsewhere kept; a tab does not split; an unclosed quote runs to the end of the
    // line.
    const struct {
        const WCHAR* line;
        std::vector<std::u16string> arguments;  // the program first
        int count;
    } cases[] = {
        {u"prog a \"b c\" d\\ e", {u"prog", u"a", u"b c", u"d e"}, 3},
        {u"prog \"\" x", {u"prog"}, 0},
        {u"  prog   a  ", {u"prog", u"a"}, 1},
        {u"prog ab\"c d\"e", {u"prog", u"abc d", u"e"}, 2},
        {u"prog a\\b \"q\\ r\"", {u"prog", u"a\\b", u"q r"}, 2},
        {u"prog a\tb", {u"prog", u"a\tb"}, 1},
        {u"prog \"open", {u"prog", u"open"}, 1},
        {u"", {u""}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::u16string(c.line).size()));
        EXPECT_EQ(Arguments(c.line), c.arguments);
        EXPECT_EQ(LCountArguments(c.line), c.count);
    }
}

std::vector<std::u16string> Fields(const WCHAR* line, uint64_t capacity, std::vector<uint64_t>* positions = nullptr)
{
    std::vector<std::u16string> fields;
    uint64_t position = 0;
    // out has one unit past the capacity, preset to '#', so the check below catches a write beyond
    // the capacity; reading stops at the terminator, a \r, or after six fields.
    std::vector<WCHAR> out(capacity + 1, u'#');
    for (int i = 0; i < 6 && line[position] != 0 && line[position] != '\r'; ++i) {
        LReadCsvField(line, position, out.data(), capacity);
        fields.push_back(out.data());
        EXPECT_EQ(out[capacity], u'#');  // never past the capacity
        if (positions)
            positions->push_back(position);
    }
    return fields;
}

TEST(CsvField, ReadsFieldsAsTheLineGroupsThem)
{
    std::vector<uint64_t> positions;
    // Unquoted fields lose their surrounding blanks; position 12 is just past the comma at index
    // 11.
    EXPECT_EQ(Fields(u" a , \"b,c\" , d", 260, &positions), (std::vector<std::u16string>{u"a", u"b,c", u"d"}));
    EXPECT_EQ(positions[1], 12u);  // after the second unquoted comma
    // Blanks inside quotes are kept, and "a""b" reads as ab with no quote left in it.
    EXPECT_EQ(Fields(u"\"  x  \",y", 260), (std::vector<std::u16string>{u"  x  ", u"y"}));
    EXPECT_EQ(Fields(u"\"a\"\"b\",c", 260), (std::vector<std::u16string>{u"ab", u"c"}));
    // Capacity 4 holds three units and the terminator; the rest of abcdef is still consumed, so
    // the next field is gh.
    EXPECT_EQ(Fields(u"abcdef,gh", 4), (std::vector<std::u16string>{u"abc", u"gh"}));
    // A line break ends a field also inside quotes, and is not consumed.
    uint64_t position = 0;
    WCHAR out[16];
    // Position 2 stops on the \r, so the caller meets the line break next.
    EXPECT_TRUE(LReadCsvField(u"\"a\r\nb\"", position, out, 16));
    EXPECT_EQ(std::u16string(out), u"a");
    EXPECT_EQ(position, 2u);
    position = 0;
    // An empty field returns false yet still moves past its comma to index 3.
    EXPECT_FALSE(LReadCsvField(u"  ,x", position, out, 16));
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(position, 3u);
    position = 0;
    // With capacity 0 the field is still consumed; position 3 is the end of abc.
    EXPECT_FALSE(LReadCsvField(u"abc", position, out, 0));  // no room: nothing written
    EXPECT_EQ(position, 3u);
}

TEST(FindBetween, CopiesBetweenMarkersWithinTheCapacity)
{
    char narrow[8] = "stale";
    // Capacity 4 gives abc and its terminator; the first end marker after the start is used, a
    // missing end marker copies to the end of the text, and a missing start returns false with the
    // output emptied.
    EXPECT_TRUE(LFindBetweenA("<t>abcdef</t>", "<t>", "</t>", narrow, 4));
    EXPECT_STREQ(narrow, "abc");
    EXPECT_TRUE(LFindBetweenA("x<t>ab</t>cd</t>", "<t>", "</t>", narrow, 8));
    EXPECT_STREQ(narrow, "ab");
    EXPECT_TRUE(LFindBetweenA("x<t>abc", "<t>", "</t>", narrow, 8));
    EXPECT_STREQ(narrow, "abc");
    EXPECT_FALSE(LFindBetweenA("abc", "<t>", "</t>", narrow, 8));
    EXPECT_STREQ(narrow, "");
    WCHAR wide[8];
    EXPECT_TRUE(LFindBetweenW(u"[é]", u"[", u"]", wide, 8));
    EXPECT_EQ(std::u16string(wide), u"é");
}

TEST(RemoveQueryParameter, RemovesTheFirstMatchAndItsAmpersand)
{
    // Only a whole key matches, so xid is kept; removing the first parameter leaves its following
    // ampersand, while removing the last drops the one before it.
    const struct {
        const WCHAR* key;
        const WCHAR* query;
        const WCHAR* result;
    } cases[] = {
        {u"id", u"a=1&id=2&b=3", u"a=1&b=3"},
        {u"id", u"id=2&b=3", u"&b=3"},
        {u"id", u"a=1&id=2", u"a=1"},
        {u"id", u"a=1&xid=2&b=3", u"a=1&xid=2&b=3"},
        {u"id", u"xid=1&id=2&b=3", u"xid=1&b=3"},
        {u"id", u"a=1&b=3", u"a=1&b=3"},
        {u"id", u"id=", u""},
    };
    for (const auto& c : cases) {
        std::u16string query = c.query;
        LRemoveQueryParameter(c.key, &query[0]);
        EXPECT_EQ(std::u16string(query.c_str()), c.result) << std::string(c.query, c.query + query.size());
    }
    std::u16string key(300, u'k');
    std::u16string query = key.substr(0, 259) + u"=1&b=2";
    std::u16string before = query;
    LRemoveQueryParameter(key.c_str(), &query[0]);
    EXPECT_EQ(query, before);  // a key that does not fit removes nothing
}

TEST(RandomName, WritesLettersAndATerminator)
{
    WCHAR name[13];
    name[12] = u'#';
    // Count 11 writes 11 lowercase letters and puts the terminator at index 11, leaving index 12
    // alone; count 0 writes only the terminator.
    LMakeRandomName(name, 11);
    EXPECT_EQ(name[11], 0);
    EXPECT_EQ(name[12], u'#');
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(name[i] >= 'a' && name[i] <= 'z') << i;
    LMakeRandomName(name, 0);
    EXPECT_EQ(name[0], 0);
}

}  // namespace
