#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vek
{

// A node of an intrusive AvlTree, embedded in the object it orders (a free range, a page, a
// region descriptor), so that the tree never allocates.
struct AvlNode
{
    AvlNode* parent; // the tree's header for the root
    AvlNode* left;
    AvlNode* right;
    std::uintptr_t value; // the key itself, or the owning object the tree reads its key from
    std::int8_t balance;  // height of the right subtree minus height of the left one
    std::uint8_t dir;     // side taken here by the last insertion search (0 left, 1 right)
};

// Intrusive AVL tree ordered by unsigned pointer-width keys, equal keys allowed. A new node is
// placed before the nodes with an equal key, so LowerBound finds the most recently inserted of
// them. It has no constructor: Init it in place (it may live inside the memory it describes),
// and never copy or move a tree that holds nodes, since the root points back at the header.
class AvlTree
{
public:
    using Key = std::uintptr_t;
    // Where a node's key is, for trees whose nodes hold their owning object rather than the key:
    // a 32-bit or pointer-width field at `offset` in that object. Read inline, since every step
    // of a search reads one.
    struct KeyField
    {
        std::uint16_t offset;
        std::uint8_t width; // 0: the node's value is the key itself

        template <class Field> static KeyField At(std::size_t offset)
        {
            static_assert(sizeof(Field) == sizeof(std::uint32_t) || sizeof(Field) == sizeof(Key),
                          "keys are 32-bit or pointer-width");
            return KeyField{static_cast<std::uint16_t>(offset), sizeof(Field)};
        }
    };

    AvlTree() = default;
    AvlTree(const AvlTree&) = delete;
    AvlTree& operator=(const AvlTree&) = delete;

    // Empties the tree. Without a key field, a node's value is its key.
    void Init(KeyField field = KeyField{0, 0});

    // Links `node` with the given value (the key, or the object holding the key field).
    void Insert(AvlNode* node, std::uintptr_t value);
    void Erase(AvlNode* node);
    // Gives a linked node a new value (for a key field: the caller has changed the field). The
    // order is as after Erase and Insert; the node stays where it is when that is its place.
    void Update(AvlNode* node, std::uintptr_t value);
    // `replacement` takes `old`'s place, links and balance; the caller keeps the order valid.
    void Replace(AvlNode* old, AvlNode* replacement);

    // First node whose key is >= `key` / > `key`, or null.
    AvlNode* LowerBound(Key key) const;
    AvlNode* UpperBound(Key key) const;
    // In-order neighbours, or null.
    AvlNode* NextNode(const AvlNode* node) const;
    AvlNode* PrevNode(const AvlNode* node) const;

    AvlNode* FirstNode() const { return leftmost; }
    AvlNode* LastNode() const { return rightmost; }
    AvlNode* Root() const { return header.left; }
    std::uint32_t Count() const { return count; }
    bool IsHeader(const AvlNode* node) const { return node == &header; }

    Key KeyOf(const AvlNode* node) const
    {
        if (keyField.width == 0)
        {
            return node->value;
        }
        const char* field = reinterpret_cast<const char*>(node->value) + keyField.offset;
        if (keyField.width == sizeof(std::uint32_t))
        {
            std::uint32_t key;
            std::memcpy(&key, field, sizeof key);
            return key;
        }
        Key key;
        std::memcpy(&key, field, sizeof key);
        return key;
    }

private:
    void ReplaceChild(AvlNode* parent, AvlNode* old, AvlNode* replacement);
    AvlNode* RotateLeft(AvlNode* node);
    AvlNode* RotateRight(AvlNode* node);
    AvlNode* Rebalance(AvlNode* node);
    void SwapWithSuccessor(AvlNode* node);

    KeyField keyField;
    AvlNode header; // its left is the root; its other fields are unused
    AvlNode* leftmost;
    AvlNode* rightmost;
    std::uint32_t count;
};

// The 32-bit layouts are fixed: the trees live inside page headers laid out byte for byte.
static_assert(sizeof(void*) != 4 || sizeof(AvlNode) == 20, "AvlNode is 20 bytes on 32-bit");
static_assert(sizeof(void*) != 4 || sizeof(AvlTree) == 36, "AvlTree is 36 bytes on 32-bit");

} // namespace vek
