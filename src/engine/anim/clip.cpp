/*
 * Computes creature poses from sines and eased curves instead of stored keyframes. Each clip class
 * fixes its length, loop flag and events when built and keeps its own copy of the settings, so
 * Sample depends only on its arguments and can be called for times in any order. Sample turns the
 * time into a phase or a fraction, hands BendSpine a yaw curve for the bones, and sets the root
 * offset or scale itself. The Make functions return the finished clips as const.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

constexpr float kTau = 6.28318530718f;

/// Number of bones in the spine: bone 0 and each next bone whose parent is the one before it.
size_t SpineLength(const Skeleton& s) {
    if (s.bones.empty()) return 0;
    // Bones after the first break don't count, even if they form a chain again: parents -1, 0, 1,
    // 1, 3 give a spine of 3.
    size_t n = 1;
    while (n < s.bones.size() && s.bones[n].parent == static_cast<int>(n) - 1) ++n;
    return n;
}

/// Sets spine bone i's local yaw so that its absolute yaw is yaw(i); other bones
/// (fins and the like) flap about their own forward axis by `flap` degrees.
template <class YawFn>
void BendSpine(const Skeleton& s, Pose& pose, YawFn yaw, float flap) {
    const size_t spine = SpineLength(s);
    float previous = 0;
    for (size_t i = 0; i < spine; ++i) {
        const float a = yaw(i, spine);
        // A bone inherits its parent's turn, so only the difference from the bone before is
        // stored: absolute yaws of 2, 5 and 9 degrees become local turns of 2, 3 and 4.
        pose.rotations[i] = glm::angleAxis(glm::radians(a - previous), Vec3(0, 1, 0));
        previous = a;
    }
    for (size_t i = spine; i < s.bones.size(); ++i) {
        // Mirrors the flap between the two sides of the body; a bone exactly at x = 0 turns with
        // the positive side.
        const float side = s.bones[i].head.x >= 0 ? 1.0f : -1.0f;
        pose.rotations[i] = glm::angleAxis(glm::radians(flap * side), Vec3(0, 0, 1));
    }
}

float Along(size_t i, size_t n) {
    // Five bones give 0, 0.25, 0.5, 0.75 and 1. A lone bone gets 0, which avoids dividing by zero.
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

float SmoothStep(float x) {
    // The clamp holds the result at 0 or 1 outside the range. The slope is zero at both ends, so
    // curves joined end to end don't jerk. An input of 0.25 gives 0.0625 * 2.5, about 0.156.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

class IdleClip final : public AnimationClip {
  public:
    explicit IdleClip(const CreatureMotion& m) : m_(m) {
        // The floor keeps length above zero, since Sample divides by it.
        length = std::max(0.05f, m.idlePeriod);
        loop = true;
    }
    void Sample(float t, const Skeleton& s, Pose& pose, ClipExtras&) const override {
        // The curves below use whole multiples of this phase, so the pose at t = length matches
        // the pose at 0 and the loop has no seam.
        const float phase = kTau * t / length;
        BendSpine(
            s, pose,
            [&](size_t i, size_t n) {
                return m_.idleAngle * Along(i, n) * std::sin(phase - 1.2f * Along(i, n));
            },
            8.0f * std::sin(phase * 2));
        pose.rootOffset.y = m_.bob * std::sin(phase);
        const float breathe = 1 + 0.015f * std::sin(phase);
        pose.rootScale = Vec3(breathe, 1, breathe);
    }

  private:
    CreatureMotion m_;
};

class SwimClip final : public AnimationClip {
  public:
    explicit SwimClip(const CreatureMotion& m) : m_(m) {
        length = std::max(0.05f, m.swimPeriod);
        loop = true;
    }
    void Sample(float t, const Skeleton& s, Pose& pose, ClipExtras&) const override {
        const float phase = kTau * t / length;
        // The wave travels from the head to the tail and grows towards the tail.
        BendSpine(
            s, pose,
            [&](size_t i, size_t n) {
                const float u = Along(i, n);
                // With swimAngle at 18 the swing is 3.6 degrees at the head, 7.2 halfway and 18 at
                // the tail. The lag subtracted here grows with u, which makes the wave run
                // tailwards; adding it would send the wave towards the head.
                return m_.swimAngle * (0.2f + 0.8f * u * u) * std::sin(phase - kTau * m_.swimWaves * u);
            },
            22.0f * std::sin(phase + 0.6f));
        pose.rootOffset.y = m_.bob * 0.5f * std::sin(phase * 2);
    }

  private:
    CreatureMotion m_;
};

class AttackClip final : public AnimationClip {
  public:
    explicit AttackClip(const CreatureMotion& m) : m_(m) {
        length = std::max(0.05f, m.attackLength);
        loop = false;
        // An empty name adds no event. The time is clamped into the clip: a strike of 0.9 in a 0.5
        // second lunge puts the event at 0.5.
        if (!m.attackEvent.empty())
            events.push_back({std::clamp(m.attackStrike, 0.0f, length), m.attackEvent});
    }
    void Sample(float t, const Skeleton& s, Pose& pose, ClipExtras&) const override {
        t = std::clamp(t, 0.0f, length);
        // Staying 0.01 away from both ends keeps the divisors below above zero. The length is at
        // least 0.05, so the clamp's bounds cannot cross.
        const float strike = std::clamp(m_.attackStrike, 0.01f, length - 0.01f);
        // A short wind-up, a fast strike, then an easy recoil.
        float reach;
        // A strike at 0.22 ends the wind-up at 0.077. Reach goes from 0 to -0.25, up to 1 at the
        // strike and back to 0, each piece starting where the last one ended, so the body doesn't
        // jump and the held last pose is at rest.
        const float windup = strike * 0.35f;
        if (t < windup)
            reach = -0.25f * SmoothStep(t / windup);
        else if (t < strike)
            reach = -0.25f + 1.25f * SmoothStep((t - windup) / (strike - windup));
        else
            reach = 1.0f - SmoothStep((t - strike) / (length - strike));
        pose.rootOffset.z = m_.lungeDistance * reach;
        // The negative reach of the wind-up must not squash the body. At full reach the scales
        // 0.92, 0.92 and 1.18 multiply to about 1, which keeps the volume.
        const float stretch = std::max(0.0f, reach);
        pose.rootScale = Vec3(1 - 0.08f * stretch, 1 - 0.08f * stretch, 1 + 0.18f * stretch);
        // The tail whips once behind the strike.
        BendSpine(
            s, pose, [&](size_t i, size_t n) { return -12.0f * Along(i, n) * reach; }, 30.0f * stretch);
    }

  private:
    CreatureMotion m_;
};

class HitClip final : public AnimationClip {
  public:
    explicit HitClip(const CreatureMotion& m) : m_(m) {
        length = std::max(0.05f, m.hitLength);
        loop = false;
    }
    void Sample(float t, const Skeleton& s, Pose& pose, ClipExtras& extras) const override {
        const float u = std::clamp(t / length, 0.0f, 1.0f);
        // Squaring makes the reaction drop quickly: halfway through, 0.25 is left. Squash, shake
        // and flash all use it, so they reach zero together.
        const float fade = (1 - u) * (1 - u);
        // The cosine starts at 1, so the first frame has the full squash: 0.25 gives scales of
        // 1.125, 0.75 and 1.125. It turns negative after a third of the clip, which adds a weaker
        // stretch before the body settles.
        const float sq = m_.squash * fade * std::cos(u * kTau * 0.75f);
        pose.rootScale = Vec3(1 + 0.5f * sq, 1 - sq, 1 + 0.5f * sq);
        BendSpine(
            s, pose,
            [&](size_t i, size_t n) {
                return 10.0f * fade * std::sin(u * kTau * 2) * (1 - 0.5f * Along(i, n));
            },
            0);
        extras.flash = fade;
    }
    bool Flashes() const override { return true; }

  private:
    CreatureMotion m_;
};

class PulseClip final : public AnimationClip {
  public:
    PulseClip(const CreatureMotion& m, float speed) : m_(m) {
        // The floor on speed guards the division: a period of 1.6 at speed 2 gives 0.8 seconds,
        // while speed 0 counts as 0.05 and gives 32.
        length = std::max(0.05f, m.pulsePeriod / std::max(0.05f, speed));
        loop = true;
    }
    void Sample(float t, const Skeleton& s, Pose& pose, ClipExtras&) const override {
        const float phase = kTau * t / length;
        // With pulseAmount at 0.06, the peak gives scales of 1.06, 0.964 and 1.048.
        const float k = m_.pulseAmount * std::sin(phase);
        // Volume roughly kept: wider when flatter.
        pose.rootScale = Vec3(1 + k, 1 - 0.6f * k, 1 + k * 0.8f);
        BendSpine(
            s, pose,
            [&](size_t i, size_t n) { return 10.0f * Along(i, n) * std::sin(phase * 2 - 2 * Along(i, n)); },
            15.0f * std::sin(phase * 2));
        pose.rootOffset.y = m_.bob * std::sin(phase + 1.0f);
    }

  private:
    CreatureMotion m_;
};

}  // namespace

ClipPtr MakeIdleClip(const CreatureMotion& m) {
    return std::make_shared<IdleClip>(m);
}
ClipPtr MakeSwimClip(const CreatureMotion& m) {
    return std::make_shared<SwimClip>(m);
}
ClipPtr MakeAttackClip(const CreatureMotion& m) {
    return std::make_shared<AttackClip>(m);
}
ClipPtr MakeHitClip(const CreatureMotion& m) {
    return std::make_shared<HitClip>(m);
}
ClipPtr MakePulseClip(const CreatureMotion& m, float speed) {
    return std::make_shared<PulseClip>(m, speed);
}

}  // namespace pe
