#pragma once
// A node's children: the vector the node API hands out, allocated only once a node gets
// its first child, so that a leaf (most nodes) carries one pointer instead of a vector.
// Reads like the vector; an empty list reads as a shared empty vector. It also keeps how
// many children come first with a negative z (drawn before their parent), so the frame
// walk need not read each child's z.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

/// A template only so that its bodies compile where the node type is complete.
template <class NodeType> class NodeChildList {
public:
    using Vector = std::vector<RefPtr<NodeType>>;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    const Vector& vector() const { return list_ ? list_->items : emptyVector(); }
    operator const Vector&() const { return vector(); }

    bool empty() const { return !list_ || list_->items.empty(); }
    size_t size() const { return list_ ? list_->items.size() : 0; }
    const RefPtr<NodeType>& operator[](size_t i) const { return list_->items[i]; }
    /// Children drawn before the parent (the list is kept sorted by z).
    size_t negativeCount() const { return list_ ? list_->negatives : 0; }
    void setNegativeCount(size_t count) {
        if (list_) list_->negatives = count;
    }
    iterator begin() { return mutableVector().begin(); }
    iterator end() { return mutableVector().end(); }
    const_iterator begin() const { return vector().begin(); }
    const_iterator end() const { return vector().end(); }
    typename Vector::const_reverse_iterator rbegin() const { return vector().rbegin(); }
    typename Vector::const_reverse_iterator rend() const { return vector().rend(); }

    /// `pos` comes from begin() .. end(); into an empty list there is only one place.
    iterator insert(const_iterator pos, RefPtr<NodeType> child) {
        if (!list_) {
            list_ = std::make_unique<Block>();
            list_->items.push_back(std::move(child));
            return list_->items.begin();
        }
        return list_->items.insert(pos, std::move(child));
    }
    iterator erase(const_iterator pos) { return list_->items.erase(pos); }

private:
    // Iterators of a list without a vector point into this one; nothing ever adds to it.
    static Vector& emptyVector() {
        static Vector none;
        return none;
    }
    Vector& mutableVector() { return list_ ? list_->items : emptyVector(); }
    struct Block {
        Vector items;
        size_t negatives = 0;
    };
    std::unique_ptr<Block> list_;
};

} // namespace eng
