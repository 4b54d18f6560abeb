#pragma once
// LOctreeColour: the colour key of an octree node, {blue, green, red} in that
// memory order. ChildIndex picks the child slot of a colour at a depth of the
// tree from one bit of each channel: depth 0 reads the top bits, depth 7 the
// bottom bits.
#include <cstdint>

class LOctreeColour
{
public:
    LOctreeColour() = default;
    LOctreeColour(uint8_t red, uint8_t green, uint8_t blue) : blue_(blue), green_(green), red_(red) {}
    LOctreeColour(const LOctreeColour&) = default;
    LOctreeColour& operator=(const LOctreeColour&) = default;
    virtual ~LOctreeColour() = default;

    // ((red >> s) & 1) * 4 + ((green >> s) & 1) * 2 + ((blue >> s) & 1)
    // with s = 7 - depth; 0..7. A depth above 7 reads no bit: 0.
    virtual uint64_t ChildIndex(uint64_t depth) const;
    // A key's own measure; a colour has none, so 0.0. Kept for keys derived
    // from this one.
    virtual double GetMeasure() const { return 0.0; }

    uint8_t GetRed() const { return red_; }
    uint8_t GetGreen() const { return green_; }
    uint8_t GetBlue() const { return blue_; }
    void SetRed(uint8_t red) { red_ = red; }
    void SetGreen(uint8_t green) { green_ = green; }
    void SetBlue(uint8_t blue) { blue_ = blue; }

    // Red, green and blue alike.
    bool operator==(const LOctreeColour& other) const
    {
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_;
    }
    bool operator!=(const LOctreeColour& other) const { return !(*this == other); }

private:
    uint8_t blue_ = 0;
    uint8_t green_ = 0;
    uint8_t red_ = 0;
};
