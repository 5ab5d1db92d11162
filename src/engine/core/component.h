// Components: the game's behaviour, attached to scene objects. The engine calls
// the hooks below; each call runs inside the error guard (see Engine::Guard).
//
// Hook order for one component:
//   Awake (created; when its object is first active in the hierarchy)
//   OnEnable (each time it becomes active and enabled)
//   Start (before its first FixedUpdate/Update frame, once)
//   FixedUpdate (each physics tick), contacts (after each physics step),
//   Update (each frame), OnGUI (each GUI pass)
//   OnDisable (each time it stops being active and enabled)
//   OnDestroy (at the end of the frame it was destroyed in, if it was awoken)
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pe {

class Object;
class Collider;
struct ControllerColliderHit;
class Coroutine;
class CoroutineHandle;

/// A solid contact, as seen from one side.
struct Collision {
    Ref<Object> other;       ///< The other object.
    Ref<Collider> collider;  ///< The other side's collider.
    Vec3 point{0};           ///< World point of contact (on the plane).
    Vec3 normal{0};          ///< From the other object towards this one.
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The frame hooks' defaults tell the engine that the class leaves them out,
    // so that it stops calling them (an override never calls these).
    virtual void Update() { hooksLeftOut_ |= kUpdateHook; }
    virtual void FixedUpdate() { hooksLeftOut_ |= kFixedUpdateHook; }
    // So do the contact hooks' defaults: a crowd's contacts are then delivered
    // only to the components that hear them.
    virtual void OnCollisionEnter(const Collision&) { hooksLeftOut_ |= kCollisionHook; }
    virtual void OnTriggerEnter(Collider*) { hooksLeftOut_ |= kTriggerHook; }
    /// A character mover on this object ran into a solid collider during its Move.
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {
        hooksLeftOut_ |= kControllerHitHook;
    }
    virtual void OnGUI() { hooksLeftOut_ |= kGuiHook; }
    virtual void OnDestroy() {}
    /// A report from the host addressed to this object; return true when handled.
    virtual bool ReceiveReport(std::string_view /*method*/, const std::optional<std::string>& /*argument*/) {
        return false;
    }

    /// A copy of this component with the same field values (for Instantiate).
    virtual std::shared_ptr<Component> CloneComponent() const = 0;
    /// The class name used in error lines.
    virtual std::string_view TypeName() const = 0;

    /// The object this component is attached to.
    Object* gameObject() const { return object_; }
    /// Shorthands for the object's name and tag.
    const std::string& name() const;
    /// The object's tag.
    const std::string& tag() const;

    /// Whether the component itself is enabled (it runs only when also active in the hierarchy).
    bool enabled() const { return enabled_; }
    /// Enables or disables the component (its activated or deactivated hook runs when that changes whether it
    /// runs).
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// True once Destroy was called on it or its object.
    bool IsBeingDestroyed() const { return destroyRequested_; }
    /// The contact hooks, for those who deliver them.
    enum class ContactHook : uint8_t { Collision = 8, Trigger = 16, ControllerHit = 32 };
    /// True once the class was found to leave `hook` to its default (which does nothing).
    bool LeavesOut(ContactHook hook) const { return hooksLeftOut_ & static_cast<uint8_t>(hook); }
    /// Rank among the live components by registration with the engine (0 before).
    uint64_t liveOrder() const { return liveOrder_; }

    // Component lookup on the same object.
    template <class T>
    /// The first component of type T on the same object, or nullptr.
    T* GetComponent() const;

    // Scheduling: named delayed and repeating calls that end with the component.
    /// Calls `fn` after `delay` game seconds, under `name`.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `first` seconds, then every `period` seconds.
    void InvokeRepeating(std::string name, float first, float period, std::function<void()> fn);
    /// Cancels every pending call under `name`.
    void CancelInvoke(const std::string& name);
    /// Cancels all pending calls of this component.
    void CancelInvoke();
    /// True while a call under `name` is pending.
    bool IsInvoking(const std::string& name) const;

    /// Starts a coroutine owned by this component; it ends when the object is
    /// deactivated or destroyed, or when stopped.
    CoroutineHandle StartCoroutine(Coroutine co);
    /// Stops one coroutine started by this component.
    void StopCoroutine(const CoroutineHandle& handle);
    /// Stops every coroutine started by this component.
    void StopAllCoroutines();

  private:
    friend class Object;
    friend class Engine;
    friend struct CloneRun;
    // Frame hooks, as bits of hooksLeftOut_.
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kGuiHook = 4;
    static constexpr uint8_t kCollisionHook = static_cast<uint8_t>(ContactHook::Collision),
                             kTriggerHook = static_cast<uint8_t>(ContactHook::Trigger),
                             kControllerHitHook = static_cast<uint8_t>(ContactHook::ControllerHit);
    friend std::weak_ptr<const void> detail::WeakOf(const Component*);
    Object* object_ = nullptr;
    mutable detail::WeakSelf weakSelf_;
    uint8_t hooksLeftOut_ = 0;  // hooks the class leaves to the default (learnt on the first call)
    uint8_t hooksListed_ = 0;   // frame hooks whose engine list holds it
    uint64_t liveOrder_ = 0;    // when it was registered with the engine (0: not yet)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool registered_ = false;  // in the engine's live list
};

namespace detail {

/// `dynamic_cast<T*>(c)` answered from a cache: for every concrete component
/// class met, whether it is a T and where its T part lies (a complete object's
/// layout is fixed, so the offset is too).
template <class T>
/// The component as a T, or nullptr when it is not one.
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        struct Entry {
            const std::type_info* type;
            std::ptrdiff_t offset;  // kNotT when the class is no T
        };
        constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
        static thread_local std::vector<Entry> cache;
        const std::type_info* type = &typeid(*c);
        for (const Entry& e : cache)
            if (e.type == type)
                return e.offset == kNotT ? nullptr
                                         : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        T* t = dynamic_cast<T*>(c);
        cache.push_back({type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT});
        return t;
    }
}

}  // namespace detail

/// Base for concrete components: gives copying and the type name.
/// `class Foo : public pe::Behaviour<Foo> { ... PE_COMPONENT(Foo) };`
template <class Derived>
class Behaviour : public Component {
  public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace pe

/// Declares a component's type name (used in the error guard's lines).
#define PE_COMPONENT(Type)                       \
  public:                                        \
    std::string_view TypeName() const override { \
        return #Type;                            \
    }
