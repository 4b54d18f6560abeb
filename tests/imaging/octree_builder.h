#pragma once
// Fills an octree for the tests, as a caller of the quantizer would: leaves
// at given slot paths with given counts, or colours inserted by ChildIndex
// down to a leaf depth. The leaf count is kept with every leaf made.
#include <gtest/gtest.h>

#include <initializer_list>

#include "imaging/LOctreeQuantizer.h"

namespace octreetest {

// The node at the end of the slot path from the root, made where missing.
inline LOctreeNode* Descend(LOctreeNode& root, std::initializer_list<uint64_t> path)
{
    LOctreeNode* node = &root;
    for (uint64_t slot : path) {
        if (!node->EnsureChildren())
            return nullptr;
        LOctreeNode* child = node->GetChild(slot);
        if (!child) {
            child = node->CreateChild();
            if (!child || !node->SetChild(slot, child))
                return nullptr;
        }
        node = child;
    }
    return node;
}

// A leaf of that colour and count at the end of the path.
inline LOctreeNode* AddLeaf(LOctreeQuantizer& tree, std::initializer_list<uint64_t> path, LOctreeColour colour,
                            uint64_t count)
{
    LOctreeNode* node = Descend(tree, path);
    EXPECT_NE(node, nullptr);
    if (!node)
        return nullptr;
    if (!node->IsLeaf())
        tree.SetLeafCount(tree.GetLeafCount() + 1);
    node->SetColour(colour);
    node->SetCount(node->GetCount() + count);
    return node;
}

// One reference of colour, descending by ChildIndex at depths 0 to
// leafDepth - 1; the leaf keeps the first colour that reached it.
inline void AddColour(LOctreeQuantizer& tree, LOctreeColour colour, uint64_t leafDepth)
{
    LOctreeNode* node = &tree;
    for (uint64_t depth = 0; depth < leafDepth; ++depth) {
        uint64_t slot = colour.ChildIndex(depth);
        ASSERT_TRUE(node->EnsureChildren());
        LOctreeNode* child = node->GetChild(slot);
        if (!child) {
            child = node->CreateChild();
            ASSERT_NE(child, nullptr);
            ASSERT_TRUE(node->SetChild(slot, child));
        }
        node = child;
    }
    if (!node->IsLeaf()) {
        tree.SetLeafCount(tree.GetLeafCount() + 1);
        node->SetColour(colour);
    }
    node->SetCount(node->GetCount() + 1);
}

}  // namespace octreetest
