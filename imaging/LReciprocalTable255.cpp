/*
 * Fills 255 / i at compile time, for example entry 2 is 127. Starting at 1 avoids division by
 * zero.
 */
#include "imaging/LReciprocalTable255.h"

namespace {

struct Table {
    uint8_t entries[256];
};

constexpr Table MakeTable()
{
    Table table = {};
    for (int i = 1; i < 256; ++i)
        table.entries[i] = static_cast<uint8_t>(255 / i);
    return table;
}

constexpr Table kTable = MakeTable();

}  // namespace

const uint8_t* LReciprocalTable255() { return kTable.entries; }
