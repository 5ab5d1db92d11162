/*
 * Showing the element records the children's colours and rewinds the clock. From then on each
 * frame recomputes position, flutter and alpha from the elapsed time alone, so no velocity is kept
 * between frames.
 */
#include "game/ui/ConfettiBurst.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace {

/// A fixed pseudo-random number in [0, 1) for piece `i` and channel `k`.
float Hash01(uint32_t i, uint32_t k) {
    // Unsigned products wrap by definition. The low 24 bits over 2^24 fit a float exactly, which
    // keeps the result below 1.
    uint32_t h = i * 0x9E3779B9u ^ (k + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace

void ConfettiBurst::OnEnable() {
    const auto& pieces = gameObject()->children();
    // Recorded colours are kept while the child count is unchanged: a finished burst leaves the
    // images at alpha 0, and reading those back would make the next one invisible.
    if (colors_.size() != pieces.size()) {
        colors_.clear();
        for (const auto& p : pieces) {
            const Graphic* g = p->GetComponent<Image>();
            colors_.push_back(g ? g->color : Color::white());
        }
    }
    time_ = 0;
    Place(0);
}

void ConfettiBurst::Update() {
    // The frame that passes `life` still places the pieces, at fade 0; later ones stop here.
    if (time_ > life) return;
    time_ += Time::unscaledDeltaTime();
    Place(std::min(time_, life));
}

void ConfettiBurst::Place(float t) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const auto& pieces = gameObject()->children();
    // With life 2.6 the fade fills the last 0.91 seconds: at t = 2.145 it is 0.455 / 0.91 = 0.5.
    const float fade = std::clamp((life - t) / (0.35f * life), 0.0f, 1.0f);
    for (size_t i = 0; i < pieces.size(); ++i) {
        Object* piece = pieces[i].get();
        const uint32_t n = static_cast<uint32_t>(i);
        // Mostly upwards, fanned out to both sides.
        const float angle = kPi * (-0.1f + 1.2f * Hash01(n, 1));
        const float v = speed * (0.45f + 0.55f * Hash01(n, 2));
        const float drag = 1.0f / (1.0f + 1.2f * t);  // paper slows in the air
        const Vec2 p(std::cos(angle) * v * t * drag, std::sin(angle) * v * t * drag - 0.5f * gravity * t * t);
        if (RectTransform* rt = piece->rectTransform()) rt->SetAnchoredPosition(p);
        // Flutter: the piece turns its face, then its edge, to the screen.
        const float spin = 6 + 10 * Hash01(n, 3);
        piece->SetLocalScale(Vec3(std::cos(spin * t + 6 * Hash01(n, 4)), 1, 1));
        if (auto* g = piece->GetComponent<Image>()) g->color = colors_[i].WithAlpha(colors_[i].a * fade);
    }
}

}  // namespace pe
