// The animator: boolean parameters and triggers by hashed name, a small state
// graph whose states play procedural clips, cross-fades between states, and
// named events raised at moments of a clip.
//
// The graph (AnimatorController) is authored once per template and shared by
// its copies; parameters, the current state and its time belong to each
// animator. Each frame the animator:
//   1. unless it is cross-fading, takes the first transition (from the current
//      state, then from any state) whose conditions all hold and whose exit
//      time, if it has one, has passed; triggers it used are consumed
//   2. advances the state's time (and the fade), raising the events it passed
//   3. samples the clips into the pose of every SkinnedMeshRenderer on its
//      object and its children
//
// Events: handlers are registered by name on each animator, for example
//   animator->AddEventListener("KillAttackEnemy", [this] { KillAttackEnemy(); });
// They run in the engine's error guard. Handlers are not copied with the
// animator (a copy's handlers are registered by the copy's own components).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/component.h"

namespace pe {

class SkinnedMeshRenderer;

/// What a parameter holds: a bool, or a trigger consumed by the transition it fires.
enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    /// The parameter's name.
    std::string name;
    /// Animator::StringToHash of the name.
    int hash = 0;
    /// Bool or trigger.
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// Value when the graph starts (bools).
    bool defaultValue = false;
};

/// A condition on a parameter: a bool equal to `value`, or a trigger that is set.
struct AnimatorCondition {
    int hash = 0;
    bool value = true;
};

/// A transition between two states of a graph.
struct AnimatorTransition {
    int from = -1;  ///< State index, -1 for any state.
    /// Target state index.
    int to = 0;
    /// All must hold for the transition to fire.
    std::vector<AnimatorCondition> conditions;
    /// True: the transition waits for exitTime of the current state.
    bool hasExitTime = false;
    float exitTime = 1.0f;   ///< Normalised time (1 = the end of the clip) before which it cannot fire.
    float duration = 0.15f;  ///< Cross-fade seconds.
    bool canTransitionToSelf = false;  ///< For any-state transitions into the current state.
};

/// A state of a graph: the clip it plays and at what rate.
struct AnimatorState {
    std::string name;
    /// The clip the state plays (looping or not, as the clip says).
    ClipPtr clip;
    /// Playback rate.
    float speed = 1.0f;
};

/// A state graph shared by every animator that uses it.
class AnimatorController {
  public:
    /// Adds a parameter (a second one of the same name replaces the first).
    void AddBool(const std::string& name, bool defaultValue = false);
    /// Adds a trigger parameter.
    void AddTrigger(const std::string& name);
    /// Adds a state and returns its index; the first state added is the entry state.
    int AddState(const std::string& name, ClipPtr clip, float speed = 1.0f);
    /// Adds a transition; returns it for further settings.
    AnimatorTransition& AddTransition(int from, int to, std::vector<AnimatorCondition> conditions = {});
    /// Adds a transition from any state; returns it for further settings.
    AnimatorTransition& AddAnyStateTransition(int to, std::vector<AnimatorCondition> conditions = {});

    /// Index of the state of that name, or -1.
    int FindState(std::string_view name) const;
    /// The parameter of that hash, or nullptr.
    const AnimatorParameter* FindParameter(int hash) const;
    /// The states, by index.
    const std::vector<AnimatorState>& states() const { return states_; }
    /// The transitions, in the order they were added.
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// The parameters.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// The state a graph starts in.
    int entryState = 0;
    /// Index of the parameter of that hash, or -1.
    int ParameterIndex(int hash) const;
    /// For each condition of transition `t`, the index of its parameter (-1
    /// where there is none), worked out once after the graph last changed.
    const std::vector<int>& ConditionParameters(size_t t) const;
    /// Counts the changes made to the graph.
    uint64_t revision() const { return revision_; }

  private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    mutable std::vector<std::vector<int>> conditionParameters_;  // per transition
    mutable bool conditionParametersStale_ = true;
    uint64_t revision_ = 0;
};

/// A shared, unchanging state graph.
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// Bool true / false and trigger conditions by parameter name.
AnimatorCondition If(const std::string& name);
/// Condition: the bool parameter is false.
AnimatorCondition IfNot(const std::string& name);

/// The standard creature graph:
///   parameters "IsRun", "IsEnemyRun" (bools), "IsAttack", "IsHit" (triggers)
///   states "Idle" (entry), "Run", "Attack", "Hit"
///   Idle -> Run when "IsRun" or "IsEnemyRun"; Run -> Idle when neither
///   any state -> Attack on "IsAttack", any state -> Hit on "IsHit"
///   Attack / Hit -> Run or Idle at their end, by the run parameters
/// Cells pulse instead of swaying and swimming.
AnimatorControllerPtr BuildCreatureAnimator(const CreatureMotion& motion = {});

class Animator : public Behaviour<Animator> {
    PE_COMPONENT(Animator)
  public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller) { SetController(std::move(controller)); }
    /// A copy with the same graph, parameters and state (event handlers are not copied).
    Animator(const Animator& other);

    /// The engine's hash of a parameter name (stable across runs).
    static int StringToHash(std::string_view name);

    /// Uses this graph; parameters take their defaults and the entry state starts.
    void SetController(AnimatorControllerPtr controller);
    /// The graph in use (nullptr for none).
    const AnimatorControllerPtr& controller() const { return controller_; }

    /// Sets a bool parameter by name (an unknown name gives a warning line).
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    /// Sets a bool parameter by hash.
    void SetBool(int hash, bool value);
    /// A bool parameter by name (false when unknown).
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    /// A bool parameter by hash.
    bool GetBool(int hash) const;
    /// Sets a trigger by name until a transition consumes it.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    /// Sets a trigger by hash.
    void SetTrigger(int hash);
    /// Clears a trigger by name.
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    /// Clears a trigger by hash.
    void ResetTrigger(int hash);
    /// True while the trigger is set and not yet consumed by a transition.
    bool IsTriggerSet(int hash) const;
    /// True while the trigger of that name is set.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }

    /// Multiplies the playback rate.
    float speed = 1.0f;

    /// Current state's name ("" without a graph) and its time in seconds.
    const std::string& currentStateName() const;
    /// Current state's index (-1 without a graph).
    int currentState() const { return state_; }
    /// Seconds spent in the current state.
    float stateTime() const { return stateTime_; }
    /// True while cross-fading into another state.
    bool isInTransition() const { return next_ >= 0; }
    /// The state being faded into (-1 when none).
    int nextState() const { return next_; }

    /// Registers a handler for a named clip event.
    void AddEventListener(const std::string& eventName, std::function<void()> handler);
    /// Removes every handler of a named clip event.
    void RemoveEventListeners(const std::string& eventName);

    /// Advances by `seconds` (the engine calls it each frame with the frame time).
    void Step(float seconds);

    void Update() override;

    /// Samples the current state (and the fade) into `r`'s pose. Each step leaves
    /// its renderers' poses pending; a renderer samples when its pose is first
    /// read (to draw, skin or bake it), so nothing samples when nothing draws.
    void SamplePose(SkinnedMeshRenderer& r);

  private:
    int ParamIndex(int hash) const;
    /// The value of parameter `i`; a parameter the graph gained after this
    /// animator took it reads as its default until it is set.
    bool Value(int i) const;
    /// Sets parameter `i`, making room for parameters the graph gained since.
    void Store(int i, bool value);
    /// Transition `index` of the graph.
    bool ConditionsHold(size_t index) const;
    void ConsumeTriggers(size_t index);
    void StartTransition(size_t index);
    void AdvanceClip(int state, float& time, float dt, bool raiseEvents);
    void RaiseEvent(const std::string& name);
    void ApplyPose();
    /// The skinned renderers this animator drives (active, on its object and below).
    const std::vector<SkinnedMeshRenderer*>& Driven();

    AnimatorControllerPtr controller_;
    std::vector<bool> values_;  // per controller parameter
    int state_ = -1;
    float stateTime_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float fadeTime_ = 0, fadeDuration_ = 0;
    uint64_t valuesVersion_ = 0;  // counts changes of the parameter values
    // The last search for a transition found none: in this state, with these
    // values, on this graph, before the normalised time reached `until`.
    struct QuietSpell {
        int state = -1;
        uint64_t values = 0;
        const AnimatorController* graph = nullptr;
        uint64_t revision = 0;
        float until = 0;
    } noTransition_;
    std::map<std::string, std::vector<std::function<void()>>> listeners_;
    std::vector<SkinnedMeshRenderer*> driven_;
    uint64_t drivenEpoch_ = 0;  // the hierarchy epoch `driven_` was gathered in (0: never)
};

}  // namespace pe
