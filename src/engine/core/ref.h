// Weak handles to scene objects and components. A handle reads as missing once
// its target is destroyed; using a missing handle raises MissingReferenceError.
// Copying a handle while a template is being copied points it at the copy of its
// target when the target lies inside the copied tree (see Instantiate).
#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/errors.h"

namespace pe {

class Object;
class Component;

namespace detail {
/// Active while Instantiate copies a tree; maps originals to copies.
struct CloneContext {
    virtual ~CloneContext() = default;
    /// The copy of an original object, or nullptr when it is outside the tree.
    virtual Object* MapObject(const Object* original) = 0;
    /// True when the component's object is inside the copied tree.
    virtual bool OwnsComponent(const Component* original) = 0;
    /// Ask to have a handle at `slot` pointed at the copy of `original` once all
    /// components exist; `patch` does the typed assignment.
    virtual void DeferComponent(void* slot, const Component* original, void (*patch)(void*, Component*)) = 0;
};
extern thread_local CloneContext* g_cloneContext;
std::weak_ptr<const void> WeakOf(const Object* o);
std::weak_ptr<const void> WeakOf(const Component* c);

/// An object's or component's weak handle to itself, kept for the handles made
/// to it (making one from the owner anew costs locks). Not copied with its owner.
struct WeakSelf {
    WeakSelf() = default;
    WeakSelf(const WeakSelf&) {}
    WeakSelf& operator=(const WeakSelf&) { return *this; }
    std::weak_ptr<const void> weak;
};
}  // namespace detail

/// A weak handle. T is Object or a class derived from Component.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// From a live target (or nullptr).
    Ref(T* target) : p_(target) {
        if (target) w_ = detail::WeakOf(target);
    }
    Ref(const Ref& other) : w_(other.w_), p_(other.p_) { RemapIfCloning(other); }
    Ref& operator=(const Ref& other) {
        w_ = other.w_;
        p_ = other.p_;
        RemapIfCloning(other);
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;
    /// Up-casts between compatible handle types.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : w_(other.Weak()), p_(other.Raw()) {}

    /// True while the target exists.
    bool IsAlive() const noexcept { return p_ != nullptr && !w_.expired(); }
    explicit operator bool() const noexcept { return IsAlive(); }
    /// The target; raises MissingReferenceError when it is gone.
    T* Get() const {
        if (!IsAlive())
            throw MissingReferenceError(p_ ? "the object has been destroyed" : "the reference is not set");
        return p_;
    }
    /// The target, or nullptr when it is gone.
    T* TryGet() const noexcept { return IsAlive() ? p_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        w_.reset();
        p_ = nullptr;
    }
    bool operator==(const Ref& o) const noexcept { return TryGet() == o.TryGet(); }
    bool operator==(std::nullptr_t) const noexcept { return !IsAlive(); }

    const std::weak_ptr<const void>& Weak() const { return w_; }
    T* Raw() const { return p_; }

  private:
    void RemapIfCloning(const Ref& other) {
        if (!detail::g_cloneContext || !other.IsAlive()) return;
        if constexpr (std::is_same_v<T, Object>) {
            if (Object* copy = detail::g_cloneContext->MapObject(other.p_)) {
                p_ = copy;
                w_ = detail::WeakOf(copy);
            }
        } else {
            const Component* c = other.p_;
            if (detail::g_cloneContext->OwnsComponent(c)) {
                detail::g_cloneContext->DeferComponent(this, c, [](void* slot, Component* copy) {
                    auto* ref = static_cast<Ref*>(slot);
                    ref->p_ = static_cast<T*>(copy);
                    ref->w_ = detail::WeakOf(copy);
                });
            }
        }
    }

    std::weak_ptr<const void> w_;
    T* p_ = nullptr;
};

}  // namespace pe
