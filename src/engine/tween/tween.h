// Tweens of scale, position, rotation and floats, eased by tweeny's easing
// functions. Advanced once a frame by the engine (step 8), on the main thread.
//
//   // pop a panel in, then do something
//   pe::DOScale(panel, 1.0f, 1.0f).OnComplete([this] { Opened(); });
//   // endless pulse, each loop running back the way the previous one came
//   pe::DOScale(button, Vec3(1.2f), 0.5f).SetLoops(-1, pe::LoopType::Yoyo);
//   pe::DOMoveX(info, 258, 0.5f);                  // one axis of the world position
//   pe::DOLocalMoveY(label, 120, 1.0f);            // local height
//   pe::DORotate(enemy, Vec3(0, -90, 0), 0.5f);    // world Euler target, the short way
//   pe::TweenTo([&] { return fov; }, [&](float v) { fov = v; }, 45.0f, 3.0f);
//   pe::DOFloat(image, getAlpha, setAlpha, 0.0f, 1.0f)   // bound to a component
//       .SetLoops(-1, pe::LoopType::Yoyo).SetEase(pe::Ease::Linear);
//   pe::KillTweens(panel);                          // every tween on that target
//
// Every call returns a `pe::Tween` handle; its setters chain and do nothing
// once the tween is gone (a handle of a finished or killed tween reads as dead,
// even when its slot is reused).
//
// Rules:
//   - Default easing is quadratic ease-out; one run, killed when it completes.
//   - Start values are read when the tween starts (its first advance after the
//     delay), so a value set right after creating the tween is tweened from.
//   - SetLoops(n, type): n runs in all (-1: endless). Yoyo runs every second
//     one backwards; the tween ends on the end value for odd n, on the start
//     value for even n.
//   - OnComplete runs once, after the final value is applied, inside the
//     engine's error guard (in the owner's name when SetOwner was given).
//   - A tween dies with its target (and its owner): once the object or
//     component is destroyed or being destroyed, the tween is removed on the
//     next advance without applying or calling back. Inactive targets keep
//     tweening.
//   - A duration of 0 completes on the next advance.
//   - SetUpdate(true) advances by unscaled (real) frame time, so it runs with
//     a time scale of 0.
//   - A tween created during an advance (say in a completion callback) first
//     advances on the next frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pe {

class Object;
class Component;

/// Easing curves (tweeny's set).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased progress of `t` in [0, 1] (may leave [0, 1] for elastic and back curves).
float Evaluate(Ease ease, float t);

/// How repetitions run.
enum class LoopType {
    Restart,  ///< Every run from the start value to the end value.
    Yoyo,     ///< Every second run backwards.
};

/// Handle of a tween. Cheap to copy; dead once the tween has finished or was killed.
class Tween {
  public:
    Tween() = default;

    /// True while the tween exists (running, paused, delayed, or completed and kept).
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    /// True while it exists, is not paused and has not completed.
    bool IsPlaying() const;
    /// True once it has completed (only observable with SetAutoKill(false)).
    bool IsComplete() const;

    /// Easing curve (default Ease::OutQuad).
    Tween& SetEase(Ease ease);
    /// Number of runs (-1: endless) and how they follow each other.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Called once when the last run ends (replaces an earlier one).
    Tween& OnComplete(std::function<void()> fn);
    /// Whether the tween is removed when it completes (default true).
    Tween& SetAutoKill(bool autoKill);
    /// Advance by unscaled frame time (true) or game frame time (false, default).
    Tween& SetUpdate(bool unscaledTime);
    /// Seconds to wait before starting.
    Tween& SetDelay(float seconds);
    /// The tween also dies with this component; its callbacks are guarded in its name.
    Tween& SetOwner(Component* owner);

    /// Removes the tween; with `complete` it first jumps to its final value and calls back.
    void Kill(bool complete = false);
    /// Jumps to the final value and calls back now (then removed unless auto-kill is off).
    void Complete();
    /// Holds the tween where it is.
    void Pause();
    /// Resumes a paused tween.
    void Play();
    /// Back to the start values and playing again (for kept tweens).
    void Restart();

    /// Slot of the tween in the system.
    uint32_t index() const { return index_; }
    /// The slot's generation when the tween was made (a stale handle's differs).
    uint32_t generation() const { return generation_; }
    bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }

  private:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live tween
};

/// Settings of a new tween (what the free functions below fill in).
struct TweenSpec {
    float duration = 0;                          ///< Seconds for one run.
    std::weak_ptr<const void> alive;             ///< Lifetime token of the target (empty: none).
    const void* target = nullptr;                ///< Identity for KillTweens.
    const Object* targetObject = nullptr;        ///< For the guard's context and being-destroyed checks.
    const Component* targetComponent = nullptr;  ///< Same, for component targets.
    /// Reads the start values and returns the function that applies eased progress.
    std::function<std::function<void(float)>()> start;
};

class TweenSystem {
  public:
    /// An empty tween system.
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Advances every tween by scaled `dt` (or unscaled for tweens that ask for it), seconds.
    void Advance(float dt, float unscaledDt);
    /// Creates a tween.
    Tween Create(TweenSpec def);
    /// Kills every tween whose target is `target`; returns how many.
    int KillTarget(const void* target, bool complete = false);
    /// Number of live tweens on `target`.
    int CountTarget(const void* target) const;
    /// Number of live tweens.
    size_t liveCount() const;

  private:
    friend class Tween;
    struct Slot;
    Slot* Find(const Tween& t);
    const Slot* Find(const Tween& t) const;
    bool TargetGone(const Slot& s) const;
    void Run(Slot& s, float dt);
    void ApplyAt(Slot& s, float time);
    void Finish(Slot& s);
    void Release(Slot& s);
    void Start(Slot& s);
    bool Apply(Slot& s, float eased);
    void CallBack(Slot& s, std::function<void()>& fn);
    void FlushReleased();

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_;  // killed while advancing: freed after it
    uint64_t serial_ = 0;
    int advancing_ = 0;
};

// --- tweens of scene objects ---------------------------------------------------
/// Local scale to `end`.
Tween DOScale(Object* target, const Vec3& end, float duration);
/// Uniform local scale to `end`.
Tween DOScale(Object* target, float end, float duration);
/// World position to `end`.
Tween DOMove(Object* target, const Vec3& end, float duration);
/// One axis of the world position; the other axes stay free.
Tween DOMoveX(Object* target, float end, float duration);
/// The world y position; x and z stay free.
Tween DOMoveY(Object* target, float end, float duration);
/// The world z position; x and y stay free.
Tween DOMoveZ(Object* target, float end, float duration);
/// Local y position.
Tween DOLocalMoveY(Object* target, float end, float duration);
/// World rotation to Euler degrees `end`, turning the shorter way.
Tween DORotate(Object* target, const Vec3& end, float duration);
/// Local rotation to Euler degrees `end`, turning the shorter way.
Tween DOLocalRotate(Object* target, const Vec3& end, float duration);

// --- tweens of values ------------------------------------------------------------
/// A float from `getter()` (read at the start) to `end`, written through `setter`. No target.
Tween TweenTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
/// Same, bound to a component: it dies with it and is killed by KillTweens(component).
Tween DOFloat(const Ref<Component>& target, std::function<float()> getter, std::function<void(float)> setter,
              float end, float duration);

/// Kills every tween on the object (or component); returns how many.
int KillTweens(const Object* target, bool complete = false);
/// Kills every tween bound to the component; returns how many.
int KillTweens(const Component* target, bool complete = false);

}  // namespace pe
