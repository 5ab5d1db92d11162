// Until the physics module is merged: the few physics types the player
// components use, with the same names and members, so the components and their
// tests build now. Removed once engine/physics provides them.
#pragma once
#if __has_include("engine/physics/rigidbody.h")
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#else
#include "engine/core/component.h"

namespace pe {

struct Bounds {
    Vec3 center{0};
    Vec3 extent{0};
    Vec3 size() const { return extent; }
};

class Rigidbody : public Behaviour<Rigidbody> {
    PE_COMPONENT(Rigidbody)
public:
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = Vec3(v.x, 0, v.z); }

private:
    Vec3 velocity_{0};
};

class Collider : public Component {
public:
    bool isTrigger = false;
};

class BoxCollider : public Collider {
    PE_COMPONENT(BoxCollider)
public:
    Vec3 size{1};
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<BoxCollider>(*this); }
    Bounds bounds() const;
};

}  // namespace pe
#endif
