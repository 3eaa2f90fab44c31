/*
 * Checks an intrusive AVL tree by its structure and by comparison with a standard multimap.
 * CheckSubtree walks the links recursively and collects the nodes, and CheckTree compares that
 * sequence with the expected one and with the tree's own walks. RunModel applies the same random
 * operation to tree and multimap, then checks both after each step. Nodes live in the tests' own
 * arrays or variables, and a tree only links them, so a slot may be reused only after its node has
 * left the tree.
 */
#include "common/src/base/memory/AvlTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace
{

using vek::AvlNode;
using vek::AvlTree;

// An object ordered by a key it holds, for trees that read keys from a field of their objects.
struct Owner
{
    AvlNode node;
    AvlTree::Key key;
};

// Checks the subtree below `node`: parent links, AVL balance factors and key order. Returns
// its height and appends its nodes in order.
int CheckSubtree(const AvlTree& tree, const AvlNode* node, std::vector<const AvlNode*>& order)
{
    if (node == nullptr)
    {
        return 0;
    }
    if (node->left != nullptr)
    {
        // EXPECT is used because this function returns a height, and the ASSERT macros only work
        // in functions returning void.
        EXPECT_EQ(node, node->left->parent);
    }
    if (node->right != nullptr)
    {
        EXPECT_EQ(node, node->right->parent);
    }
    const int left = CheckSubtree(tree, node->left, order);
    order.push_back(node);
    const int right = CheckSubtree(tree, node->right, order);
    // The balance is right height minus left height: a node with a single leaf on its right has 1
    // - 0 = 1.
    EXPECT_EQ(right - left, node->balance);
    EXPECT_LE(std::abs(right - left), 1);
    return std::max(left, right) + 1;
}

// Checks the whole tree against the expected in-order node sequence.
void CheckTree(const AvlTree& tree, const std::vector<const AvlNode*>& expected)
{
    std::vector<const AvlNode*> order;
    if (tree.Root() != nullptr)
    {
        // The root's parent is the tree's header and not null, so upward walks end there.
        EXPECT_TRUE(tree.IsHeader(tree.Root()->parent));
    }
    CheckSubtree(tree, tree.Root(), order);
    // A mismatch ends the check here, before the order is used any further.
    ASSERT_EQ(expected, order);
    for (size_t i = 1; i < order.size(); ++i)
    {
        // Neighbours may have equal keys, so the order is not strict.
        ASSERT_LE(tree.KeyOf(order[i - 1]), tree.KeyOf(order[i]));
    }
    EXPECT_EQ(expected.size(), tree.Count());
    EXPECT_EQ(expected.empty() ? nullptr : expected.front(), tree.FirstNode());
    EXPECT_EQ(expected.empty() ? nullptr : expected.back(), tree.LastNode());

    // The neighbour walks agree with the in-order sequence both ways.
    std::vector<const AvlNode*> forward;
    for (const AvlNode* at = tree.FirstNode(); at != nullptr; at = tree.NextNode(at))
    {
        forward.push_back(at);
    }
    EXPECT_EQ(expected, forward);
    std::vector<const AvlNode*> backward;
    for (const AvlNode* at = tree.LastNode(); at != nullptr; at = tree.PrevNode(at))
    {
        backward.push_back(at);
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(expected, backward);
}

TEST(AvlTree, EqualKeysPutTheLatestFirst)
{
    AvlNode nodes[3];
    AvlTree tree;
    tree.Init();
    for (AvlNode& node : nodes)
    {
        tree.Insert(&node, 5);
    }
    EXPECT_EQ(&nodes[2], tree.LowerBound(5));
    // UpperBound looks for a key strictly above 5, and all three nodes hold 5.
    EXPECT_EQ(nullptr, tree.UpperBound(5));
    CheckTree(tree, {&nodes[2], &nodes[1], &nodes[0]});
}

TEST(AvlTree, EmptyTreeHasNothing)
{
    AvlTree tree;
    tree.Init();
    EXPECT_EQ(nullptr, tree.Root());
    EXPECT_EQ(nullptr, tree.FirstNode());
    EXPECT_EQ(nullptr, tree.LastNode());
    EXPECT_EQ(0u, tree.Count());
    EXPECT_EQ(nullptr, tree.LowerBound(0));

    AvlNode node;
    tree.Insert(&node, 7);
    tree.Erase(&node);
    CheckTree(tree, {});
}

// Thousands of random inserts, erases and replacements with many equal keys, checked after
// every step against a multimap in which a new key is placed before its equals.
void RunModel(bool ownerKeys, unsigned seed)
{
    const size_t Capacity = 600;
    std::vector<Owner> owners(Capacity);
    std::vector<size_t> freeSlots;
    for (size_t i = 0; i < Capacity; ++i)
    {
        // Pushed from the highest down, so that taking from the back hands out slot 0 first.
        freeSlots.push_back(Capacity - 1 - i);
    }
    AvlTree tree;
    // With owner keys, a node's value is the address of its Owner and the tree reads the key at
    // this offset from it. Otherwise the value is the key itself.
    tree.Init(ownerKeys ? AvlTree::KeyField::At<AvlTree::Key>(offsetof(Owner, key))
                        : AvlTree::KeyField{0, 0});
    std::multimap<AvlTree::Key, size_t> model;
    std::mt19937 random(seed);

    auto insert = [&](size_t slot, AvlTree::Key key)
    {
        // The key has to be in the owner before Insert, which in owner mode receives only the
        // address.
        owners[slot].key = key;
        tree.Insert(&owners[slot].node,
                    ownerKeys ? reinterpret_cast<std::uintptr_t>(&owners[slot]) : key);
        // The hint is the first entry not below the key, so the new entry goes in front of its
        // equals, as in the tree.
        model.insert(model.lower_bound(key), {key, slot});
    };
    auto pickLive = [&]()
    {
        // Needs a non-empty model, since the size is the divisor. The branches below ensure it: an
        // empty model always leads to an insert, because all slots are then free.
        auto at = model.begin();
        std::advance(at, random() % model.size());
        return at;
    };

    for (int step = 0; step < 5000; ++step)
    {
        const unsigned action = random() % 10;
        // Only 40 keys for up to 600 nodes, so runs of equal keys are common.
        const AvlTree::Key key = random() % 40;
        // Of ten actions, 0 to 4 insert, 5 to 8 erase, and 9 updates on even steps and replaces on
        // odd ones. An empty model forces an insert, and having no free slot forces an erase.
        if (!freeSlots.empty() && (action < 5 || model.empty()))
        {
            const size_t slot = freeSlots.back();
            freeSlots.pop_back();
            insert(slot, key);
        }
        else if (action < 9 || freeSlots.empty())
        {
            auto victim = pickLive();
            tree.Erase(&owners[victim->second].node);
            freeSlots.push_back(victim->second);
            model.erase(victim);
        }
        else if (action == 9 && step % 2 == 0)
        {
            // A live node gets a new key: placed as if erased and inserted again.
            auto moved = pickLive();
            const size_t slot = moved->second;
            model.erase(moved);
            // In owner mode the address passed to Update stays the same, and only the key stored
            // behind it changes.
            owners[slot].key = key;
            tree.Update(&owners[slot].node,
                        ownerKeys ? reinterpret_cast<std::uintptr_t>(&owners[slot]) : key);
            model.insert(model.lower_bound(key), {key, slot});
        }
        else
        {
            // A free node with the same key takes a live node's place.
            auto old = pickLive();
            const size_t slot = freeSlots.back();
            freeSlots.pop_back();
            owners[slot].key = old->first;
            // Replace is given no key, so the incoming node's value must be set first, and its key
            // must equal the old one to keep the order valid.
            owners[slot].node.value =
                ownerKeys ? reinterpret_cast<std::uintptr_t>(&owners[slot]) : old->first;
            tree.Replace(&owners[old->second].node, &owners[slot].node);
            freeSlots.push_back(old->second);
            // The model entry keeps its position among equal keys and only names another slot, so
            // the new node is expected exactly where the old one stood.
            old->second = slot;
        }

        std::vector<const AvlNode*> expected;
        for (const auto& entry : model)
        {
            expected.push_back(&owners[entry.second].node);
        }
        CheckTree(tree, expected);
        // The step's random key is looked up even when the action did not use it, so bounds for
        // absent keys are tested too.
        auto lower = model.lower_bound(key);
        auto upper = model.upper_bound(key);
        EXPECT_EQ(lower == model.end() ? nullptr : &owners[lower->second].node,
                  tree.LowerBound(key));
        EXPECT_EQ(upper == model.end() ? nullptr : &owners[upper->second].node,
                  tree.UpperBound(key));
        // A failed ASSERT in CheckTree leaves only that function, so the loop has to stop itself
        // at the first step that went wrong.
        if (testing::Test::HasFailure())
        {
            FAIL() << "diverged at step " << step;
        }
    }
}

TEST(AvlTree, MatchesAMultimapWithKeysAsValues)
{
    RunModel(false, 1);
    RunModel(false, 2);
}

TEST(AvlTree, MatchesAMultimapWithKeysReadFromOwners)
{
    RunModel(true, 3);
}

} // namespace
