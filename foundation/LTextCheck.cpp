/*
 * Checks UTF-8 well-formedness and looks up right-to-left characters in a table. LIsValidUtf8
 * walks the text one sequence at a time. FollowingBytes gives the number of continuation bytes a
 * lead byte announces, and the sequence is skipped whole once they pass. LIsLeftToRight scans the
 * ascending, inclusive ranges of kRightToLeft and stops at the first range the unit falls in or
 * below.
 */
#include "foundation/LTextCheck.h"

#include <cstring>

namespace {

// Bytes that follow a lead byte, or -1 for a byte that cannot lead.
int FollowingBytes(unsigned char lead)
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC0 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF7)
        return 3;
    if (lead >= 0xF8 && lead <= 0xFB)
        return 4;
    if (lead >= 0xFC && lead <= 0xFD)
        return 5;
    // Continuation bytes 0x80..0xBF, and 0xFE and 0xFF, land here.
    return -1;
}

// Inclusive bounds of one range of UTF-16 units.
struct UnitRange {
    WCHAR first;
    WCHAR last;
};

// The right-to-left characters, in ascending order.
const UnitRange kRightToLeft[] = {
    {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05D0, 0x05EA}, {0x05F0, 0x05F4},
    {0x061B, 0x061B}, {0x061F, 0x061F}, {0x0621, 0x063A}, {0x0640, 0x064A}, {0x066D, 0x066F},
    {0x0671, 0x06D5}, {0x06DD, 0x06DD}, {0x06E5, 0x06E6}, {0x06FA, 0x06FE}, {0x0700, 0x070D},
    {0x0710, 0x0710}, {0x0712, 0x072C}, {0x0780, 0x07A5}, {0x07B1, 0x07B1}, {0x200F, 0x200F},
    {0xFB1D, 0xFB1D}, {0xFB1F, 0xFB28}, {0xFB2A, 0xFB36}, {0xFB38, 0xFB3C}, {0xFB3E, 0xFB3E},
    {0xFB40, 0xFB41}, {0xFB43, 0xFB44}, {0xFB46, 0xFBB1}, {0xFBD3, 0xFD3D}, {0xFD50, 0xFD8F},
    {0xFD92, 0xFDC7}, {0xFDF0, 0xFDFC}, {0xFE70, 0xFE74}, {0xFE76, 0xFEFC},
};

}  // namespace

bool LIsValidUtf8(const char* text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t n = strlen(text);
    for (size_t i = 0; i < n;) {
        int following = FollowingBytes(bytes[i]);
        if (following < 0)
            return false;
        if (following > 0) {
            // The continuation bytes must end before the NUL. A lone 0xC3 (i = 0, n = 1) gives 1
            // >= 1 and fails, while 0xC3 0xA9 has n = 2 and passes.
            if (i + following >= n)
                return false;
            unsigned char all = 0xFF;
            for (int k = 1; k <= following; ++k)
                all &= bytes[i + k];
            if (all < 0x80 || all > 0xBF)
                return false;
        }
        // Skips the lead byte and its continuations together.
        i += following + 1;
    }
    return true;
}

bool LIsLeftToRight(WCHAR character)
{
    // Any unit below the first range, ASCII and Latin among them, is answered without the scan.
    if (character < kRightToLeft[0].first)
        return true;
    for (const UnitRange& range : kRightToLeft) {
        // The ranges ascend, so a unit below this range's start lies in the gap before it. For
        // example, 0x05C1 passes the ranges ending at 0x05BE and 0x05C0, then stops at 0x05C3 as
        // left-to-right.
        if (character < range.first)
            return true;
        if (character <= range.last)
            return false;
    }
    return true;
}
