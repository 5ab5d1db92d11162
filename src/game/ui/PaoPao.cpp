/*
 * Start draws a speed and allows movement at once or after the delay; Update then lifts the
 * element and resets it at the limit.
 */
#include "game/ui/PaoPao.h"

#include "engine/core/time.h"
#include "engine/util/random.h"

namespace pe {

void PaoPao::Start() {
    startPos = gameObject()->localPosition();
    speed = static_cast<float>(Engine::Get().random().Range(50, 100));
    if (isDelay) {
        isCanMove = false;
        Invoke("OpenMove", 3.0f, [this] { OpenMove(); });
    } else {
        isCanMove = true;
    }
}

void PaoPao::OpenMove() {
    isCanMove = true;
}

void PaoPao::Update() {
    if (!isCanMove) return;
    Object* o = gameObject();
    Vec3 p = o->position();
    // The step is in world units but the limit is local, so a scaled parent changes how long a
    // rise takes.
    p.y += speed * Time::deltaTime();
    o->SetPosition(p);
    if (o->localPosition().y >= 600) o->SetLocalPosition(startPos);
}

}  // namespace pe
