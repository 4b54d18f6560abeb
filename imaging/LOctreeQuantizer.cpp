#include "imaging/LOctreeQuantizer.h"

#include <algorithm>

#include "foundation/LArray.h"
#include "imaging/LOctreeCandidate.h"

namespace {

// The inner nodes strictly below node that have a child slot array.
uint64_t CountInnerNodes(const LOctreeNode& node)
{
    uint64_t n = 0;
    for (uint64_t slot = 0; slot < LOctreeNode::kSlots; ++slot) {
        const LOctreeNode* child = node.GetChild(slot);
        if (child && !child->IsLeaf())
            n += 1 + CountInnerNodes(*child);
    }
    return n;
}

// Records every inner node below node in walk order (a node before its
// children, slots 0..7), each with its depth and the counts of the leaves
// under it, filled in once its subtree is summed. Returns the subtree's
// counts. Nodes without leaves are dropped: merging them merges nothing.
uint64_t GatherCandidates(const LOctreeNode& node, uint64_t depth, LArray<LOctreeCandidate>& list, uint64_t& used)
{
    uint64_t refs = node.GetCount();
    for (uint64_t slot = 0; slot < LOctreeNode::kSlots; ++slot) {
        LOctreeNode* child = node.GetChild(slot);
        if (!child)
            continue;
        if (child->IsLeaf()) {
            uint64_t leaves = 0;
            child->CountLeaves(leaves, refs);
            continue;
        }
        uint64_t at = used++;
        uint64_t childRefs = GatherCandidates(*child, depth + 1, list, used);
        refs += childRefs;
        if (childRefs == 0) {
            // Only its own (leafless) descendants follow it: drop them all.
            used = at;
            continue;
        }
        LOctreeCandidate* entry = list.At(at);
        entry->node = child;
        entry->depth = depth + 1;
        entry->refs = childRefs;
    }
    return refs;
}

// Fewer references first; equal references, the deeper node first. Ties
// keep walk order (the sort is stable).
bool ComesFirst(const LOctreeCandidate& a, const LOctreeCandidate& b)
{
    if (a.refs != b.refs)
        return a.refs < b.refs;
    return a.depth > b.depth;
}

// Appends the leaves' colours in depth-first order, slots 0..7, while the
// palette has room.
void ReadLeaves(const LOctreeNode& node, LOctreePalette& palette, uint64_t& filled)
{
    if (node.IsLeaf() && filled < palette.GetCount()) {
        const LOctreeColour& c = node.GetColour();
        palette.GetEntries()[filled++] = LOctreePaletteEntry{c.GetBlue(), c.GetGreen(), c.GetRed()};
    }
    for (uint64_t slot = 0; slot < LOctreeNode::kSlots; ++slot) {
        const LOctreeNode* child = node.GetChild(slot);
        if (child)
            ReadLeaves(*child, palette, filled);
    }
}

}  // namespace

bool LOctreeQuantizer::GetPalette(LOctreePalette& out)
{
    if (!Reduce(true) || !out.Replace(leafCount_)) {
        out.Replace(0);
        return false;
    }
    // A tree with fewer leaves than the count kept leaves no entry unset.
    uint64_t filled = 0;
    ReadLeaves(*this, out, filled);
    out.Truncate(filled);
    return true;
}

bool LOctreeQuantizer::Reduce(bool useCandidateList)
{
    if (leafCount_ <= maxColours_)
        return true;
    if (useCandidateList)
        return ReduceByCandidates();
    ReduceByBestReducible();
    return true;
}

bool LOctreeQuantizer::ReduceByCandidates()
{
    // An array sorted once: every node's place costs O(log n), where
    // insertion into a sorted list would walk it for each node.
    uint64_t inner = CountInnerNodes(*this);
    if (inner == 0)
        return true;
    LArray<LOctreeCandidate> list(inner);
    if (!list.IsSet())
        return false;
    uint64_t used = 0;
    GatherCandidates(*this, 0, list, used);
    LOctreeCandidate* first = list.GetData();
    std::stable_sort(first, first + used, ComesFirst);
    // Descendants come before their ancestors (fewer or equal references at
    // greater depth), so no node is visited after an ancestor deleted it.
    for (uint64_t i = 0; i < used && leafCount_ > maxColours_; ++i) {
        LOctreeNode* node = first[i].node;
        uint64_t leaves = 0;
        uint64_t refs = 0;
        node->CountLeaves(leaves, refs);
        node->Collapse();
        leafCount_ = leafCount_ + 1 - leaves;
    }
    return true;
}

void LOctreeQuantizer::ReduceByBestReducible()
{
    while (leafCount_ > maxColours_) {
        uint64_t depth = 0;
        uint64_t refs = 0;
        uint64_t leaves = 0;
        LOctreeNode* node = FindBestReducible(this, depth, refs, leaves);
        // One leaf (or none) merges into nothing: the tree is as small as it
        // gets (only a maximum of 0 gets here).
        if (leaves <= 1)
            return;
        node->Collapse();
        leafCount_ = leafCount_ + 1 - leaves;
    }
}

LOctreeNode* LOctreeQuantizer::FindBestReducible(LOctreeNode* node, uint64_t& depth, uint64_t& refs,
                                                 uint64_t& leaves)
{
    if (node->IsLeaf()) {
        refs = node->GetCount();
        leaves = 1;
        return node;
    }
    uint64_t sumRefs = 0;
    uint64_t sumLeaves = 0;
    LOctreeNode* best = nullptr;
    uint64_t bestDepth = 0;
    uint64_t bestRefs = 0;
    uint64_t bestLeaves = 0;
    for (uint64_t slot = 0; slot < kSlots; ++slot) {
        LOctreeNode* child = node->GetChild(slot);
        if (!child)
            continue;
        uint64_t childDepth = depth + 1;
        uint64_t childRefs = 0;
        uint64_t childLeaves = 0;
        LOctreeNode* found = FindBestReducible(child, childDepth, childRefs, childLeaves);
        sumRefs += childRefs;
        sumLeaves += childLeaves;
        if (childRefs == 0 || childLeaves <= 1)
            continue;
        if (!best || childRefs < bestRefs || (childRefs == bestRefs && childDepth > bestDepth)) {
            best = found;
            bestDepth = childDepth;
            bestRefs = childRefs;
            bestLeaves = childLeaves;
        }
    }
    if (best) {
        depth = bestDepth;
        refs = bestRefs;
        leaves = bestLeaves;
        return best;
    }
    refs = sumRefs;
    leaves = sumLeaves;
    return node;
}
