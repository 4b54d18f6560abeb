#pragma once
// LOctreeQuantizer: an octree colour quantizer, itself the root node. The
// caller fills the tree (see LOctreeNode.h) and keeps the leaf count with
// SetLeafCount; Reduce merges subtrees until no more than maxColours leaves
// remain, and GetPalette reads the leaves' colours out. Deleting the
// quantizer deletes the tree.
#include <cstdint>

#include "imaging/LOctreeNode.h"
#include "imaging/LOctreePalette.h"

class LOctreeQuantizer : public LOctreeNode
{
public:
    explicit LOctreeQuantizer(uint64_t maxColours) : maxColours_(maxColours) {}

    // Reduces with the work list, then replaces out's entries with one per
    // leaf (at most the leaf count kept), in depth-first order with the
    // slots visited 0..7. False, out empty, when the entries or the work
    // list could not be had.
    bool GetPalette(LOctreePalette& out);
    // Only while the leaf count exceeds maxColours. With the work list:
    // every inner node below the root that has leaves under it, ordered by
    // fewer leaf references, then greater depth, then walk order, is
    // collapsed in turn until the count fits or the list runs out (the root
    // is never collapsed). Without: the node FindBestReducible names is
    // collapsed, again and again, until the count fits or a step merges
    // nothing. False only when the work list could not be had.
    bool Reduce(bool useCandidateList);
    // The inner node below node (or node itself) whose leaves have the
    // fewest references, equal references going to the deeper node and a
    // full tie to the earlier slot, among those with more than one leaf;
    // node itself when no child offers one. depth comes in as node's depth
    // and goes out as the result's; refs and leaves are the result's.
    LOctreeNode* FindBestReducible(LOctreeNode* node, uint64_t& depth, uint64_t& refs, uint64_t& leaves);

    uint64_t GetMaxColours() const { return maxColours_; }
    uint64_t GetLeafCount() const { return leafCount_; }
    void SetLeafCount(uint64_t count) { leafCount_ = count; }

private:
    bool ReduceByCandidates();
    void ReduceByBestReducible();

    uint64_t maxColours_;
    uint64_t leafCount_ = 0;
};
