/*
 * Starts the scene load in Start and holds its activation back, while Update moves the bar towards
 * the load's progress and releases the scene once the bar is full.
 */
#include "game/frontend/LoadingControl.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/data/GameUtil.h"

namespace pe {

void LoadingControl::Start() {
    StartCoroutine(LoadScene());
}

Coroutine LoadingControl::LoadScene() {
    operation = Engine::Get().LoadSceneAsync(GameUtil::GetInstance().sceneName);
    operation->allowSceneActivation = false;
    co_await WaitFor(operation);
}

void LoadingControl::Update() {
    const float dt = Time::deltaTime();
    targetValue = operation->progress();
    // A load at 0.9 counts as complete, so the bar can run to its end.
    if (operation->progress() >= 0.9f) targetValue = 1;
    Image& bar = *slider;
    const float fill = bar.fillAmount();
    if (fill != targetValue) {
        const float step = dt * loadingSpeed;
        // Clamping makes the fill land exactly on the target instead of swinging around it.
        bar.SetFillAmount(fill < targetValue ? std::min(fill + step, targetValue)
                                             : std::max(fill - step, targetValue));
    }
    loadingValue->text = std::to_string(static_cast<int>(bar.fillAmount() * 100)) + "%";
    // The cast truncates, so 0.99 still gives 0 and the scene stays closed.
    if (static_cast<int>(bar.fillAmount()) == 1) operation->allowSceneActivation = true;
}

}  // namespace pe
