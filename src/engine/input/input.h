// Input for one frame: the primary pointer (mouse or first touch) and keys.
// Positions are pixels with the origin at the bottom-left of the window.
// Backends and tests feed events; the engine latches them at the frame start.
#pragma once
#include <set>

#include "engine/core/math.h"

namespace pe {

enum class Key { Space, Escape, Enter, Left, Right, Up, Down, Other };

class Input {
  public:
    // Read by game code (static facade over the current engine).
    /// The pointer went down this frame.
    static bool GetMouseButtonDown(int button = 0);
    /// The pointer is held.
    static bool GetMouseButton(int button = 0);
    /// The pointer went up this frame.
    static bool GetMouseButtonUp(int button = 0);
    /// Pointer position in pixels, origin bottom-left.
    static Vec2 mousePosition();
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);

    // Fed by backends, scenarios and tests (between frames).
    void PointerDown(Vec2 pixels);
    void PointerMove(Vec2 pixels);
    void PointerUp(Vec2 pixels);
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Engine side.
    /// Latches queued events into this frame's state.
    void BeginFrame();
    bool pointerDown() const { return down_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return up_; }
    Vec2 pointerPosition() const { return position_; }
    bool keyDown(Key k) const { return keysDown_.count(k) > 0; }
    bool keyUp(Key k) const { return keysUp_.count(k) > 0; }
    bool keyHeld(Key k) const { return keysHeld_.count(k) > 0; }

  private:
    // Pending (since the last frame).
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    std::set<Key> pendingKeysDown_, pendingKeysUp_;
    // This frame.
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0};
    Vec2 pendingPosition_{0};
    std::set<Key> keysDown_, keysUp_, keysHeld_;
};

}  // namespace pe
