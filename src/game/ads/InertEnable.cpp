/*
 * Each activation raises one shared counter, then asks for an interstitial at once or after a
 * short delay.
 */
#include "game/ads/InertEnable.h"

#include "engine/core/log.h"
#include "game/ads/ADManager.h"

namespace pe {

int InertEnable::intime = 0;

void InertEnable::OnEnable() {
    ++intime;
    if (isdelay)
        Invoke("AskForInterstitial", 0.01f, [this] { AskForInterstitial(); });
    else
        AskForInterstitial();
}

void InertEnable::AskForInterstitial() {
    Log::Info(gameObject()->name() + "==onenable" + std::to_string(intime));
    // With startAdtime 3, the third activation is the first to ask, and later ones ask too.
    if (intime >= ADManager::_instance->startAdtime) ADManager::_instance->showInsert();
}

}  // namespace pe
