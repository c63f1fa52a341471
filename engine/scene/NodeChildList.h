#pragma once
// A node's children: the vector the node API hands out, allocated only once a node gets
// its first child, so that a leaf (most nodes) carries one pointer instead of a vector.
// Reads like the vector; an empty list reads as a shared empty vector.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

/// A template only so that its bodies compile where the node type is complete.
template <class NodeType>
class NodeChildList {
public:
    using Vector = std::vector<RefPtr<NodeType>>;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    const Vector& vector() const { return list_ ? *list_ : emptyVector(); }
    operator const Vector&() const { return vector(); }

    bool empty() const { return !list_ || list_->empty(); }
    size_t size() const { return list_ ? list_->size() : 0; }
    const RefPtr<NodeType>& operator[](size_t i) const { return (*list_)[i]; }
    iterator begin() { return mutableVector().begin(); }
    iterator end() { return mutableVector().end(); }
    const_iterator begin() const { return vector().begin(); }
    const_iterator end() const { return vector().end(); }
    typename Vector::const_reverse_iterator rbegin() const { return vector().rbegin(); }
    typename Vector::const_reverse_iterator rend() const { return vector().rend(); }

    /// `pos` comes from begin() .. end(); into an empty list there is only one place.
    iterator insert(const_iterator pos, RefPtr<NodeType> child) {
        if (!list_) {
            list_ = std::make_unique<Vector>();
            list_->push_back(std::move(child));
            return list_->begin();
        }
        return list_->insert(pos, std::move(child));
    }
    iterator erase(const_iterator pos) { return list_->erase(pos); }

private:
    // Iterators of a list without a vector point into this one; nothing ever adds to it.
    static Vector& emptyVector() {
        static Vector none;
        return none;
    }
    Vector& mutableVector() { return list_ ? *list_ : emptyVector(); }
    std::unique_ptr<Vector> list_;
};

} // namespace eng
