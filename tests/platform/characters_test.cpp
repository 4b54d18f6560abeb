// IsCharAlphaW: letters of several scripts against digits, punctuation,
// blanks and surrogate halves.
#include <gtest/gtest.h>

#include "winplat/winplat.h"

TEST(Characters, IsCharAlphaW)
{
    struct Case {
        WCHAR unit;
        bool letter;
    };
    // Letters come from several scripts; the non-letters cover digits, path separators,
    // punctuation, blanks, a currency sign, NUL, and a lone high and a lone low surrogate half.
    const Case cases[] = {
        {u'a', true},    {u'Z', true},    {0x00E9, true},   {0x0416, true},  {0x03A9, true},  {0x4E00, true},
        {u'0', false},   {u'9', false},   {u'\\', false},   {u'/', false},   {u':', false},   {u'_', false},
        {u' ', false},   {0x00A0, false}, {0x20AC, false},  {0, false},      {0xD800, false}, {0xDC00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        // IsCharAlphaW returns a BOOL, so any nonzero value counts as a letter; comparing against
        // FALSE rather than TRUE keeps a nonzero result other than 1 from failing.
        EXPECT_EQ(IsCharAlphaW(c.unit) != FALSE, c.letter);
    }
}
