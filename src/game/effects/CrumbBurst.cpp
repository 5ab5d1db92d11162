/*
 * Throws an effect's child pieces outwards and shrinks them to nothing each time the effect is
 * enabled. OnEnable records where the pieces rest, rewinds the clock and may start the player's
 * gulp; Update then advances the clock. Place computes each piece from its rest values and the
 * time alone, so no error builds up between frames.
 */
#include "game/effects/CrumbBurst.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/effects/BiteSquash.h"
#include "game/player/PlayerPool.h"

namespace pe {

void CrumbBurst::OnEnable() {
    Object* o = gameObject();
    // Rest values are taken again only when the number of children changes. After a run the pieces
    // are displaced and scaled to 0, and recording that state would lose their real layout.
    if (restPositions_.size() != static_cast<size_t>(o->childCount())) {
        restPositions_.clear();
        restScales_.clear();
        for (const auto& child : o->children()) {
            restPositions_.push_back(child->localPosition());
            restScales_.push_back(child->localScale());
        }
    }
    time_ = 0;
    Place(0);
    if (!squashesPlayer) return;
    if (PlayerPool* pool = PlayerPool::instance.TryGet())
        if (Object* player = pool->currentPlayer.TryGet())
            if (auto* squash = player->GetComponent<BiteSquash>()) squash->Bite();
}

void CrumbBurst::Update() {
    if (time_ > life) return;
    time_ += Time::deltaTime();
    // Clamping to life makes the last step land exactly on the end, where the scale is 0; after
    // that Update returns early.
    Place(std::min(time_, life));
}

void CrumbBurst::Place(float t) {
    const float u = life > 0 ? t / life : 1;
    // The spread eases out: with spread 2.2, halfway through the pieces are at 1.9 times their
    // rest distance.
    const float out = 1 + (spread - 1) * (1 - (1 - u) * (1 - u));
    const float shrink = u >= 1 ? 0 : 1 - u * u;
    const auto& children = gameObject()->children();
    for (size_t i = 0; i < children.size() && i < restPositions_.size(); ++i) {
        const Vec3& rest = restPositions_[i];
        // Height follows a thrown path: with rise 2 and fall 5 it peaks 0.4 above rest at t = 0.4
        // and is back near rest height at 0.75.
        Vec3 p(rest.x * out, rest.y + rise * t - 0.5f * fall * t * t, rest.z * out);
        children[i]->SetLocalPosition(p);
        children[i]->SetLocalScale(restScales_[i] * shrink);
    }
}

}  // namespace pe
