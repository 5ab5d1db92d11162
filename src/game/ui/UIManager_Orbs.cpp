// UIManager: the experience orbs flying to the bar and the praise expressions.
#include "engine/core/errors.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/util/random.h"
#include "game/data/GameUtil.h"
#include "game/pools/InstancePool.h"
#include "game/ui/ExpPointFly.h"
#include "game/ui/UIManager.h"
#include "game/ui/ui_links.h"

namespace pe {

namespace L = ui_links;

// Fills the pool with 20 orbs ahead of time, so that GetExpPoint can draw on them during play.
void UIManager::CreateExpPoint() {
    InstancePool::WarmPool(expPointTemplate, 20, expParent, false);
}

// Sends out one orb every 0.1 seconds, so five take about half a second; a count of zero or less
// sends none. The position is taken by value because the coroutine outlives its caller, and a
// reference could dangle after the first wait.
Coroutine UIManager::GetExpPoint(Vec3 pos, int num) {
    while (num > 0) {
        co_await WaitForSeconds(0.1f);
        Object* orb =
            InstancePool::CreateObject(expPointTemplate, expParent, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        Camera* camera = Camera::main();
        if (!camera) throw MissingReferenceError("no main camera to place the orbs");
        // Projected anew for each orb, so a camera that moves between two orbs does not leave the
        // later one at an outdated place.
        const Vec3 screen = camera->WorldToScreenPoint(pos);
        // One offset serves both axes, so orbs spread along a diagonal.
        const float r = static_cast<float>(Engine::Get().random().Range(-1, 1));
        orb->SetPosition(Vec3(screen.x + r, screen.y + r, 0));
        ExpPointFly* fly = orb->GetComponent<ExpPointFly>();
        if (!fly) throw MissingReferenceError("the orb has no ExpPointFly");
        fly->Fly();
        --num;
    }
}

void UIManager::ShowExpPoint(const Vec3& pos, int num) {
    StartCoroutine(GetExpPoint(pos, num));
}

void UIManager::ReleaseExpPointUI(Object* expPointUi) {
    InstancePool::ReleaseObject(expPointUi);
}

// Hides all three expressions before picking, so one still on screen does not stand beside the new
// one.
void UIManager::ShowExpression() {
    L::ShowInsert();
    expression_1->SetActive(false);
    expression_2->SetActive(false);
    expression_3->SetActive(false);
    const int pick = Engine::Get().random().Range(0, 3);
    Object* chosen = pick == 0 ? expression_1.Get() : pick == 1 ? expression_2.Get() : expression_3.Get();
    // The callback below keeps a reference to this string and reads it half a second later, so it
    // has to name storage that outlives this call.
    const std::string& sound = pick == 0   ? GameUtil::GOOD_NAME
                               : pick == 1 ? GameUtil::COOL_NAME
                                           : GameUtil::GREAT_1NAME;
    chosen->SetActive(true);
    Ref<Object> handle = chosen;
    DOScale(chosen, Vec3(1), 0.5f).SetOwner(this).OnComplete([this, handle, &sound] {
        L::PlayEffect(sound);
        StartCoroutine(HideExpression(handle));
    });
}

Coroutine UIManager::HideExpression(Ref<Object> expression) {
    co_await WaitForSeconds(0.5f);
    DOScale(expression.Get(), Vec3(0), 0.3f).OnComplete([expression] {
        if (Object* o = expression.TryGet()) o->SetActive(false);
    });
}

}  // namespace pe
