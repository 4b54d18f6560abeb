#pragma once
// LHandleSet: up to 64 handles to wait on together, count of them in use.
#include <cstdint>

#include "winplat/types.h"

struct LHandleSet {
    HANDLE handles[64] = {};
    uint32_t count = 0;
};
