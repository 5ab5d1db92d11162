// Contact hooks delivered to an object's components.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace pe::detail {

/// An object's components as they were at one moment, for handing each of
/// them a contact hook. The list is taken first, as plain pointers: a hook may
/// add components or destroy them, and a destroyed one is freed only at the
/// end of the frame or with its scene, so the pointers hold until a scene is
/// loaded; from then on nothing more is delivered.
class HookReceivers {
  public:
    explicit HookReceivers(const Object& o) : engine_(Engine::Get()), loads_(engine_.sceneLoads()) {
        const auto& list = o.components();
        Reserve(list.size());
        for (size_t i = 0; i < count_; ++i) list_[i] = list[i].get();
    }
    /// Of the given components only (those of one object, in its order).
    HookReceivers(Component* const* components, size_t count)
        : engine_(Engine::Get()), loads_(engine_.sceneLoads()) {
        Reserve(count);
        std::copy_n(components, count, list_);
    }
    HookReceivers(const HookReceivers&) = delete;
    HookReceivers& operator=(const HookReceivers&) = delete;

    /// Calls `call(component)`, inside the error guard, for every listed
    /// component that is active, enabled and not being destroyed, and whose
    /// class has `hook` of its own. False (having stopped) once a scene was
    /// loaded since the list was taken.
    template <class F>
    bool Deliver(Component::ContactHook hook, std::string_view name, F&& call) {
        for (size_t i = 0; i < count_; ++i) {
            if (!sceneStayed()) return false;
            Component* c = list_[i];
            if (c->LeavesOut(hook)) {
                deafMet_ = true;
                continue;
            }
            if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
            engine_.Guard(c, name, [&] { call(c); });
            if (!sceneStayed()) return false;
            if (c->LeavesOut(hook)) deafMet_ = true;
        }
        return true;
    }
    /// True when a component that leaves the hook out was met (or learnt it then).
    bool deafMet() const { return deafMet_; }
    /// False once a scene was loaded since the list was taken.
    bool sceneStayed() const { return engine_.sceneLoads() == loads_; }

  private:
    void Reserve(size_t count) {
        count_ = count;
        list_ = inPlace_;
        if (count_ > kInPlace) {
            spilled_.resize(count_);
            list_ = spilled_.data();
        }
    }

    static constexpr size_t kInPlace = 16;
    Engine& engine_;
    uint64_t loads_;
    size_t count_ = 0;
    bool deafMet_ = false;
    Component** list_ = nullptr;
    Component* inPlace_[kInPlace];
    std::vector<Component*> spilled_;
};

}  // namespace pe::detail
