#pragma once
// LOctreeNode: one node of an octree of colours. A node is a leaf exactly
// when its count (the colour references that reached it) is not 0; inner
// nodes have count 0. A node owns its array of eight child slots (made on
// demand, null before) and, through it, every child: deleting a node deletes
// its subtree. `next` links nodes while they are gathered into an LList.
//
// The tree has no insertion operation of its own: a caller descends from the
// root by LOctreeColour::ChildIndex at depths 0, 1, 2, ..., makes missing
// children with CreateChild in the slots of EnsureChildren, and gives the
// leaf it ends on a colour and a count.
#include <cstdint>

#include "foundation/LList.h"
#include "foundation/LListItem.h"
#include "imaging/LOctreeColour.h"

class LOctreeNode : public LListItem
{
public:
    static constexpr uint64_t kSlots = 8;

    LOctreeNode() = default;
    virtual ~LOctreeNode();
    LOctreeNode(const LOctreeNode&) = delete;
    LOctreeNode& operator=(const LOctreeNode&) = delete;

    // A new, empty node (colour 0, count 0, no children); null without
    // memory. The caller owns it until it is put into a slot.
    virtual LOctreeNode* CreateChild();
    // This node's colour := the per-channel mean of the listed nodes'
    // colours, each node weighing the same (integer division). An empty
    // list changes nothing.
    virtual void AverageChildren(const LList<LOctreeNode>& nodes);

    // Merges the subtree into this node: each child is taken from its slot
    // and collapsed first, its count added to this one's; the colour becomes
    // the mean of the direct children (AverageChildren), and the children
    // are deleted. The slot array stays, all slots empty; the node is now a
    // leaf unless it had no leaf under it.
    void Collapse();
    // Adds 1 to leaves and the count to refs for every leaf of the subtree,
    // this node included when it is one.
    void CountLeaves(uint64_t& leaves, uint64_t& refs) const;

    bool IsLeaf() const { return count_ != 0; }
    uint64_t GetCount() const { return count_; }
    void SetCount(uint64_t count) { count_ = count; }
    const LOctreeColour& GetColour() const { return colour_; }
    void SetColour(const LOctreeColour& colour) { colour_ = colour; }

    // Whether the slot array exists.
    bool HasChildren() const { return children_ != nullptr; }
    // Makes the eight empty slots when they do not exist; false without
    // memory.
    bool EnsureChildren();
    // The child in slot (0..7), null for an empty slot, a slot out of range
    // or no slot array.
    LOctreeNode* GetChild(uint64_t slot) const;
    // Puts child (owned from now on) into slot, deleting what was there.
    // False, and child deleted, when the slot is out of range or there is no
    // slot array.
    bool SetChild(uint64_t slot, LOctreeNode* child);
    // Takes the child out of its slot; the caller owns it. Null as GetChild.
    LOctreeNode* TakeChild(uint64_t slot);

private:
    LOctreeColour colour_;
    uint64_t count_ = 0;
    LOctreeNode** children_ = nullptr;
};
