// Named delayed and repeating calls, and the coroutine scheduler. Both belong
// to components and end with them.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"

namespace pe {

class Component;

class Scheduler {
  public:
    /// An empty scheduler.
    Scheduler();
    ~Scheduler();

    // Delayed and repeating calls (game time).
    /// Calls `fn` at game time `due` (seconds), then every `period` seconds when above 0, in the owner's
    /// name.
    void Invoke(Component* owner, std::string name, double due, double period, std::function<void()> fn);
    /// Cancels the owner's calls of that name.
    void Cancel(const Component* owner, const std::string& name);
    /// Cancels every call of the owner.
    void CancelAll(const Component* owner);
    /// True while the owner has a call of that name pending.
    bool IsInvoking(const Component* owner, const std::string& name) const;
    /// Runs every call due at `now` (game seconds), earliest first.
    void RunDueCalls(double now);

    // Coroutines.
    /// Takes over the coroutine and runs it to its first wait.
    uint64_t Start(Component* owner, Coroutine co);
    /// Stops a coroutine by id (nothing when it has ended).
    void Stop(uint64_t id);
    /// Stops every coroutine of the owner.
    void StopAll(const Component* owner);
    /// True while the coroutine has not ended.
    bool IsRunning(uint64_t id) const;
    /// Resumes coroutines whose waits are over (frame, seconds, async).
    void ResumeDue(double gameNow, double realNow);
    /// Resumes coroutines waiting for the physics step.
    void ResumePhysicsWaiters();
    /// Drops everything owned by the component (it is being destroyed).
    void Forget(const Component* owner);
    /// Number of coroutines running.
    size_t coroutineCount() const;

  private:
    struct Call {
        Component* owner;
        std::weak_ptr<const void> alive;
        std::string name;
        double due;
        double period;  // < 0: once
        uint64_t order;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Routine {
        uint64_t id;
        Component* owner;
        std::weak_ptr<const void> alive;
        Coroutine::Handle handle;
        bool stopped = false;
        int64_t frameStarted;
    };
    void Resume(Routine& r);
    template <class Pred>
    void ResumeWhere(Pred&& ready);
    void Sweep();

    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Routine>> routines_;
    uint64_t nextOrder_ = 1;
    uint64_t nextId_ = 1;
    bool anyStopped_ = false;      // a coroutine stopped since the last sweep
    bool physicsWaiters_ = false;  // a coroutine came to wait for a physics step since the last pass
    int depth_ = 0;                // > 0 while a coroutine runs: frames are freed only after
};

}  // namespace pe
