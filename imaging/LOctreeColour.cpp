#include "imaging/LOctreeColour.h"

uint64_t LOctreeColour::ChildIndex(uint64_t depth) const
{
    // A shift of 8 or more bits would read nothing of a byte (and a negative
    // one is undefined): the deepest index is depth 7.
    if (depth > 7)
        return 0;
    const unsigned shift = static_cast<unsigned>(7 - depth);
    return ((red_ >> shift) & 1u) * 4u + ((green_ >> shift) & 1u) * 2u + ((blue_ >> shift) & 1u);
}
