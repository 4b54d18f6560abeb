#pragma once
// LOctreePalette: the colours an octree reads out, three bytes an entry
// (blue, green, red). The palette owns its entries; Replace frees the old
// block first.
#include <cstdint>

struct LOctreePaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
};
static_assert(sizeof(LOctreePaletteEntry) == 3, "a palette entry is three bytes");

class LOctreePalette
{
public:
    LOctreePalette() = default;
    ~LOctreePalette() { delete[] entries_; }
    LOctreePalette(const LOctreePalette&) = delete;
    LOctreePalette& operator=(const LOctreePalette&) = delete;

    // Frees the entries and takes count new ones, set to black; false (and
    // no entries, count 0) without memory.
    bool Replace(uint64_t count);
    // Lowers the count to count entries in use (never raises it).
    void Truncate(uint64_t count)
    {
        if (count < count_)
            count_ = count;
    }

    const LOctreePaletteEntry* GetEntries() const { return entries_; }
    LOctreePaletteEntry* GetEntries() { return entries_; }
    uint64_t GetCount() const { return count_; }

private:
    LOctreePaletteEntry* entries_ = nullptr;
    uint64_t count_ = 0;
};
