// Timed sequences as C++20 coroutines started on a component:
//
//   pe::Coroutine Blink(Object* o) {
//       co_await pe::WaitForSeconds(0.5f);
//       o->SetActive(false);
//   }
//   StartCoroutine(Blink(obj));
//
// A coroutine runs at once up to its first wait. It ends when it returns, when
// its object is deactivated or destroyed, or when stopped by handle. An engine
// error inside a step is logged by the guard and ends that coroutine only.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace pe {

class AsyncOperation;

/// What a suspended coroutine waits for.
struct CoroutineWait {
    /// Nothing, the next frame, the next physics step, a game or real time, an operation.
    enum class Kind { None, NextFrame, PhysicsStep, GameSeconds, RealSeconds, Async };
    /// What is waited for.
    Kind kind = Kind::None;
    double until = 0;                           ///< GameSeconds / RealSeconds: resume time.
    std::shared_ptr<AsyncOperation> operation;  ///< Async: resumes once done.
};

/// The return type of a coroutine function.
class Coroutine {
  public:
    struct promise_type {
        /// What the coroutine waits for now.
        CoroutineWait wait;
        /// An error the coroutine raised (reported by the scheduler).
        std::exception_ptr error;
        /// The coroutine object of a call.
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    /// The coroutine's handle.
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }
    /// Gives up ownership of the frame (the scheduler takes it).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

/// Identifies a started coroutine; reads as finished once it ends.
class CoroutineHandle {
  public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    /// True while the coroutine is still scheduled.
    bool IsRunning() const;

  private:
    uint64_t id_ = 0;
};

namespace detail {
struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

/// Waits until `seconds` of scaled game time have passed.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {{CoroutineWait::Kind::GameSeconds, detail::GameTimeNow() + seconds, nullptr}};
}
/// Waits until `seconds` of real (unscaled) time have passed.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{CoroutineWait::Kind::RealSeconds, detail::RealTimeNow() + seconds, nullptr}};
}
/// Waits for the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{CoroutineWait::Kind::NextFrame, 0, nullptr}};
}
/// Waits for the end of the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {{CoroutineWait::Kind::PhysicsStep, 0, nullptr}};
}
/// Waits until an asynchronous operation is done.
inline detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
    return {{CoroutineWait::Kind::Async, 0, std::move(op)}};
}

}  // namespace pe
