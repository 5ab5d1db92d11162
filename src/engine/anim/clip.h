// Procedural animation clips. A clip writes a pose for a time into its
// skeleton's bones; it can carry named events at moments of the clip.
// Creatures swim along +z with the head at bone 0 and the tail at the last bone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/skeleton.h"

namespace pe {

/// A named event raised when the clip's time passes `time` (seconds from its start).
struct AnimationEvent {
    float time = 0;
    std::string name;
};

/// What a clip adds beyond the bones.
struct ClipExtras {
    float flash = 0;  ///< White added to the renderer's colour (0..1).
};

class AnimationClip {
  public:
    virtual ~AnimationClip() = default;
    /// Length of one cycle in seconds.
    float length = 1.0f;
    /// Loops (idle, swim) or plays once and holds its last pose (attack, hit).
    bool loop = true;
    std::vector<AnimationEvent> events;

    /// Writes the pose at `time` seconds into `pose` (already sized and reset to bind).
    virtual void Sample(float time, const Skeleton& skeleton, Pose& pose, ClipExtras& extras) const = 0;
    /// True when Sample can set a flash (most clips leave it at 0).
    virtual bool Flashes() const { return false; }
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

/// Settings of the standard creature clips (angles in degrees, distances in model units).
struct CreatureMotion {
    bool cell = false;            ///< A cell: pulses instead of swimming with a spine.
    float idlePeriod = 2.4f;      ///< Seconds per idle sway.
    float idleAngle = 6.0f;       ///< Spine yaw at the tail end while idle.
    float swimPeriod = 0.8f;      ///< Seconds per tail beat.
    float swimAngle = 18.0f;      ///< Spine yaw at the tail end while swimming.
    float swimWaves = 0.9f;       ///< Waves along the spine (head to tail).
    float bob = 0.03f;            ///< Vertical bob of the body.
    float attackLength = 0.5f;    ///< Seconds of the lunge.
    float attackStrike = 0.22f;   ///< Seconds from the lunge's start to its strike (the event).
    float lungeDistance = 0.35f;  ///< Forward reach of the lunge.
    std::string attackEvent;      ///< Event raised at the strike ("" for none).
    float hitLength = 0.4f;       ///< Seconds of the hit reaction.
    float squash = 0.25f;         ///< Squash of the hit (fraction of the height).
    float pulsePeriod = 1.6f;     ///< Seconds per cell pulse (idle; half that when running).
    float pulseAmount = 0.06f;    ///< Scale change of a cell pulse.
};

/// Gentle sway and breathing.
ClipPtr MakeIdleClip(const CreatureMotion& m);
/// A travelling wave along the spine, from bone 0 to the last bone, growing towards the tail.
ClipPtr MakeSwimClip(const CreatureMotion& m);
/// A forward lunge and recoil, raising `m.attackEvent` at the strike.
ClipPtr MakeAttackClip(const CreatureMotion& m);
/// A squash and a white flash that fade out.
ClipPtr MakeHitClip(const CreatureMotion& m);
/// A rhythmic scale pulse (cells); `speed` multiplies its rate.
ClipPtr MakePulseClip(const CreatureMotion& m, float speed = 1.0f);

}  // namespace pe
