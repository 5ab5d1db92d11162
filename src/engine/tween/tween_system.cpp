// The tween system: slots with generations behind the Tween handles, the
// per-frame advance (delays, loops, yoyo, completion, auto-kill, deaths with
// the target), and the handle's setters and controls.
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace pe {

// State behind one handle. Live slots can be reached through handles; Dying ones are already dead
// to handles but keep their functions until FlushReleased; Free ones wait in free_ for reuse.
// Slots are held by pointer, so a Slot& stays valid when a callback creates a tween and slots_
// grows.
struct TweenSystem::Slot {
    enum class State { Free, Live, Dying };
    uint32_t index = 0;
    uint32_t generation = 1;
    State state = State::Free;
    TweenSpec def;
    // Tells a tween without a target from one whose target has died; the weak token is expired in
    // both cases.
    bool hasTarget = false;
    bool hasOwner = false;
    std::weak_ptr<const void> ownerAlive;
    const Component* owner = nullptr;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false, autoKill = true, paused = false, started = false, complete = false;
    // Elapsed time includes the delay; the tween's own clock is elapsed - delay.
    float delay = 0, elapsed = 0;
    uint64_t born = 0;
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// The generation check rejects stale handles: once slot 3 of generation 1 is released it moves to
// generation 2, and a handle (3, 1) no longer matches, even after reuse.
TweenSystem::Slot* TweenSystem::Find(const Tween& t) {
    if (t.index_ >= slots_.size()) return nullptr;
    Slot& s = *slots_[t.index_];
    return s.state == Slot::State::Live && s.generation == t.generation_ ? &s : nullptr;
}
const TweenSystem::Slot* TweenSystem::Find(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Find(t);
}

Tween TweenSystem::Create(TweenSpec def) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Slot>());
        slots_.back()->index = index;
    }
    Slot& s = *slots_[index];
    // Saved across the reset below. Starting again from 1 would let old handles match the new
    // tween.
    const uint32_t generation = s.generation;
    s = Slot();
    s.index = index;
    s.generation = generation;
    s.state = Slot::State::Live;
    // Must be worked out before `def` is moved into the slot.
    s.hasTarget = def.target != nullptr || !def.alive.expired();
    s.def = std::move(def);
    // Advance skips tweens carrying its own serial. Outside an advance, serial_ still holds the
    // previous number, so a tween born in a callback there runs on the next one.
    s.born = advancing_ ? serial_ : 0;
    return Tween(index, generation);
}

void TweenSystem::Release(Slot& s) {
    if (s.state != Slot::State::Live) return;
    s.state = Slot::State::Dying;
    // Handles go dead at once, even if the slot is freed later. On wrap-around 0 is skipped, since
    // default handles use it.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    // A function of this slot may be on the call stack; clearing it now would destroy its captures
    // while it runs.
    if (advancing_) {
        released_.push_back(s.index);
        return;
    }
    s.apply = nullptr;
    s.onComplete = nullptr;
    s.def = TweenSpec();
    s.state = Slot::State::Free;
    free_.push_back(s.index);
}

void TweenSystem::FlushReleased() {
    // Nested calls leave the list to the outermost one, which calls again once advancing_ is back
    // to 0.
    if (advancing_) return;
    auto list = std::move(released_);
    released_.clear();
    for (uint32_t i : list) {
        Slot& s = *slots_[i];
        if (s.state != Slot::State::Dying) continue;
        s.apply = nullptr;
        s.onComplete = nullptr;
        s.def = TweenSpec();
        s.state = Slot::State::Free;
        free_.push_back(i);
    }
}

bool TweenSystem::TargetGone(const Slot& s) const {
    if (s.hasTarget) {
        // The token is tested first, because the raw pointers below may be followed only while it
        // holds.
        if (s.def.alive.expired()) return true;
        if (s.def.targetObject && s.def.targetObject->IsBeingDestroyed()) return true;
        if (s.def.targetComponent && s.def.targetComponent->IsBeingDestroyed()) return true;
    }
    if (s.hasOwner && (s.ownerAlive.expired() || s.owner->IsBeingDestroyed())) return true;
    return false;
}

namespace {
// Runs game code of a tween in the engine's guard, named after its owner or target.
template <class F>
bool GuardTween(const Component* owner, const TweenSpec& def, const char* hook, F&& fn) {
    // With no engine there is no guard: the function runs directly and counts as successful.
    if (!Engine::Exists()) {
        fn();
        return true;
    }
    Engine& e = Engine::Get();
    if (owner) return e.Guard(owner, hook, fn);
    if (def.targetComponent) return e.Guard(def.targetComponent, hook, fn);
    std::string context = std::string("tween ") + hook;
    if (def.targetObject) context += " on \"" + def.targetObject->name() + "\"";
    return e.GuardContext(context, fn);
}
}  // namespace

void TweenSystem::Start(Slot& s) {
    // Set before the start function runs, so a Complete() called from inside it does not start the
    // tween twice.
    s.started = true;
    const Component* owner = s.hasOwner ? s.owner : nullptr;
    std::function<void(float)> apply;
    const bool ok = GuardTween(owner, s.def, "start", [&] {
        if (s.def.start) apply = s.def.start();
    });
    // A failed start releases the tween, so callers check the state before going on.
    if (!ok) {
        Release(s);
        return;
    }
    s.apply = std::move(apply);
}

bool TweenSystem::Apply(Slot& s, float eased) {
    // Having nothing to apply counts as success, so Finish still calls back.
    if (!s.apply) return true;
    const Component* owner = s.hasOwner ? s.owner : nullptr;
    // The setter may kill this tween: keep the function alive while it runs.
    ++advancing_;
    const bool ok = GuardTween(owner, s.def, "update", [&] { s.apply(eased); });
    --advancing_;
    if (!ok) Release(s);  // a failing setter would fail every frame
    return ok;
}

void TweenSystem::ApplyAt(Slot& s, float time) {
    const float d = s.def.duration;
    // With d = 2 and time = 2.5, one whole run has passed and t is 0.25; under Yoyo that odd run
    // is mirrored to 0.75 before easing. Needs d above 0, which Run ensures.
    const float runs = std::floor(time / d);
    float t = (time - runs * d) / d;
    if (s.loopType == LoopType::Yoyo && static_cast<int64_t>(runs) % 2 == 1) t = 1 - t;
    Apply(s, Evaluate(s.ease, t));
}

void TweenSystem::CallBack(Slot& s, std::function<void()>& fn) {
    if (!fn) return;
    const Component* owner = s.hasOwner ? s.owner : nullptr;
    ++advancing_;
    GuardTween(owner, s.def, "OnComplete", fn);
    --advancing_;
}

void TweenSystem::Finish(Slot& s) {
    const uint32_t generation = s.generation;
    // The final value: the end of the last run (its start for an even yoyo).
    const bool backwards = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    // If the final setter fails, the tween is released and OnComplete is not called.
    if (!Apply(s, backwards ? 0.0f : 1.0f)) return;
    s.complete = true;
    // Moved out so that it runs once, and so that a callback which sets a new OnComplete does not
    // replace the function being executed.
    std::function<void()> fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    CallBack(s, fn);
    // The callback may have killed or restarted it.
    if (s.state == Slot::State::Live && s.generation == generation && s.complete && s.autoKill) Release(s);
}

void TweenSystem::Run(Slot& s, float dt) {
    if (s.paused || s.complete) return;
    s.elapsed += dt;
    const float active = s.elapsed - s.delay;
    if (active < 0) return;
    if (!s.started) {
        Start(s);
        if (s.state != Slot::State::Live) return;
    }
    const float d = s.def.duration;
    // Three runs of 0.5 finish once 1.5 seconds are active; a zero duration finishes straight
    // away.
    if (s.loops > 0 && (d <= 0 || active >= d * static_cast<float>(s.loops))) {
        Finish(s);
        return;
    }
    if (d <= 0) {  // endless and instant: sits on the end value
        Apply(s, 1.0f);
        return;
    }
    if (s.loops < 0 && active >= 2 * d) {
        // Endless: drop whole there-and-back pairs so that the clock keeps its precision.
        const float pairs = std::floor(active / (2 * d));
        // Pairs keep the direction of a yoyo: with d = 0.5, active 1.75 becomes 0.75, still a
        // backward run. Dropping single runs would give 0.25, a forward one.
        s.elapsed -= pairs * 2 * d;
        ApplyAt(s, active - pairs * 2 * d);
        return;
    }
    ApplyAt(s, active);
}

void TweenSystem::Advance(float dt, float unscaledDt) {
    ++serial_;
    ++advancing_;
    // Slots added during the loop are not visited; the `born` test covers new tweens placed in
    // reused slots.
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = *slots_[i];
        if (s.state != Slot::State::Live || s.born == serial_) continue;
        if (TargetGone(s)) {
            Release(s);
            continue;
        }
        Run(s, s.unscaled ? unscaledDt : dt);
    }
    --advancing_;
    FlushReleased();
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    // Tweens without a target store null and would otherwise match.
    if (!target) return 0;
    int n = 0;
    ++advancing_;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.state != Slot::State::Live || s.def.target != target) continue;
        ++n;
        Tween(s.index, s.generation).Kill(complete);
    }
    --advancing_;
    FlushReleased();
    return n;
}

int TweenSystem::CountTarget(const void* target) const {
    int n = 0;
    for (auto& s : slots_)
        if (s->state == Slot::State::Live && s->def.target == target) ++n;
    return n;
}

size_t TweenSystem::liveCount() const {
    size_t n = 0;
    for (auto& s : slots_)
        if (s->state == Slot::State::Live) ++n;
    return n;
}

// --- handle -----------------------------------------------------------------------

namespace {
// Null without an engine, which makes handles read as dead.
TweenSystem* System() {
    return Engine::Exists() ? &Engine::Get().tweens() : nullptr;
}
}  // namespace

bool Tween::IsAlive() const {
    TweenSystem* sys = System();
    return sys && sys->Find(*this);
}
bool Tween::IsPlaying() const {
    TweenSystem* sys = System();
    const auto* s = sys ? sys->Find(*this) : nullptr;
    return s && !s->paused && !s->complete;
}
bool Tween::IsComplete() const {
    TweenSystem* sys = System();
    const auto* s = sys ? sys->Find(*this) : nullptr;
    return s && s->complete;
}

// Looks the slot up afresh in each method; the argument is the value returned for a dead handle,
// empty in void methods.
#define PE_TWEEN_SLOT_OR_RETURN(...)            \
    TweenSystem* sys = System();                \
    auto* s = sys ? sys->Find(*this) : nullptr; \
    if (!s) return __VA_ARGS__;

Tween& Tween::SetEase(Ease ease) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->ease = ease;
    return *this;
}
// Negative counts become -1 and 0 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loopType = type;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetOwner(Component* owner) {
    PE_TWEEN_SLOT_OR_RETURN(*this)
    s->hasOwner = owner != nullptr;
    s->owner = owner;
    s->ownerAlive = owner ? detail::WeakOf(owner) : std::weak_ptr<const void>();
    return *this;
}

void Tween::Complete() {
    PE_TWEEN_SLOT_OR_RETURN()
    if (s->complete) return;
    // Holds back freeing, so `s` keeps its contents through the callback.
    ++sys->advancing_;
    if (!sys->TargetGone(*s)) {
        // Still waiting in its delay, the tween has no apply function yet, so it starts here
        // first.
        if (!s->started) sys->Start(*s);
        if (s->state == TweenSystem::Slot::State::Live) sys->Finish(*s);
    } else {
        sys->Release(*s);
    }
    --sys->advancing_;
    sys->FlushReleased();
}

void Tween::Kill(bool complete) {
    // The slot is looked up again afterwards: auto-kill may have released it already, while a kept
    // or restarted tween is released below.
    if (complete) Complete();
    PE_TWEEN_SLOT_OR_RETURN()
    sys->Release(*s);
}

void Tween::Pause() {
    PE_TWEEN_SLOT_OR_RETURN()
    s->paused = true;
}
void Tween::Play() {
    PE_TWEEN_SLOT_OR_RETURN()
    s->paused = false;
}
// The delay runs again, but the start values read the first time are kept, as Start is not
// repeated.
void Tween::Restart() {
    PE_TWEEN_SLOT_OR_RETURN()
    s->elapsed = 0;
    s->complete = false;
    s->paused = false;
    if (s->started) sys->Apply(*s, 0.0f);
}

#undef PE_TWEEN_SLOT_OR_RETURN

}  // namespace pe
