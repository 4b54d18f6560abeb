// The octree colour quantizer: child slots of a colour, collapsing a subtree,
// both reduction strategies on small trees built by hand, the palette's
// read-out, and the faults that once lay in the averaging and the read-out.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/LListIterator.h"
#include "imaging/LOctreeQuantizer.h"
#include "octree_builder.h"

namespace {

using octreetest::AddColour;
using octreetest::AddLeaf;
using octreetest::Descend;

struct Leaves {
    uint64_t leaves = 0;
    uint64_t refs = 0;
};

Leaves CountOf(const LOctreeNode& node)
{
    Leaves n;
    node.CountLeaves(n.leaves, n.refs);
    return n;
}

// The palette as {red, green, blue} triples.
std::vector<std::vector<int>> Colours(const LOctreePalette& palette)
{
    std::vector<std::vector<int>> out;
    for (uint64_t i = 0; i < palette.GetCount(); ++i) {
        const LOctreePaletteEntry& e = palette.GetEntries()[i];
        out.push_back({e.red, e.green, e.blue});
    }
    return out;
}

struct ChildIndexCase {
    uint8_t red, green, blue;
    uint64_t depth;
    uint64_t index;
};

TEST(OctreeColour, ChildIndexTakesOneBitOfEachChannelAtTheDepth)
{
    const ChildIndexCase cases[] = {
        {0x80, 0x00, 0x80, 0, 5}, {0x80, 0x00, 0x80, 1, 0}, {0xFF, 0xFF, 0xFF, 7, 7}, {0x01, 0x00, 0x00, 7, 4},
        {0x00, 0x01, 0x00, 7, 2}, {0x00, 0x00, 0x01, 7, 1}, {0x40, 0x40, 0x00, 1, 6}, {0x40, 0x40, 0x00, 0, 0},
        {0xFF, 0xFF, 0xFF, 8, 0},
    };
    for (const ChildIndexCase& c : cases) {
        LOctreeColour colour(c.red, c.green, c.blue);
        EXPECT_EQ(colour.ChildIndex(c.depth), c.index)
            << int(c.red) << "/" << int(c.green) << "/" << int(c.blue) << " at depth " << c.depth;
    }
    EXPECT_EQ(LOctreeColour(1, 2, 3).GetMeasure(), 0.0);
    EXPECT_EQ(LOctreeColour(1, 2, 3), LOctreeColour(1, 2, 3));
    EXPECT_NE(LOctreeColour(1, 2, 3), LOctreeColour(1, 2, 4));
}

TEST(OctreeNode, CollapseAveragesTheDirectChildrenAfterTheirOwnCollapse)
{
    LOctreeQuantizer tree(8);
    // Slot 0 holds two leaves (0 and 100 red) that average to 50; slot 1 is
    // a leaf of red 200. The root's mean is (50 + 200) / 2, unweighted.
    AddLeaf(tree, {0, 0}, LOctreeColour(0, 10, 20), 3);
    AddLeaf(tree, {0, 1}, LOctreeColour(100, 30, 41), 5);
    AddLeaf(tree, {1}, LOctreeColour(200, 0, 0), 1);
    tree.Collapse();
    EXPECT_EQ(tree.GetCount(), 9u);
    EXPECT_EQ(tree.GetColour(), LOctreeColour(125, 10, 15));
    EXPECT_TRUE(tree.HasChildren());
    for (uint64_t slot = 0; slot < LOctreeNode::kSlots; ++slot)
        EXPECT_EQ(tree.GetChild(slot), nullptr);
    Leaves n = CountOf(tree);
    EXPECT_EQ(n.leaves, 1u);
    EXPECT_EQ(n.refs, 9u);
}

TEST(OctreeNode, AverageChildrenOfAnEmptyListChangesNothing)
{
    LOctreeNode node;
    node.SetColour(LOctreeColour(7, 8, 9));
    LList<LOctreeNode> none;
    node.AverageChildren(none);
    EXPECT_EQ(node.GetColour(), LOctreeColour(7, 8, 9));
}

// 300 white nodes sum to 76,500 a channel: a narrow sum wraps and gives
// another colour.
TEST(OctreeNode, AverageChildrenOfManyBrightNodesSumsWithoutWrapping)
{
    LList<LOctreeNode> nodes;
    for (int i = 0; i < 300; ++i) {
        LOctreeNode* node = new LOctreeNode;
        node->SetColour(i % 2 ? LOctreeColour(255, 255, 255) : LOctreeColour(255, 253, 251));
        nodes.PushFront(node);
    }
    LOctreeNode parent;
    parent.AverageChildren(nodes);
    EXPECT_EQ(parent.GetColour(), LOctreeColour(255, 254, 253));
}

TEST(OctreeNode, SlotsOutOfRangeOrWithoutAnArrayHoldNothing)
{
    LOctreeNode node;
    EXPECT_EQ(node.GetChild(0), nullptr);
    EXPECT_FALSE(node.SetChild(0, node.CreateChild()));  // deleted, not leaked
    ASSERT_TRUE(node.EnsureChildren());
    EXPECT_FALSE(node.SetChild(8, node.CreateChild()));
    EXPECT_EQ(node.GetChild(8), nullptr);
    EXPECT_EQ(node.TakeChild(9), nullptr);
    LOctreeNode* child = node.CreateChild();
    EXPECT_TRUE(node.SetChild(3, child));
    EXPECT_EQ(node.TakeChild(3), child);
    EXPECT_EQ(node.GetChild(3), nullptr);
    delete child;
}

// The small trees of the reduction, each under both strategies.
struct ReduceCase {
    const char* name;
    void (*build)(LOctreeQuantizer&);
    uint64_t maxColours;
    bool useCandidateList;
    uint64_t leafCount;                         // after the reduction
    std::vector<std::vector<int>> palette;      // read out without a further reduction
};

// Three leaf children of the root, counts 5, 1, 1.
void BuildFiveOneOne(LOctreeQuantizer& tree)
{
    AddLeaf(tree, {0}, LOctreeColour(30, 0, 90), 5);
    AddLeaf(tree, {3}, LOctreeColour(60, 30, 0), 1);
    AddLeaf(tree, {6}, LOctreeColour(0, 90, 3), 1);
}

// Two inner nodes at depth 1, refs 10 and 4, two leaves each.
void BuildTenAndFour(LOctreeQuantizer& tree)
{
    AddLeaf(tree, {1, 0}, LOctreeColour(10, 0, 0), 6);
    AddLeaf(tree, {1, 7}, LOctreeColour(20, 0, 0), 4);
    AddLeaf(tree, {4, 2}, LOctreeColour(0, 40, 0), 1);
    AddLeaf(tree, {4, 5}, LOctreeColour(0, 80, 0), 3);
}

// Refs 6 under a node at depth 2 (slot path 0, 0) and under one at depth 3
// (slot path 7, 7, 7), two leaves each.
void BuildEqualRefsAtTwoDepths(LOctreeQuantizer& tree)
{
    AddLeaf(tree, {0, 0, 1}, LOctreeColour(0, 0, 10), 3);
    AddLeaf(tree, {0, 0, 2}, LOctreeColour(0, 0, 30), 3);
    AddLeaf(tree, {7, 7, 7, 0}, LOctreeColour(200, 0, 0), 2);
    AddLeaf(tree, {7, 7, 7, 1}, LOctreeColour(220, 0, 0), 4);
}

const ReduceCase kReduceCases[] = {
    // The root is never a candidate: nothing to merge.
    {"five-one-one, list", BuildFiveOneOne, 2, true, 3, {{30, 0, 90}, {60, 30, 0}, {0, 90, 3}}},
    // The root collapses: the unweighted mean of the three.
    {"five-one-one, best reducible", BuildFiveOneOne, 2, false, 1, {{30, 40, 31}}},
    {"ten-and-four, list", BuildTenAndFour, 3, true, 3, {{10, 0, 0}, {20, 0, 0}, {0, 60, 0}}},
    {"ten-and-four, best reducible", BuildTenAndFour, 3, false, 3, {{10, 0, 0}, {20, 0, 0}, {0, 60, 0}}},
    {"equal refs, list", BuildEqualRefsAtTwoDepths, 3, true, 3, {{0, 0, 10}, {0, 0, 30}, {210, 0, 0}}},
    {"equal refs, best reducible", BuildEqualRefsAtTwoDepths, 3, false, 3, {{0, 0, 10}, {0, 0, 30}, {210, 0, 0}}},
    // Down to two: the depth-2 node goes next, before any depth-1 node.
    {"equal refs to two, list", BuildEqualRefsAtTwoDepths, 2, true, 2, {{0, 0, 20}, {210, 0, 0}}},
    {"equal refs to two, best reducible", BuildEqualRefsAtTwoDepths, 2, false, 2, {{0, 0, 20}, {210, 0, 0}}},
    // A maximum of 0: the list runs out below the root; the other strategy
    // ends at one leaf instead of looping.
    {"ten-and-four to none, list", BuildTenAndFour, 0, true, 2, {{15, 0, 0}, {0, 60, 0}}},
    {"ten-and-four to none, best reducible", BuildTenAndFour, 0, false, 1, {{7, 30, 0}}},
};

TEST(OctreeQuantizer, ReducesTheSmallTreesUnderBothStrategies)
{
    for (const ReduceCase& c : kReduceCases) {
        SCOPED_TRACE(c.name);
        LOctreeQuantizer tree(c.maxColours);
        c.build(tree);
        Leaves before = CountOf(tree);
        EXPECT_TRUE(tree.Reduce(c.useCandidateList));
        EXPECT_EQ(tree.GetLeafCount(), c.leafCount);
        Leaves after = CountOf(tree);
        EXPECT_EQ(after.leaves, c.leafCount);
        EXPECT_EQ(after.refs, before.refs);
        // A second reduction in the read-out changes nothing more.
        LOctreePalette palette;
        EXPECT_TRUE(tree.GetPalette(palette));
        EXPECT_EQ(Colours(palette), c.palette);
    }
}

TEST(OctreeQuantizer, CollapsesTheNodeWithFewerRefsFirst)
{
    LOctreeQuantizer tree(3);
    BuildTenAndFour(tree);
    ASSERT_TRUE(tree.Reduce(true));
    EXPECT_TRUE(tree.GetChild(4)->IsLeaf());
    EXPECT_EQ(tree.GetChild(4)->GetCount(), 4u);
    EXPECT_FALSE(tree.GetChild(1)->IsLeaf());
}

TEST(OctreeQuantizer, CollapsesTheDeeperOfEqualRefsFirst)
{
    for (bool useList : {true, false}) {
        SCOPED_TRACE(useList ? "list" : "best reducible");
        LOctreeQuantizer tree(3);
        BuildEqualRefsAtTwoDepths(tree);
        LOctreeNode* deep = Descend(tree, {7, 7, 7});
        LOctreeNode* shallow = Descend(tree, {0, 0});
        ASSERT_TRUE(tree.Reduce(useList));
        EXPECT_TRUE(deep->IsLeaf());
        EXPECT_EQ(deep->GetCount(), 6u);
        EXPECT_FALSE(shallow->IsLeaf());
    }
}

TEST(OctreeQuantizer, FindBestReducibleReportsTheWinnersDepthRefsAndLeaves)
{
    LOctreeQuantizer tree(1);
    BuildEqualRefsAtTwoDepths(tree);
    uint64_t depth = 0, refs = 0, leaves = 0;
    LOctreeNode* found = tree.FindBestReducible(&tree, depth, refs, leaves);
    EXPECT_EQ(found, Descend(tree, {7, 7, 7}));
    EXPECT_EQ(depth, 3u);
    EXPECT_EQ(refs, 6u);
    EXPECT_EQ(leaves, 2u);

    LOctreeQuantizer flat(1);
    BuildFiveOneOne(flat);
    depth = 0;
    found = flat.FindBestReducible(&flat, depth, refs, leaves);
    EXPECT_EQ(found, &flat);
    EXPECT_EQ(depth, 0u);
    EXPECT_EQ(refs, 7u);
    EXPECT_EQ(leaves, 3u);
}

TEST(OctreeQuantizer, GetPaletteWithinTheLimitReadsTheLeavesDepthFirst)
{
    LOctreeQuantizer tree(16);
    AddLeaf(tree, {5, 1}, LOctreeColour(0x51, 0x52, 0x53), 1);
    AddLeaf(tree, {2}, LOctreeColour(0x21, 0x22, 0x23), 9);
    AddLeaf(tree, {5, 0, 3}, LOctreeColour(0x50, 0x40, 0x30), 2);
    AddLeaf(tree, {7}, LOctreeColour(0x71, 0x72, 0x73), 4);
    LOctreePalette palette;
    ASSERT_TRUE(palette.Replace(2));  // the old block goes
    ASSERT_TRUE(tree.GetPalette(palette));
    ASSERT_EQ(palette.GetCount(), 4u);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(palette.GetEntries());
    const unsigned char expected[] = {0x23, 0x22, 0x21, 0x30, 0x40, 0x50, 0x53, 0x52, 0x51, 0x73, 0x72, 0x71};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 12), std::vector<unsigned char>(expected, expected + 12));
    EXPECT_EQ(tree.GetLeafCount(), 4u);
}

// The palette is as long as the leaf count kept; a tree with more leaves
// than that is read no further than the block, one with fewer leaves no
// entry unset.
TEST(OctreeQuantizer, GetPaletteReadsNoMoreThanItAllocated)
{
    struct Case {
        uint64_t keptCount;
        uint64_t entries;
    };
    for (Case c : {Case{2, 2}, Case{5, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.keptCount);
        LOctreeQuantizer tree(16);
        BuildFiveOneOne(tree);
        tree.SetLeafCount(c.keptCount);
        LOctreePalette palette;
        ASSERT_TRUE(tree.GetPalette(palette));
        ASSERT_EQ(palette.GetCount(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(palette.GetEntries()[0].red, 30);
        }
    }
}

// Many colours inserted by ChildIndex: the list strategy ends at the limit,
// keeps every reference, and the palette has one entry a leaf. The tree and
// its candidates are deleted without a leak.
TEST(OctreeQuantizer, ReducesARandomImageToItsLimit)
{
    for (uint64_t limit : {256u, 16u, 1u}) {
        SCOPED_TRACE(limit);
        LOctreeQuantizer tree(limit);
        std::mt19937 random(7);
        for (int i = 0; i < 6000; ++i) {
            uint32_t v = random();
            AddColour(tree, LOctreeColour(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)), 8);
        }
        Leaves before = CountOf(tree);
        ASSERT_EQ(before.leaves, tree.GetLeafCount());
        LOctreePalette palette;
        ASSERT_TRUE(tree.GetPalette(palette));
        Leaves after = CountOf(tree);
        // Eight root children, each collapsed last: at most 8 leaves remain.
        EXPECT_EQ(after.leaves, tree.GetLeafCount());
        EXPECT_LE(after.leaves, limit < 8 ? 8 : limit);
        EXPECT_EQ(after.refs, before.refs);
        EXPECT_EQ(palette.GetCount(), after.leaves);
    }
}

}  // namespace
