// Input for one frame: the primary pointer (mouse or first touch), keys and a
// steering stick (arrow keys, WASD or a gamepad's left stick). Positions are
// pixels with the origin at the bottom-left of the window. Backends and tests
// feed events; the engine latches them at the frame start.
//
// Two views of the pointer's edges. A frame reader (Update, the interface)
// sees what went down or up since the last frame. A physics-tick reader
// (FixedUpdate) sees what went down or up since the last physics tick, one edge
// a tick in the order they happened: an edge in a frame without a tick waits
// for the next tick, and a press and release between two ticks reach two ticks
// (down, then up). So a reader that polls in the physics tick meets every
// press and every release at any frame rate.
#pragma once
#include <deque>
#include <set>
#include <vector>

#include "engine/core/math.h"

namespace pe {

/// Keys the game reads.
enum class Key { Space, Escape, Enter, Left, Right, Up, Down, W, A, S, D, M, Minus, Equals, F11, Other };

/// Where the player's last input came from: the pointer (mouse or finger), the
/// keyboard or a gamepad (whose buttons arrive as keys).
enum class InputSource { Pointer, Keyboard, Gamepad };

class Input {
  public:
    // Read by game code (static facade over the current engine). Inside a
    // physics tick the pointer's edges, hold and position are the tick's view.
    /// The pointer went down this frame (this tick).
    static bool GetMouseButtonDown(int button = 0);
    /// The pointer is held.
    static bool GetMouseButton(int button = 0);
    /// The pointer went up this frame (this tick).
    static bool GetMouseButtonUp(int button = 0);
    /// Pointer position in pixels, origin bottom-left.
    static Vec2 mousePosition();
    /// True in the frame the key went down.
    static bool GetKeyDown(Key key);
    /// True in the frame the key went up.
    static bool GetKeyUp(Key key);
    /// True while the key is held.
    static bool GetKey(Key key);
    /// The steering stick: x right, y up, length at most 1 (zero at rest).
    /// Arrow keys and WASD give the eight directions at full length; a gamepad's
    /// left stick gives its own length outside a small dead zone.
    static Vec2 steering();
    /// Where the last press came from (a pointer press, a key, a gamepad button
    /// or stick push); the pointer until anything else is used.
    static InputSource lastSource();

    // Fed by backends, scenarios and tests (between frames).
    /// The pointer went down at a pixel position (origin bottom-left).
    void PointerDown(Vec2 pixels);
    /// The pointer moved to a pixel position.
    void PointerMove(Vec2 pixels);
    /// The pointer went up at a pixel position.
    void PointerUp(Vec2 pixels);
    /// A key went down, from the keyboard or (as a gamepad button's key) a gamepad.
    void KeyDown(Key key, InputSource from = InputSource::Keyboard);
    /// A key went up.
    void KeyUp(Key key);
    /// The gamepad's left stick, each axis in [-1, 1], y up (zero when none is connected).
    /// A push past the dead zone makes the gamepad the last source.
    void SetStick(Vec2 axes);
    /// Records a use of a source that carries no key (a gamepad's d-pad).
    void NoteSource(InputSource from) { source_ = from; }
    /// Where the last press came from.
    InputSource source() const { return source_; }

    // Engine side.
    /// Latches queued events into this frame's state. With `forGame` false (the
    /// game is paused) the edges are not handed to the physics-tick view.
    void BeginFrame(bool forGame = true);
    /// Takes the next pointer edge for the physics tick about to run.
    void BeginPhysicsTick();
    /// The game loses the pointer (paused under an advert, sent to the
    /// background): a held press ends for the physics-tick view, and presses
    /// are ignored there until the next one that goes down.
    void CancelForGame();

    /// True in the frame the pointer went down.
    bool pointerDown() const { return down_; }
    /// True while the pointer is held.
    bool pointerHeld() const { return held_; }
    /// True in the frame the pointer went up.
    bool pointerUp() const { return up_; }
    /// The pointer's pixel position (origin bottom-left).
    Vec2 pointerPosition() const { return position_; }
    /// True in the frame the key went down.
    bool keyDown(Key k) const { return keysDown_.count(k) > 0; }
    /// True in the frame the key went up.
    bool keyUp(Key k) const { return keysUp_.count(k) > 0; }
    /// True while the key is held.
    bool keyHeld(Key k) const { return keysHeld_.count(k) > 0; }
    /// This frame's steering from keys and stick, each axis in [-1, 1], y up.
    Vec2 steeringAxes() const;

    // The physics-tick view.
    bool tickPointerDown() const { return tickDown_; }
    bool tickPointerHeld() const { return tickHeld_; }
    bool tickPointerUp() const { return tickUp_; }
    Vec2 tickPointerPosition() const { return tickPosition_; }
    bool tickKeyDown(Key k) const { return tickKeysDown_.count(k) > 0; }
    bool tickKeyUp(Key k) const { return tickKeysUp_.count(k) > 0; }

    /// Pointer edges waiting for a physics tick (more than this and the oldest go).
    static constexpr size_t kMaxQueuedEdges = 16;

  private:
    struct Edge {
        bool down;
        Vec2 position;
    };
    // Pending (since the last frame).
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    std::set<Key> pendingKeysDown_, pendingKeysUp_;
    std::vector<Edge> pendingEdges_;
    // This frame.
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0};
    Vec2 pendingPosition_{0};
    std::set<Key> keysDown_, keysUp_, keysHeld_;
    Vec2 stick_{0};
    InputSource source_ = InputSource::Pointer;
    // The physics-tick view: edges not yet seen by a tick, and the current tick's.
    std::deque<Edge> tickEdges_;
    std::set<Key> tickKeysPending_, tickKeysUpPending_;
    bool tickDown_ = false, tickHeld_ = false, tickUp_ = false;
    Vec2 tickPosition_{0};
    std::set<Key> tickKeysDown_, tickKeysUp_;
};

}  // namespace pe
