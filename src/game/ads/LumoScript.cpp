#include "game/ads/LumoScript.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/util/clock.h"
#include "game/ads/ADManager.h"

namespace pe {

void LumoScript::Start() {
    Engine& e = Engine::Get();
    const int today = e.clock().DayOfMonth();
    const int recorded = e.settings().GetInt(kDayKey);  // 0 when never entered
    Log::Info("=======recourdday:" + std::to_string(recorded));
    btn1->SetActive(today != recorded);
}

void LumoScript::clickbtn() {
    gamecenterLayer->SetActive(true);
}

void LumoScript::open() {
    Ref<Object> entry = btn1, enter = btn2;
    ADManager::_instance->enterLumoGameCenter([entry, enter] {
        Log::Info(" == enter==");
        // The report may come after the scene has gone: the reward and the day still count.
        if (Object* b = entry.TryGet()) b->SetActive(false);
        if (Object* b = enter.TryGet()) b->SetActive(false);
        ADManager::_instance->androidToast("恭喜获得奖励");
        Engine& e = Engine::Get();
        e.settings().SetInt(kDayKey, e.clock().DayOfMonth());
    });
}

}  // namespace pe
