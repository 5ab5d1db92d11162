/*
 * Collects pointer, key and stick events as they arrive and turns them into two steady views, one
 * for the frame and one for the physics tick. The feeding methods write pending state, BeginFrame
 * latches it for the frame and queues it for ticks, and BeginPhysicsTick then takes its share from
 * that queue. The static readers ask the engine whether a tick is running and answer from the
 * matching view.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace pe {

namespace {
Input& Current(bool& inTick) {
    Engine& e = Engine::Get();
    inTick = e.inPhysicsTick();
    return e.input();
}
// A gamepad stick rests a little off centre: below this it reads as zero.
constexpr float kStickDeadZone = 0.2f;
}  // namespace

// The button number is ignored, here and in the two readers below: there is one pointer.
bool Input::GetMouseButtonDown(int) {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickDown_ : in.down_;
}
bool Input::GetMouseButton(int) {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickHeld_ : in.held_;
}
bool Input::GetMouseButtonUp(int) {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickUp_ : in.up_;
}
Vec2 Input::mousePosition() {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickPosition_ : in.position_;
}
bool Input::GetKeyDown(Key key) {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickKeyDown(key) : in.keyDown(key);
}
bool Input::GetKeyUp(Key key) {
    bool tick = false;
    const Input& in = Current(tick);
    return tick ? in.tickKeyUp(key) : in.keyUp(key);
}
// Held keys have no separate tick view, so ticks and frames read the same set.
bool Input::GetKey(Key key) {
    return Engine::Get().input().keyHeld(key);
}
Vec2 Input::steering() {
    return Engine::Get().input().steeringAxes();
}
InputSource Input::lastSource() {
    return Engine::Get().input().source();
}

void Input::PointerDown(Vec2 p) {
    source_ = InputSource::Pointer;
    pendingDown_ = true;
    pendingHeld_ = true;
    pendingPosition_ = p;
    // The flags can only say that a press happened; the edge list keeps the order and position of
    // each one for the ticks.
    pendingEdges_.push_back({true, p});
}
void Input::PointerMove(Vec2 p) {
    pendingPosition_ = p;
}
void Input::PointerUp(Vec2 p) {
    pendingUp_ = true;
    pendingHeld_ = false;
    pendingPosition_ = p;
    pendingEdges_.push_back({false, p});
}
void Input::KeyDown(Key k, InputSource from) {
    source_ = from;
    pendingKeysDown_.insert(k);
    keysHeld_.insert(k);
}
void Input::KeyUp(Key k) {
    pendingKeysUp_.insert(k);
}
void Input::SetStick(Vec2 axes) {
    // Axes are clamped separately, so a diagonal may still be longer than 1; steeringAxes limits
    // the final length.
    stick_ = Vec2(std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f));
    if (glm::length(stick_) > kStickDeadZone) source_ = InputSource::Gamepad;
}

Vec2 Input::steeringAxes() const {
    auto held = [&](Key a, Key b) { return keyHeld(a) || keyHeld(b); };
    const Vec2 keys(
        static_cast<float>(held(Key::Right, Key::D)) - static_cast<float>(held(Key::Left, Key::A)),
        static_cast<float>(held(Key::Up, Key::W)) - static_cast<float>(held(Key::Down, Key::S)));
    // Opposite keys cancel to zero, which must not be normalized. Right with Up gives (1, 1),
    // shortened to about (0.71, 0.71). Keys take precedence over the stick.
    if (keys != Vec2(0)) return glm::normalize(keys);
    const float len = glm::length(stick_);
    if (len <= kStickDeadZone) return Vec2(0);
    // Rescaled so that the dead zone's edge reads as zero and a full push as one.
    const float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
    // A stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so the result is (0.5, 0).
    return stick_ / len * scaled;
}

void Input::BeginFrame(bool forGame) {
    down_ = pendingDown_;
    up_ = pendingUp_;
    // A press and release between two frames still counts as held for this frame.
    held_ = pendingHeld_ || (pendingDown_ && pendingUp_);
    position_ = pendingPosition_;
    pendingDown_ = pendingUp_ = false;
    keysDown_ = std::move(pendingKeysDown_);
    keysUp_ = std::move(pendingKeysUp_);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    pendingKeysDown_.clear();
    pendingKeysUp_.clear();
    for (Key k : keysUp_)
        if (!keysDown_.count(k)) keysHeld_.erase(k);
    if (forGame) {
        for (const Edge& e : pendingEdges_) tickEdges_.push_back(e);
        while (tickEdges_.size() > kMaxQueuedEdges) tickEdges_.pop_front();
        // Keys are merged, not replaced, so a press in a frame without a tick is still there for
        // the next tick.
        tickKeysPending_.insert(keysDown_.begin(), keysDown_.end());
        tickKeysUpPending_.insert(keysUp_.begin(), keysUp_.end());
    }
    // Dropped even when the game is paused, so presses made then do not reach a later tick.
    pendingEdges_.clear();
}

void Input::BeginPhysicsTick() {
    tickDown_ = tickUp_ = false;
    tickPosition_ = position_;
    // One edge is taken per tick. A quick tap gives a tick with down and held, then a tick with
    // up; with no edge queued, tickHeld_ keeps its value.
    if (!tickEdges_.empty()) {
        const Edge e = tickEdges_.front();
        tickEdges_.pop_front();
        tickDown_ = e.down;
        tickUp_ = !e.down;
        tickHeld_ = e.down;
        tickPosition_ = e.position;
    }
    // Unlike pointer edges, all waiting keys go to one tick, and a second tick in the same frame
    // sees none of them.
    tickKeysDown_ = std::move(tickKeysPending_);
    tickKeysUp_ = std::move(tickKeysUpPending_);
    tickKeysPending_.clear();
    tickKeysUpPending_.clear();
}

void Input::CancelForGame() {
    // Edges the game has not seen yet are dropped with the press they belong to;
    // a press the game holds ends where the pointer is.
    const bool heldForGame = tickEdges_.empty() ? tickHeld_ : tickEdges_.back().down;
    tickEdges_.clear();
    // The last queued edge, or tickHeld_ when none is queued, tells whether the pointer would end
    // up held; if so, a single release replaces the queue and the next tick reads it.
    if (heldForGame) tickEdges_.push_back({false, position_});
    tickKeysPending_.clear();
}

}  // namespace pe
