#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace pe {

bool Input::GetMouseButtonDown(int) {
    return Engine::Get().input().pointerDown();
}
bool Input::GetMouseButton(int) {
    return Engine::Get().input().pointerHeld();
}
bool Input::GetMouseButtonUp(int) {
    return Engine::Get().input().pointerUp();
}
Vec2 Input::mousePosition() {
    return Engine::Get().input().pointerPosition();
}
bool Input::GetKeyDown(Key key) {
    return Engine::Get().input().keyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return Engine::Get().input().keyUp(key);
}
bool Input::GetKey(Key key) {
    return Engine::Get().input().keyHeld(key);
}

void Input::PointerDown(Vec2 p) {
    pendingDown_ = true;
    pendingHeld_ = true;
    pendingPosition_ = p;
}
void Input::PointerMove(Vec2 p) {
    pendingPosition_ = p;
}
void Input::PointerUp(Vec2 p) {
    pendingUp_ = true;
    pendingHeld_ = false;
    pendingPosition_ = p;
}
void Input::KeyDown(Key k) {
    pendingKeysDown_.insert(k);
    keysHeld_.insert(k);
}
void Input::KeyUp(Key k) {
    pendingKeysUp_.insert(k);
}

void Input::BeginFrame() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    // A press and release between two frames still counts as held for this frame.
    held_ = pendingHeld_ || (pendingDown_ && pendingUp_);
    position_ = pendingPosition_;
    pendingDown_ = pendingUp_ = false;
    keysDown_ = std::move(pendingKeysDown_);
    keysUp_ = std::move(pendingKeysUp_);
    pendingKeysDown_.clear();
    pendingKeysUp_.clear();
    for (Key k : keysUp_)
        if (!keysDown_.count(k)) keysHeld_.erase(k);
}

}  // namespace pe
