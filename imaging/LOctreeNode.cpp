/*
 * Manages ownership in an octree node and merges subtrees into it. A node frees its zeroed slot
 * array and every child when it is deleted. SetChild and TakeChild move ownership of a child into
 * and out of a slot. Collapse folds a subtree from the bottom up, summing the counts and averaging
 * the colours of the direct children.
 */
#include "imaging/LOctreeNode.h"

#include <new>

#include "foundation/LListIterator.h"

LOctreeNode::~LOctreeNode()
{
    if (!children_)
        return;
    // Deleting an empty (null) slot does nothing, so a sparse slot array needs no check.
    for (uint64_t slot = 0; slot < kSlots; ++slot)
        delete children_[slot];
    delete[] children_;
}

LOctreeNode* LOctreeNode::CreateChild() { return new (std::nothrow) LOctreeNode; }

void LOctreeNode::AverageChildren(const LList<LOctreeNode>& nodes)
{
    // 64-bit sums: a list may hold any number of nodes, and the channels of
    // even 258 of them overflow 16 bits.
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    uint64_t n = 0;
    LListIterator<LOctreeNode> cursor;
    for (cursor.Assign(nodes); cursor.IsValid(); cursor.Next()) {
        const LOctreeColour& c = cursor.Get()->GetColour();
        red += c.GetRed();
        green += c.GetGreen();
        blue += c.GetBlue();
        ++n;
    }
    // An empty list would divide by zero, so the colour stays as it was.
    if (n == 0)
        return;
    // Each node weighs the same whatever its count. For example, children with red 10 and 13 give
    // 23 / 2 = 11.
    colour_ = LOctreeColour(static_cast<uint8_t>(red / n), static_cast<uint8_t>(green / n),
                            static_cast<uint8_t>(blue / n));
}

void LOctreeNode::Collapse()
{
    if (!children_)
        return;
    LList<LOctreeNode> taken;
    for (uint64_t slot = 0; slot < kSlots; ++slot) {
        // Taking the child out of its slot leaves no slot pointing at it once it is in the list.
        LOctreeNode* child = TakeChild(slot);
        if (!child)
            continue;
        // Collapsing first turns the child into a leaf that carries its whole subtree's count,
        // which is then added here.
        child->Collapse();
        count_ += child->count_;
        taken.PushFront(child);
    }
    if (taken.GetHead())
        AverageChildren(taken);
    // The list deletes the children as it goes.
}

void LOctreeNode::CountLeaves(uint64_t& leaves, uint64_t& refs) const
{
    if (count_ != 0) {
        ++leaves;
        refs += count_;
    }
    if (!children_)
        return;
    for (uint64_t slot = 0; slot < kSlots; ++slot) {
        if (children_[slot])
            children_[slot]->CountLeaves(leaves, refs);
    }
}

bool LOctreeNode::EnsureChildren()
{
    if (children_)
        return true;
    children_ = new (std::nothrow) LOctreeNode*[kSlots]();
    return children_ != nullptr;
}

LOctreeNode* LOctreeNode::GetChild(uint64_t slot) const
{
    if (!children_ || slot >= kSlots)
        return nullptr;
    return children_[slot];
}

bool LOctreeNode::SetChild(uint64_t slot, LOctreeNode* child)
{
    if (!children_ || slot >= kSlots) {
        delete child;
        return false;
    }
    // Putting the same child back must not delete it.
    if (children_[slot] != child)
        delete children_[slot];
    children_[slot] = child;
    return true;
}

LOctreeNode* LOctreeNode::TakeChild(uint64_t slot)
{
    if (!children_ || slot >= kSlots)
        return nullptr;
    LOctreeNode* child = children_[slot];
    children_[slot] = nullptr;
    return child;
}
