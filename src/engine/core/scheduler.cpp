/*
 * Runs delayed calls and coroutines on behalf of components, holding both as lists whose entries
 * carry a raw owner pointer and a weak handle that tells whether the owner still exists.
 * Cancelling or stopping only marks an entry; the entry is removed later, when nothing is
 * iterating over it or running inside it. Start runs a coroutine to its first wait, and the later
 * passes resume it when that wait is over. Resume, ResumeWhere and Sweep share depth_ and
 * anyStopped_, which decide when coroutine frames may be freed.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace pe {

Scheduler::Scheduler() = default;

// Frames still suspended here belong to the scheduler, since Start released them from their
// Coroutine objects. Sweep empties the handles it destroys, so none is destroyed twice.
Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

void Scheduler::Invoke(Component* owner, std::string name, double due, double period,
                       std::function<void()> fn) {
    calls_.push_back(
        Call{owner, detail::WeakOf(owner), std::move(name), due, period, nextOrder_++, std::move(fn)});
}

// Only marks the calls, so it may be used from inside a running call. The entries leave the list
// at the end of the next RunDueCalls.
void Scheduler::Cancel(const Component* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::CancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

void Scheduler::RunDueCalls(double now) {
    // Calls added while running wait for the next pass; repeating calls that
    // fell behind run once per pass.
    std::vector<size_t> due;
    // The small tolerance lets a call run when rounding has left the clock just short of its due
    // time.
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now + 1e-6) due.push_back(i);
    // Calls due at the same time run in the order they were added.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    // Indices and iterators can go stale once a call changes the list, so each entry is remembered
    // by its unique order number and looked up again before it runs.
    std::vector<uint64_t> orders;
    orders.reserve(due.size());
    for (size_t i : due) orders.push_back(calls_[i].order);
    for (uint64_t order : orders) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
        // An earlier call in this same pass may have cancelled this one.
        if (it == calls_.end() || it->cancelled) continue;
        // The weak handle is tested first, because owner may be dereferenced only while the
        // component exists.
        if (it->alive.expired() || it->owner->IsBeingDestroyed()) {
            it->cancelled = true;
            continue;
        }
        auto fn = it->fn;  // the call may add calls and move the vector
        Component* owner = it->owner;
        std::string name = it->name;
        // The entry is updated before the call runs, so a call that cancels its own name also ends
        // its repetition, and one that invokes the same name again adds a fresh entry.
        if (it->period < 0) {
            it->cancelled = true;
        } else {
            it->due += std::max(it->period, 1e-6);
            // Missed repeats are skipped, not made up. With due 1.0, period 0.5 and now 3.2, the
            // sum 1.5 is already past, so the next run is at 3.7.
            if (it->due <= now) it->due = now + std::max(it->period, 1e-6);
        }
        Engine::Get().Guard(owner, name, fn);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

// Returns 0 for an empty coroutine; real ids start at 1. A coroutine that finishes before its
// first wait still gets an id, but IsRunning is already false for it.
uint64_t Scheduler::Start(Component* owner, Coroutine co) {
    auto h = co.Release();
    if (!h) return 0;
    auto r = std::make_unique<Routine>(
        Routine{nextId_++, owner, detail::WeakOf(owner), h, false, Engine::Get().frameCount()});
    Routine& ref = *r;
    routines_.push_back(std::move(r));
    const uint64_t id = ref.id;
    Resume(ref);
    return id;
}

void Scheduler::Resume(Routine& r) {
    if (r.stopped || !r.handle) return;
    // The old wait is cleared first, so that what is read after the resume is the wait the
    // coroutine has just asked for.
    r.handle.promise().wait = {};
    r.frameStarted = Engine::Get().frameCount();
    // While depth_ is above 0, Sweep does nothing. A coroutine that stops itself or destroys its
    // owner would otherwise have its frame freed while it is executing.
    ++depth_;
    r.handle.resume();
    --depth_;
    if (auto err = r.handle.promise().error) {
        r.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            Engine::Get().ReportError(r.alive.expired() ? nullptr : r.owner, "coroutine", e.what());
        }
        // A coroutine that threw is finished, and the error goes to the engine without a component
        // if the owner is gone.
        r.stopped = true;
    }
    if (r.handle.done()) r.stopped = true;
    if (r.stopped)
        anyStopped_ = true;
    else if (r.handle.promise().wait.kind == CoroutineWait::Kind::PhysicsStep)
        physicsWaiters_ = true;
}

void Scheduler::Stop(uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id) r->stopped = anyStopped_ = true;
    Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) r->stopped = anyStopped_ = true;
    Sweep();
}

bool Scheduler::IsRunning(uint64_t id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](auto& r) { return r->id == id && !r->stopped; });
}

size_t Scheduler::coroutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->stopped; }));
}

template <class Pred>
void Scheduler::ResumeWhere(Pred&& ready) {
    // Holding depth_ for the whole pass keeps Sweep from erasing entries, which would shift the
    // indices of the loop.
    ++depth_;
    // Index loop: coroutines started meanwhile are appended and wait for the next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference survives growth of the vector, because each Routine is allocated on its
        // own.
        Routine& r = *routines_[i];
        if (r.stopped) continue;
        if (r.alive.expired()) {
            r.stopped = anyStopped_ = true;
            continue;
        }
        if (ready(r)) Resume(r);
    }
    --depth_;
    Sweep();
}

void Scheduler::ResumeDue(double gameNow, double realNow) {
    const int64_t frame = Engine::Get().frameCount();
    ResumeWhere([&](Routine& r) {
        const auto& w = r.handle.promise().wait;
        switch (w.kind) {
            case CoroutineWait::Kind::NextFrame:
                // A coroutine last resumed in frame 10 is ready from frame 11, so several passes
                // in one frame advance it once.
                return r.frameStarted < frame;
            case CoroutineWait::Kind::GameSeconds:
                return w.until <= gameNow + 1e-6;
            case CoroutineWait::Kind::RealSeconds:
                return w.until <= realNow + 1e-6;
            case CoroutineWait::Kind::Async:
                // A wait without an operation counts as finished.
                return !w.operation || w.operation->isDone();
            default:
                // Waits for a physics step are left to ResumePhysicsWaiters.
                return false;
        }
    });
}

void Scheduler::ResumePhysicsWaiters() {
    // Only a coroutine resumed since the last pass can have come to wait for a step.
    if (!physicsWaiters_) return;
    // Cleared before the pass, because a coroutine that waits for another step during it sets the
    // flag again.
    physicsWaiters_ = false;
    ResumeWhere([](Routine& r) { return r.handle.promise().wait.kind == CoroutineWait::Kind::PhysicsStep; });
}

// When called from inside a coroutine, the owner's routines are only marked here and their frames
// are freed by a later sweep.
void Scheduler::Forget(const Component* owner) {
    CancelAll(owner);
    StopAll(owner);
}

void Scheduler::Sweep() {
    // Only when a coroutine has stopped since the last sweep: most passes stop none.
    if (depth_ > 0 || !anyStopped_) return;
    anyStopped_ = false;
    for (auto& r : routines_)
        if (r->stopped && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->stopped; }),
                    routines_.end());
}

bool CoroutineHandle::IsRunning() const {
    // Id 0 is what Start returns for an empty coroutine, so it never counts as running.
    return id_ != 0 && Engine::Get().scheduler().IsRunning(id_);
}

namespace detail {
double GameTimeNow() {
    return Engine::Get().time();
}
double RealTimeNow() {
    return Engine::Get().realTime();
}
}  // namespace detail

}  // namespace pe
