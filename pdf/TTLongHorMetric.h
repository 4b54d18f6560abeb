#pragma once
// TTLongHorMetric: one advance/bearing pair of the hmtx table, 4 bytes.
#include <cstdint>

#include "foundation/LArrayAllocator.h"

struct TTLongHorMetric {
    uint16_t advanceWidth = 0;  // advance in design units
    int16_t lsb = 0;            // left side bearing in design units

    static constexpr uint64_t kSize = 4;
};

static_assert(sizeof(TTLongHorMetric::advanceWidth) + sizeof(TTLongHorMetric::lsb) == TTLongHorMetric::kSize,
              "metric pair layout");
