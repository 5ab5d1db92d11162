/*
 * Runs small animation state machines: a shared graph of states, parameters and transitions, and
 * per-object players that walk it and pose skinned meshes. The graph is looked up by parameter
 * hash and counts its changes in a revision, so that players can reuse the result of a fruitless
 * transition search. Each step of a player picks a transition, advances the clip clocks and raises
 * clip events, then sets the flash on the renderers and marks their poses as pending. Bones are
 * sampled later, per renderer, from the clocks the last step left behind. A player needs its
 * controller set, with at least one state in it, before stepping has any effect.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace pe {

namespace {

// A function-local static is built on first use, so hashes may be computed during static
// initialization elsewhere.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

// A hash that never went through StringToHash has no recorded name and prints as its number, such
// as "#42".
std::string NameOfHash(int hash) {
    auto it = HashNames().find(hash);
    return it != HashNames().end() ? it->second : "#" + std::to_string(hash);
}

}  // namespace

// --- controller -------------------------------------------------------------------

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    // Adding a parameter can turn an unresolved condition into a resolved one, so the cached
    // indices must be rebuilt. The revision tells running Animators that their last search is out
    // of date.
    conditionParametersStale_ = true;
    ++revision_;
    const int h = Animator::StringToHash(name);
    // Redefining a name replaces the old entry, whatever its type, so a hash matches at most one
    // parameter.
    std::erase_if(parameters_, [&](const AnimatorParameter& p) { return p.hash == h; });
    parameters_.push_back({name, h, AnimatorParameterType::Bool, defaultValue});
}

void AnimatorController::AddTrigger(const std::string& name) {
    conditionParametersStale_ = true;
    ++revision_;
    const int h = Animator::StringToHash(name);
    std::erase_if(parameters_, [&](const AnimatorParameter& p) { return p.hash == h; });
    parameters_.push_back({name, h, AnimatorParameterType::Trigger, false});
}

// Returns the index that transitions use to refer to the state. The clip may be null: such a state
// counts as one second long for exit times. The condition cache stays valid because it does not
// depend on states.
int AnimatorController::AddState(const std::string& name, ClipPtr clip, float speed) {
    ++revision_;
    states_.push_back({name, std::move(clip), speed});
    return static_cast<int>(states_.size()) - 1;
}

// The returned reference points into a vector, so it is good only until the next transition is
// added. Set its fields before an Animator steps this graph: the revision counts the addition, not
// later edits of the fields.
AnimatorTransition& AnimatorController::AddTransition(int from, int to,
                                                      std::vector<AnimatorCondition> conditions) {
    conditionParametersStale_ = true;
    ++revision_;
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

// A negative source index is what Step takes to mean "from whichever state is current".
AnimatorTransition& AnimatorController::AddAnyStateTransition(int to,
                                                              std::vector<AnimatorCondition> conditions) {
    return AddTransition(-1, to, std::move(conditions));
}

// Returns the first match when several states share a name, and -1 when none does.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Gives, for transition t, the parameter index of each condition in the same order, with -1 for an
// unknown parameter. This spares a hash search per condition on every check.
const std::vector<int>& AnimatorController::ConditionParameters(size_t t) const {
    // Stale after a change, or when a transition's conditions were changed in place.
    if (conditionParametersStale_ || conditionParameters_.size() != transitions_.size() ||
        conditionParameters_[t].size() != transitions_[t].conditions.size()) {
        conditionParameters_.assign(transitions_.size(), {});
        for (size_t i = 0; i < transitions_.size(); ++i)
            for (const AnimatorCondition& c : transitions_[i].conditions)
                conditionParameters_[i].push_back(ParameterIndex(c.hash));
        conditionParametersStale_ = false;
    }
    return conditionParameters_[t];
}

const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
    for (auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

AnimatorCondition If(const std::string& name) {
    return {Animator::StringToHash(name), true};
}
AnimatorCondition IfNot(const std::string& name) {
    return {Animator::StringToHash(name), false};
}

// Conditions within one transition must all hold, so "run if either flag is set" takes two
// transitions, while "idle if neither is set" takes one with two conditions.
AnimatorControllerPtr BuildCreatureAnimator(const CreatureMotion& m) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("IsRun");
    c->AddBool("IsEnemyRun");
    c->AddTrigger("IsAttack");
    c->AddTrigger("IsHit");
    const int idle = c->AddState("Idle", m.cell ? MakePulseClip(m, 1.0f) : MakeIdleClip(m));
    const int run = c->AddState("Run", m.cell ? MakePulseClip(m, 2.0f) : MakeSwimClip(m));
    const int attack = c->AddState("Attack", MakeAttackClip(m));
    const int hit = c->AddState("Hit", MakeHitClip(m));
    // Attack is added before hit, and the search takes the first match: with both triggers set,
    // attack starts and IsHit stays set for a later step.
    c->AddAnyStateTransition(attack, {If("IsAttack")}).duration = 0.05f;
    c->AddAnyStateTransition(hit, {If("IsHit")}).duration = 0.05f;
    c->AddTransition(idle, run, {If("IsRun")}).duration = 0.25f;
    c->AddTransition(idle, run, {If("IsEnemyRun")}).duration = 0.25f;
    c->AddTransition(run, idle, {IfNot("IsRun"), IfNot("IsEnemyRun")}).duration = 0.3f;
    for (int from : {attack, hit}) {
        for (const char* runParam : {"IsRun", "IsEnemyRun"}) {
            auto& t = c->AddTransition(from, run, {If(runParam)});
            // Exit time 1.0 is one full clip length. The clip's clock already runs during the fade
            // in, so a 0.5 s attack may leave 0.5 s after its fade began.
            t.hasExitTime = true;
            t.exitTime = 1.0f;
            t.duration = 0.15f;
        }
        auto& t = c->AddTransition(from, idle, {IfNot("IsRun"), IfNot("IsEnemyRun")});
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        t.duration = 0.15f;
    }
    return c;
}

// --- animator ----------------------------------------------------------------------

Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other),
      speed(other.speed),
      controller_(other.controller_),
      values_(other.values_),
      state_(other.state_),
      stateTime_(other.stateTime_),
      next_(other.next_),
      nextTime_(other.nextTime_),
      fadeTime_(other.fadeTime_),
      fadeDuration_(other.fadeDuration_) {}

// The result is often negative once cast to int: "a" hashes to 0xE40C292C, which is -468965076.
// Only an index of -1 means "not found", never the sign of a hash.
int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended and flipping the upper
    // bits of the hash.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    const int hash = static_cast<int>(h);
    HashNames().try_emplace(hash, std::string(name));
    return hash;
}

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // Values go back to their defaults below without a new valuesVersion_, so the remembered
    // search has to be dropped here, even when the same controller is set again.
    noTransition_ = {};
    values_.clear();
    state_ = -1;
    next_ = -1;
    stateTime_ = nextTime_ = fadeTime_ = fadeDuration_ = 0;
    if (!controller_) return;
    for (auto& p : controller_->parameters())
        values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    // An entry index out of range is pulled in: 7 with three states becomes 2. With no states,
    // state_ stays -1 and Step does nothing, so add states before setting the controller.
    if (!controller_->states().empty())
        state_ = std::clamp(controller_->entryState, 0, static_cast<int>(controller_->states().size()) - 1);
}

int Animator::ParamIndex(int hash) const {
    return controller_ ? controller_->ParameterIndex(hash) : -1;
}

// The index must be valid for the controller. Parameters added after SetController have no slot
// yet and read as their default, or false for a trigger.
bool Animator::Value(int i) const {
    if (static_cast<size_t>(i) < values_.size()) return values_[i];
    const AnimatorParameter& p = controller_->parameters()[i];
    return p.type == AnimatorParameterType::Bool && p.defaultValue;
}

void Animator::Store(int i, bool value) {
    // Writing the same value leaves the version alone, so setting a flag every frame does not
    // force a new transition search.
    if (Value(i) == value) return;
    // Fills the missing slots with defaults first: with two values held, storing index 4 appends
    // 2, 3 and 4 before writing.
    for (size_t k = values_.size(); k <= static_cast<size_t>(i); ++k)
        values_.push_back(Value(static_cast<int>(k)));
    values_[i] = value;
    ++valuesVersion_;
}

void Animator::SetBool(int hash, bool value) {
    const int i = ParamIndex(hash);
    if (i < 0) {
        Log::Warning("Animator: parameter \"" + NameOfHash(hash) + "\" does not exist");
        return;
    }
    Store(i, value);
}

bool Animator::GetBool(int hash) const {
    const int i = ParamIndex(hash);
    return i >= 0 && Value(i);
}

// The type is not checked: on a Bool this sets a value that no transition clears.
void Animator::SetTrigger(int hash) {
    SetBool(hash, true);
}

void Animator::ResetTrigger(int hash) {
    const int i = ParamIndex(hash);
    if (i >= 0) Store(i, false);
}

bool Animator::IsTriggerSet(int hash) const {
    const int i = ParamIndex(hash);
    return i >= 0 && controller_->parameters()[i].type == AnimatorParameterType::Trigger && Value(i);
}

// During a fade this is still the state being left; the name changes when the fade ends.
const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    if (!controller_ || state_ < 0) return kNone;
    return controller_->states()[state_].name;
}

// Empty handlers are ignored. Copying an Animator does not copy its listeners, so a copy needs its
// own.
void Animator::AddEventListener(const std::string& eventName, std::function<void()> handler) {
    if (handler) listeners_[eventName].push_back(std::move(handler));
}

void Animator::RemoveEventListeners(const std::string& eventName) {
    listeners_.erase(eventName);
}

// An empty condition list holds at once, and an unknown parameter makes the transition impossible.
// For a trigger only "is set" is tested; the condition's own value is not consulted.
bool Animator::ConditionsHold(size_t index) const {
    const AnimatorTransition& t = controller_->transitions()[index];
    const std::vector<int>& params = controller_->ConditionParameters(index);
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const int i = params[k];
        if (i < 0) return false;
        if (controller_->parameters()[i].type == AnimatorParameterType::Trigger) {
            if (!Value(i)) return false;
        } else if (Value(i) != t.conditions[k].value) {
            return false;
        }
    }
    return true;
}

// Clears only the triggers named by the transition taken, so others remain set for later steps.
void Animator::ConsumeTriggers(size_t index) {
    for (const int i : controller_->ConditionParameters(index))
        if (i >= 0 && controller_->parameters()[i].type == AnimatorParameterType::Trigger) Store(i, false);
}

void Animator::StartTransition(size_t index) {
    ConsumeTriggers(index);
    const AnimatorTransition& t = controller_->transitions()[index];
    // Without a duration the switch is immediate, and the caller then advances the new state
    // within the same step.
    if (t.duration <= 0) {
        state_ = t.to;
        stateTime_ = 0;
        next_ = -1;
        return;
    }
    next_ = t.to;
    nextTime_ = 0;
    fadeTime_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::RaiseEvent(const std::string& name) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    // A copy: a handler may add or remove listeners.
    const auto handlers = it->second;
    for (auto& h : handlers) Engine::Get().Guard(this, "AnimationEvent " + name, h);
}

// The clock is never wrapped here, even for loops: exit times and the crossing count below need
// the total time. SampleState wraps it for sampling.
void Animator::AdvanceClip(int state, float& time, float dt, bool raiseEvents) {
    const AnimatorState& s = controller_->states()[state];
    const float before = time;
    time += dt * s.speed;
    if (!raiseEvents || !s.clip || s.clip->events.empty()) return;
    const float len = std::max(1e-4f, s.clip->length);
    for (auto& e : s.clip->events) {
        if (s.clip->loop) {
            // Every crossing of the event's moment in any cycle.
            const float k0 = std::floor((before - e.time) / len);
            const float k1 = std::floor((time - e.time) / len);
            int crossings = static_cast<int>(k1 - k0);
            // For an event at 0, the floor already counts the starting moment as passed, so it is
            // added by hand.
            if (before == 0 && e.time == 0) ++crossings;
            for (int k = 0; k < crossings; ++k) RaiseEvent(e.name);
        } else {
            if ((before < e.time && time >= e.time) || (before == 0 && e.time == 0 && time > 0))
                RaiseEvent(e.name);
        }
    }
}

void Animator::Step(float seconds) {
    if (!controller_ || state_ < 0) return;
    const float dt = std::max(0.0f, seconds * speed);
    // No search happens during a fade, so a fade cannot be interrupted; triggers set meanwhile
    // wait until it is over.
    if (next_ < 0) {
        const auto& transitions = controller_->transitions();
        const float len =
            controller_->states()[state_].clip ? controller_->states()[state_].clip->length : 1.0f;
        // Counts in clip lengths and goes past 1 for loops: 3 s into a 2 s clip is 1.5.
        const float normalized = stateTime_ / std::max(1e-4f, len);
        // Which transitions may fire depends only on the state, the parameters
        // and whether the state's time has passed an exit time: while none of
        // them changed since a search that found none, none fires.
        const bool unchanged = noTransition_.state == state_ && noTransition_.values == valuesVersion_ &&
                               noTransition_.graph == controller_.get() &&
                               noTransition_.revision == controller_->revision() &&
                               normalized < noTransition_.until;
        if (!unchanged) {
            float until = std::numeric_limits<float>::infinity();
            auto eligible = [&](size_t i) {
                const AnimatorTransition& t = transitions[i];
                if (t.to < 0 || t.to >= static_cast<int>(controller_->states().size())) return false;
                if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
                // Only transitions whose conditions hold now limit the quiet spell; the others
                // need a parameter change, which ends it anyway. Waiting at 0.4 for exit time 1.0
                // thus costs no search until 1.0.
                if (t.hasExitTime && normalized < t.exitTime) {
                    // Waits for its exit time: the first such moment ends the quiet spell.
                    if (t.exitTime < until && ConditionsHold(i)) until = t.exitTime;
                    return false;
                }
                return ConditionsHold(i);
            };
            constexpr size_t kNone = ~size_t(0);
            size_t chosen = kNone;
            // Transitions from any state go before the current state's own; within each group the
            // order of addition decides.
            for (size_t i = 0; i < transitions.size() && chosen == kNone; ++i)
                if (transitions[i].from < 0 && eligible(i)) chosen = i;
            for (size_t i = 0; i < transitions.size() && chosen == kNone; ++i)
                if (transitions[i].from == state_ && eligible(i)) chosen = i;
            if (chosen != kNone) {
                noTransition_ = {};
                StartTransition(chosen);
            } else {
                noTransition_ = {state_, valuesVersion_, controller_.get(), controller_->revision(), until};
            }
        }
    }
    AdvanceClip(state_, stateTime_, dt, true);
    if (next_ >= 0) {
        // Both clips run and raise their events while fading.
        AdvanceClip(next_, nextTime_, dt, true);
        fadeTime_ += dt;
        if (fadeTime_ >= fadeDuration_) {
            state_ = next_;
            // The new state keeps the time it gathered during the fade, so its clip goes on
            // without a jump.
            stateTime_ = nextTime_;
            next_ = -1;
        }
    }
    ApplyPose();
}

namespace {

// Loops wrap, so 2.3 s into a 1 s clip samples 0.3; other clips hold their last moment.
void SampleState(const AnimatorState& s, float time, const Skeleton& skel, Pose& pose, ClipExtras& extras) {
    pose.Reset(skel.bones.size());
    extras = {};
    if (!s.clip) return;
    float t = time;
    if (s.clip->loop)
        t = std::fmod(time, std::max(1e-4f, s.clip->length));
    else
        t = std::min(time, s.clip->length);
    s.clip->Sample(t, skel, pose, extras);
}

}  // namespace

// Searches the children again only when the hierarchy epoch has moved. The object must exist,
// which ApplyPose checks first.
const std::vector<SkinnedMeshRenderer*>& Animator::Driven() {
    const uint64_t epoch = Object::hierarchyEpoch();
    if (drivenEpoch_ != epoch) {
        driven_ = gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>();
        drivenEpoch_ = epoch;
    }
    return driven_;
}

void Animator::ApplyPose() {
    Object* o = gameObject();
    if (!o) return;
    // The flash is cheap and read as a plain value: it is set now; the poses
    // are sampled when first read.
    static const Skeleton kNoBones;
    thread_local Pose scratch;
    ClipExtras extras, otherExtras;
    auto flashes = [&](int state) {
        const ClipPtr& clip = controller_->states()[state].clip;
        return clip && clip->Flashes();
    };
    // An empty skeleton gets the flash without any bone work.
    if (flashes(state_)) SampleState(controller_->states()[state_], stateTime_, kNoBones, scratch, extras);
    // Blends when either side flashes, so a flash also fades out into a state without one: 1
    // towards 0 at weight 0.2 gives 0.8.
    if (next_ >= 0 && (flashes(state_) || flashes(next_))) {
        const float w = fadeDuration_ > 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        SampleState(controller_->states()[next_], nextTime_, kNoBones, scratch, otherExtras);
        extras.flash = extras.flash + (otherExtras.flash - extras.flash) * w;
    }
    for (SkinnedMeshRenderer* r : Driven()) {
        // The last Animator to step takes over the renderer. The Ref is made again only when it
        // names another Animator or is no longer alive.
        if (r->driver_.Raw() != this || !r->driver_.IsAlive()) r->driver_ = Ref<Animator>(this);
        r->posePending_ = true;
        r->flash = extras.flash;
    }
}

// Works from the clocks as they stand, so the result matches the latest Step. The weight must be
// computed as in ApplyPose, or the flash and the pose would drift apart in a fade.
void Animator::SamplePose(SkinnedMeshRenderer& r) {
    if (!controller_ || state_ < 0) return;
    static const Skeleton kNoBones;
    thread_local Pose other;
    const Skeleton& skel = r.skeleton ? *r.skeleton : kNoBones;
    Pose& pose = r.pose_;
    ClipExtras extras, otherExtras;
    SampleState(controller_->states()[state_], stateTime_, skel, pose, extras);
    if (next_ >= 0) {
        const float w = fadeDuration_ > 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        SampleState(controller_->states()[next_], nextTime_, skel, other, otherExtras);
        // Both poses were reset to the same skeleton, so one index serves both.
        for (size_t i = 0; i < pose.rotations.size(); ++i) {
            pose.rotations[i] = glm::slerp(pose.rotations[i], other.rotations[i], w);
            pose.offsets[i] = glm::mix(pose.offsets[i], other.offsets[i], w);
        }
        pose.rootOffset = glm::mix(pose.rootOffset, other.rootOffset, w);
        pose.rootScale = glm::mix(pose.rootScale, other.rootScale, w);
    }
}

void Animator::Update() {
    Step(Time::deltaTime());
}

}  // namespace pe
