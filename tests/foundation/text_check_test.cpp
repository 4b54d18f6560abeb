// The UTF-8 validity test and the writing direction of characters.
#include <gtest/gtest.h>

#include "foundation/LTextCheck.h"

TEST(TextCheck, ValidUtf8)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC3\xA9", true},
        {"\xC3", false},                        // cut two-byte sequence
        {"\xC3\x41", false},                    // second byte not a continuation
        {"\xE2\x82\xAC", true},                 // the euro sign
        {"\xE2\x82", false},
        {"\xE2\xC2\x82", true},                 // only the AND of the continuations is tested
        {"\xE2\xC2\xC2", false},                // AND 0xC2: no byte clears bit 6
        {"\xF0\x9F\x98\x80", true},
        {"\xF0\x9F\x98", false},
        {"\xF8\x88\x80\x80\x80", true},         // five bytes
        {"\xFC\x80\x80\x80\x80\x80", true},     // six bytes
        {"\xFC\x80\x80\x80\x80", false},
        {"\xBF", false},                        // stray continuation byte
        {"a\x80", false},
        {"\xFE", false},
        {"\xFF", false},
        {"\xC0\x80", true},                     // overlong forms are not rejected
        {"\xED\xA0\x80", true},                 // nor surrogate code points
    };
    for (const Case& c : cases)
        EXPECT_EQ(LIsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(TextCheck, LeftToRight)
{
    struct Case {
        WCHAR character;
        bool left_to_right;
    };
    const Case cases[] = {
        {u'A', true},     {0x05BD, true},  {0x05BE, false}, {0x05BF, true},  {0x05D0, false},
        {0x05EA, false},  {0x05EB, true},  {0x061F, false}, {0x0620, true},  {0x0621, false},
        {0x0670, true},   {0x06D5, false}, {0x06D6, true},  {0x0711, true},  {0x07B1, false},
        {0x07B2, true},   {0x200E, true},  {0x200F, false}, {0x2010, true},  {0xFB1C, true},
        {0xFB1D, false},  {0xFB1E, true},  {0xFB29, true},  {0xFB3D, true},  {0xFB42, true},
        {0xFBB2, true},   {0xFBD3, false}, {0xFD3E, true},  {0xFDC8, true},  {0xFE75, true},
        {0xFEFC, false},  {0xFEFD, true},  {0xFFFF, true},  {0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LIsLeftToRight(c.character), c.left_to_right) << std::hex << c.character;
}
