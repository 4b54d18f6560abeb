#pragma once
// LOctreeCandidate: one entry of the reduction's work list: an inner node
// below the root, its depth (1 for the root's children) and the summed
// counts of the leaves under it when the list was made.
#include <cstdint>

class LOctreeNode;

struct LOctreeCandidate {
    LOctreeNode* node = nullptr;
    uint64_t depth = 0;
    uint64_t refs = 0;
};
