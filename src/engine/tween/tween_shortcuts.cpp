// The shortcuts: tweens of an object's scale, position and rotation and of a
// float through a getter and a setter, built on the tween system.
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace pe {

namespace {

// Runs when the shortcut is called, so a null target throws to the caller instead of failing later
// inside an advance. Returns the pointer so the check can sit inside an argument list.
Object* Need(Object* o, const char* what) {
    if (!o) throw MissingReferenceError(std::string(what) + ": the target object is missing");
    return o;
}

// The start functions passed in capture the object as a raw pointer, which does not keep it alive.
// The weak token stored here is what Advance and Complete test before they run them.
Tween Make(Object* o, float duration, std::function<std::function<void(float)>()> start) {
    TweenSpec def;
    def.duration = duration;
    def.alive = detail::WeakOf(o);
    def.target = o;
    def.targetObject = o;
    def.start = std::move(start);
    return Engine::Get().tweens().Create(std::move(def));
}

template <class Get, class Set>
Tween AxisTween(Object* o, float end, float duration, Get get, Set set) {
    // Two stages: this outer function runs once, when the tween starts, and fixes `from`; the
    // function it returns then runs for each applied step.
    return Make(o, duration, [o, end, get, set] {
        const float from = get(o);
        // From 10 to 258, an eased progress of 0.5 writes 134. Back and elastic curves can pass 1,
        // so 1.1 writes 282.8, beyond the end.
        return std::function<void(float)>([o, from, end, set](float e) { set(o, from + (end - from) * e); });
    });
}

}  // namespace

Tween DOScale(Object* target, const Vec3& end, float duration) {
    Object* o = Need(target, "DOScale");
    return Make(o, duration, [o, end] {
        const Vec3 from = o->localScale();
        return std::function<void(float)>(
            [o, from, end](float e) { o->SetLocalScale(from + (end - from) * e); });
    });
}

// Fills all three axes and leaves the null check to the vector overload.
Tween DOScale(Object* target, float end, float duration) {
    return DOScale(target, Vec3(end), duration);
}

Tween DOMove(Object* target, const Vec3& end, float duration) {
    Object* o = Need(target, "DOMove");
    return Make(o, duration, [o, end] {
        const Vec3 from = o->position();
        return std::function<void(float)>(
            [o, from, end](float e) { o->SetPosition(from + (end - from) * e); });
    });
}

Tween DOMoveX(Object* target, float end, float duration) {
    return AxisTween(
        Need(target, "DOMoveX"), end, duration, [](Object* o) { return o->position().x; },
        [](Object* o, float v) {
            // The position is read again at each step, so y and z keep whatever other code wrote
            // since the last one. Writing back a stored vector would undo those moves.
            Vec3 p = o->position();
            p.x = v;
            o->SetPosition(p);
        });
}

Tween DOMoveY(Object* target, float end, float duration) {
    return AxisTween(
        Need(target, "DOMoveY"), end, duration, [](Object* o) { return o->position().y; },
        [](Object* o, float v) {
            Vec3 p = o->position();
            p.y = v;
            o->SetPosition(p);
        });
}

Tween DOMoveZ(Object* target, float end, float duration) {
    return AxisTween(
        Need(target, "DOMoveZ"), end, duration, [](Object* o) { return o->position().z; },
        [](Object* o, float v) {
            Vec3 p = o->position();
            p.z = v;
            o->SetPosition(p);
        });
}

Tween DOLocalMoveY(Object* target, float end, float duration) {
    return AxisTween(
        Need(target, "DOLocalMoveY"), end, duration, [](Object* o) { return o->localPosition().y; },
        [](Object* o, float v) {
            Vec3 p = o->localPosition();
            p.y = v;
            o->SetLocalPosition(p);
        });
}

Tween DORotate(Object* target, const Vec3& end, float duration) {
    Object* o = Need(target, "DORotate");
    // The end rotation is fixed at the call, the start rotation when the tween starts. Since they
    // are orientations and not angles, an end of 360 degrees from rest does not turn, and 270
    // turns 90 the other way.
    const Quat to = QuatFromEuler(end);
    return Make(o, duration, [o, to] {
        const Quat from = o->rotation();
        // slerp takes the shorter arc.
        return std::function<void(float)>(
            [o, from, to](float e) { o->SetRotation(glm::slerp(from, to, e)); });
    });
}

Tween DOLocalRotate(Object* target, const Vec3& end, float duration) {
    Object* o = Need(target, "DOLocalRotate");
    const Quat to = QuatFromEuler(end);
    return Make(o, duration, [o, to] {
        const Quat from = o->localRotation();
        return std::function<void(float)>(
            [o, from, to](float e) { o->SetLocalRotation(glm::slerp(from, to, e)); });
    });
}

Tween TweenTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // No target and no lifetime token are set, so KillTweens cannot find this tween and no
    // target's death ends it. When the getter or setter captures something that can be destroyed,
    // SetOwner ties the tween to a component.
    TweenSpec def;
    def.duration = duration;
    def.start = [getter = std::move(getter), setter = std::move(setter), end] {
        // Without a getter the tween starts from 0.
        const float from = getter ? getter() : 0.0f;
        return std::function<void(float)>([setter, from, end](float e) {
            if (setter) setter(from + (end - from) * e);
        });
    };
    return Engine::Get().tweens().Create(std::move(def));
}

Tween DOFloat(const Ref<Component>& target, std::function<float()> getter, std::function<void(float)> setter,
              float end, float duration) {
    Component* c = target.Get();
    TweenSpec def;
    def.duration = duration;
    def.alive = target.Weak();
    // KillTarget compares addresses, so this tween is found through the component and not through
    // the object that carries it.
    def.target = c;
    def.targetComponent = c;
    def.start = [getter = std::move(getter), setter = std::move(setter), end] {
        const float from = getter ? getter() : 0.0f;
        return std::function<void(float)>([setter, from, end](float e) {
            if (setter) setter(from + (end - from) * e);
        });
    };
    return Engine::Get().tweens().Create(std::move(def));
}

// Without an engine there is nothing to kill, and the count is 0.
int KillTweens(const Object* target, bool complete) {
    return Engine::Exists() ? Engine::Get().tweens().KillTarget(target, complete) : 0;
}
int KillTweens(const Component* target, bool complete) {
    return Engine::Exists() ? Engine::Get().tweens().KillTarget(target, complete) : 0;
}

}  // namespace pe
