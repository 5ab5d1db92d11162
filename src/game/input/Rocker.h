// Rocker: the floating touch pad the game scene carries. Each physics tick it
// polls the primary pointer: a press in the lower-left zone (x < 500, y < 600
// pixels) moves the pad there; while held the knob follows the finger within
// canMoveMaxDistance and the creature is steered with (-dy, 0, dx); a release
// recentres the knob and sends the pad home. Without a press, the arrow keys,
// WASD or a gamepad's stick push the knob from the pad's home the same way.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Image;
class PlayerController;

class Rocker : public Behaviour<Rocker> {
    PE_COMPONENT(Rocker)
  public:
    /// The knob; its parent element is the pad background.
    Ref<Image> rocker;
    /// Greatest distance of the knob from the pad centre (pad-local units).
    float canMoveMaxDistance = 120;
    /// The pad background (the knob's parent), looked up on the first frame.
    Ref<Object> rockerBg;
    /// Screen position (pixels) where the tracked press began; zero when none.
    Vec3 beginPos{0};
    /// The creature that receives directions.
    Ref<PlayerController> controller;
    /// Presses are being tracked.
    bool isCanMoveRocker = false;

    /// The press zone (pixels, origin bottom-left, for an interface at scale 1:
    /// 1920 x 1080; it scales with the pad's interface on other screens).
    static constexpr float kZoneWidth = 500;
    static constexpr float kZoneHeight = 600;
    /// The pad's home place (local position) after a release, for a pad without
    /// a rectangle of its own; an interface pad goes back to where it was laid
    /// out (its anchored place), which follows the screen's corner at any size.
    static constexpr Vec3 kHomeLocal{-688, -293, 0};

    Rocker();
    Rocker(const Rocker&);
    void Start() override;
    void FixedUpdate() override;
    /// The release: idle animation, knob centred, pad at its home place.
    void Release();

  private:
    void SteerByStick(bool open);
    bool stickSteering_ = false;
    bool homeAnchored_ = false;
    Vec2 homeAnchoredPosition_{0};

    /// The world direction for a screen offset: (-dy, 0, dx).
    static Vec3 ScreenToWorldDirection(const Vec3& screenOffset) {
        return Vec3(-screenOffset.y, 0, screenOffset.x);
    }
};

}  // namespace pe
