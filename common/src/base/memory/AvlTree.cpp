#include "common/src/base/memory/AvlTree.h"

#include <algorithm>
#include <utility>

namespace vek
{
namespace
{
AvlNode* LeftmostBelow(AvlNode* node)
{
    while (node->left != nullptr)
    {
        node = node->left;
    }
    return node;
}

AvlNode* RightmostBelow(AvlNode* node)
{
    while (node->right != nullptr)
    {
        node = node->right;
    }
    return node;
}
} // namespace

void AvlTree::Init(KeyField field)
{
    keyField = field;
    header = AvlNode{};
    leftmost = nullptr;
    rightmost = nullptr;
    count = 0;
}

void AvlTree::Insert(AvlNode* node, std::uintptr_t value)
{
    node->value = value;
    node->left = nullptr;
    node->right = nullptr;
    node->balance = 0;
    node->dir = 0;
    const Key key = KeyOf(node);

    // Equal keys go left, so the new node lands before its equals.
    AvlNode* parent = &header;
    for (AvlNode* at = header.left; at != nullptr;)
    {
        parent = at;
        at->dir = KeyOf(at) < key ? 1 : 0;
        at = at->dir != 0 ? at->right : at->left;
    }
    node->parent = parent;
    if (parent == &header)
    {
        header.left = node;
        leftmost = node;
        rightmost = node;
    }
    else if (parent->dir != 0)
    {
        parent->right = node;
        if (parent == rightmost)
        {
            rightmost = node;
        }
    }
    else
    {
        parent->left = node;
        if (parent == leftmost)
        {
            leftmost = node;
        }
    }
    ++count;

    // Retrace: the subtree on the recorded side of each ancestor grew by one level.
    for (AvlNode* at = parent; at != &header; at = at->parent)
    {
        at->balance += at->dir != 0 ? 1 : -1;
        if (at->balance == 0)
        {
            break;
        }
        if (at->balance == 2 || at->balance == -2)
        {
            // A rotation after an insertion restores the subtree's former height.
            Rebalance(at);
            break;
        }
    }
}

void AvlTree::Erase(AvlNode* node)
{
    if (node == leftmost)
    {
        leftmost = NextNode(node);
    }
    if (node == rightmost)
    {
        rightmost = PrevNode(node);
    }
    if (node->left != nullptr && node->right != nullptr)
    {
        SwapWithSuccessor(node);
    }

    // Now the node has at most one child, which takes its place.
    AvlNode* child = node->left != nullptr ? node->left : node->right;
    AvlNode* parent = node->parent;
    bool fromLeft = parent->left == node;
    if (child != nullptr)
    {
        child->parent = parent;
    }
    ReplaceChild(parent, node, child);
    --count;

    // Retrace: the subtree on side `fromLeft` of `parent` lost one level.
    while (parent != &header)
    {
        parent->balance += fromLeft ? 1 : -1;
        if (parent->balance == 1 || parent->balance == -1)
        {
            break; // its height did not change
        }
        if (parent->balance != 0)
        {
            parent = Rebalance(parent);
            if (parent->balance != 0)
            {
                break; // the rotation kept the height
            }
        }
        AvlNode* above = parent->parent;
        fromLeft = above->left == parent;
        parent = above;
    }
}

void AvlTree::Update(AvlNode* node, std::uintptr_t value)
{
    node->value = value;
    const Key key = KeyOf(node);
    // An inserted node lands after every smaller key and before every equal one.
    const AvlNode* previous = PrevNode(node);
    if (previous == nullptr || KeyOf(previous) < key)
    {
        const AvlNode* next = NextNode(node);
        if (next == nullptr || key <= KeyOf(next))
        {
            return;
        }
    }
    Erase(node);
    Insert(node, value);
}

void AvlTree::Replace(AvlNode* old, AvlNode* replacement)
{
    replacement->parent = old->parent;
    replacement->left = old->left;
    replacement->right = old->right;
    replacement->balance = old->balance;
    replacement->dir = old->dir;
    ReplaceChild(old->parent, old, replacement);
    if (old->left != nullptr)
    {
        old->left->parent = replacement;
    }
    if (old->right != nullptr)
    {
        old->right->parent = replacement;
    }
    if (leftmost == old)
    {
        leftmost = replacement;
    }
    if (rightmost == old)
    {
        rightmost = replacement;
    }
}

AvlNode* AvlTree::LowerBound(Key key) const
{
    AvlNode* found = nullptr;
    for (AvlNode* at = header.left; at != nullptr;)
    {
        if (KeyOf(at) < key)
        {
            at = at->right;
        }
        else
        {
            found = at;
            at = at->left;
        }
    }
    return found;
}

AvlNode* AvlTree::UpperBound(Key key) const
{
    AvlNode* found = nullptr;
    for (AvlNode* at = header.left; at != nullptr;)
    {
        if (KeyOf(at) <= key)
        {
            at = at->right;
        }
        else
        {
            found = at;
            at = at->left;
        }
    }
    return found;
}

AvlNode* AvlTree::NextNode(const AvlNode* node) const
{
    if (node->right != nullptr)
    {
        return LeftmostBelow(node->right);
    }
    AvlNode* parent = node->parent;
    while (parent != &header && node == parent->right)
    {
        node = parent;
        parent = parent->parent;
    }
    return parent != &header ? parent : nullptr;
}

AvlNode* AvlTree::PrevNode(const AvlNode* node) const
{
    if (node->left != nullptr)
    {
        return RightmostBelow(node->left);
    }
    AvlNode* parent = node->parent;
    while (parent != &header && node == parent->left)
    {
        node = parent;
        parent = parent->parent;
    }
    return parent != &header ? parent : nullptr;
}

void AvlTree::ReplaceChild(AvlNode* parent, AvlNode* old, AvlNode* replacement)
{
    // The header keeps the root in its left link.
    if (parent == &header || parent->left == old)
    {
        parent->left = replacement;
    }
    else
    {
        parent->right = replacement;
    }
}

// The balance updates below hold for any balances of the two nodes, so the same rotations
// serve insertion, deletion and both halves of a double rotation.
AvlNode* AvlTree::RotateLeft(AvlNode* node)
{
    AvlNode* pivot = node->right;
    node->right = pivot->left;
    if (pivot->left != nullptr)
    {
        pivot->left->parent = node;
    }
    pivot->parent = node->parent;
    ReplaceChild(node->parent, node, pivot);
    pivot->left = node;
    node->parent = pivot;

    node->balance = static_cast<std::int8_t>(node->balance - 1 - std::max<int>(pivot->balance, 0));
    pivot->balance = static_cast<std::int8_t>(pivot->balance - 1 + std::min<int>(node->balance, 0));
    return pivot;
}

AvlNode* AvlTree::RotateRight(AvlNode* node)
{
    AvlNode* pivot = node->left;
    node->left = pivot->right;
    if (pivot->right != nullptr)
    {
        pivot->right->parent = node;
    }
    pivot->parent = node->parent;
    ReplaceChild(node->parent, node, pivot);
    pivot->right = node;
    node->parent = pivot;

    node->balance = static_cast<std::int8_t>(node->balance + 1 - std::min<int>(pivot->balance, 0));
    pivot->balance = static_cast<std::int8_t>(pivot->balance + 1 + std::max<int>(node->balance, 0));
    return pivot;
}

AvlNode* AvlTree::Rebalance(AvlNode* node)
{
    if (node->balance > 0)
    {
        if (node->right->balance < 0)
        {
            RotateRight(node->right);
        }
        return RotateLeft(node);
    }
    if (node->left->balance > 0)
    {
        RotateLeft(node->left);
    }
    return RotateRight(node);
}

// Exchanges the places (links and balances, not the nodes' contents) of `node` and its in-order
// successor, so that `node` is left with at most one child.
void AvlTree::SwapWithSuccessor(AvlNode* node)
{
    AvlNode* successor = LeftmostBelow(node->right);
    AvlNode* parent = node->parent;
    AvlNode* left = node->left;
    AvlNode* right = node->right;
    AvlNode* successorParent = successor->parent;
    AvlNode* successorRight = successor->right;

    successor->parent = parent;
    ReplaceChild(parent, node, successor);
    successor->left = left;
    left->parent = successor;
    if (successor == right)
    {
        successor->right = node;
        node->parent = successor;
    }
    else
    {
        // The successor was the leftmost node below `right`, so a left child.
        successor->right = right;
        right->parent = successor;
        successorParent->left = node;
        node->parent = successorParent;
    }
    node->left = nullptr;
    node->right = successorRight;
    if (successorRight != nullptr)
    {
        successorRight->parent = node;
    }
    std::swap(node->balance, successor->balance);
}

} // namespace vek
