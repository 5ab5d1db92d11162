/*
 * Connects a component to its object and to the current engine: enabling runs the engine's attach
 * or deactivate path, and delayed calls and coroutines go to the scheduler with this component as
 * their owner. Delays given in seconds from now become absolute game times here.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"

namespace pe {

namespace {
// Returned by reference when no object is attached, so it has to outlive the call.
const std::string kNoName;
}

const std::string& Component::name() const {
    return object_ ? object_->name() : kNoName;
}
const std::string& Component::tag() const {
    return object_ ? object_->tag() : kNoName;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Object::TouchHierarchy();
    if (!object_ || !registered_) return;
    // The false keeps coroutines running: disabling a component only runs OnDisable, while
    // deactivating its object stops them too. An unregistered component just keeps the flag, which
    // the engine reads on attaching.
    if (on)
        Engine::Get().ComponentAttached(this);
    else
        Engine::Get().ComponentBecameInactive(this, false);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    Engine& e = Engine::Get();
    // The -1 stands where InvokeRepeating passes its period, as this call does not repeat.
    e.scheduler().Invoke(this, std::move(name), e.time() + delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float first, float period, std::function<void()> fn) {
    Engine& e = Engine::Get();
    e.scheduler().Invoke(this, std::move(name), e.time() + first, period, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Get().scheduler().Cancel(this, name);
}
void Component::CancelInvoke() {
    Engine::Get().scheduler().CancelAll(this);
}
bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().scheduler().IsInvoking(this, name);
}

CoroutineHandle Component::StartCoroutine(Coroutine co) {
    // Like the editor's engines: a coroutine cannot start on an inactive object.
    if (!object_ || !object_->activeInHierarchy()) {
        Engine::Get().ReportError(this, "StartCoroutine",
                                  "coroutine couldn't be started because the object is inactive");
        return CoroutineHandle();
    }
    return CoroutineHandle(Engine::Get().scheduler().Start(this, std::move(co)));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    Engine::Get().scheduler().Stop(handle.id());
}
void Component::StopAllCoroutines() {
    Engine::Get().scheduler().StopAll(this);
}

}  // namespace pe
