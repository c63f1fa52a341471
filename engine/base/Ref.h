#pragma once
// Intrusive reference counting. An object starts with count 0 and is deleted when the
// last RefPtr lets go. Parents hold children, running actions hold their targets, and a
// callback that must keep something alive captures a RefPtr to it.
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) delete this;
    }
    int referenceCount() const noexcept { return refCount_; }

protected:
    virtual ~Ref() = default;

private:
    mutable int refCount_ = 0;
};

template <class T> class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    RefPtr(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) noexcept : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) noexcept : RefPtr(static_cast<T*>(o.get())) {}
    template <class U> RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    operator T*() const noexcept { return p_; }

    /// Gives up ownership without releasing (used by converting moves).
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

/// Allocates a T and hands back the owning pointer.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

/// The usual two-phase create: allocate, run init(args...), null when init fails.
template <class T, class... Args> RefPtr<T> createWithInit(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) return nullptr;
    return obj;
}

/// Put in a class whose constructor is not public so makeRef / createWithInit may call it.
#define ENG_ALLOW_CREATE                                                                                     \
    template <class T_, class... A_> friend ::eng::RefPtr<T_> eng::makeRef(A_&&...);                         \
    template <class T_, class... A_> friend ::eng::RefPtr<T_> eng::createWithInit(A_&&...);

} // namespace eng
