/*
 * Looks the target up once at creation, tweens the orb there in half a second, then refreshes the
 * bar and gives the orb back.
 */
#include "game/ui/ExpPointFly.h"

#include "engine/core/errors.h"
#include "engine/tween/tween.h"
#include "game/ui/UIManager.h"

namespace pe {

void ExpPointFly::Awake() {
    endPos = Find("ExpBg");
}

void ExpPointFly::Fly() {
    if (!endPos) throw MissingReferenceError("no active \"ExpBg\" for the orb to fly to");
    Ref<Object> self = gameObject();
    DOMove(gameObject(), endPos->position(), 0.5f).OnComplete([self] {
        UIManager& ui = *UIManager::_instance;
        ui.UpdateExpValue();
        // The orb may be gone by now; the bar is refreshed either way.
        if (Object* orb = self.TryGet()) ui.ReleaseExpPointUI(orb);
    });
}

}  // namespace pe
