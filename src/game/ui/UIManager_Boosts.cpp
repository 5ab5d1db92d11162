// UIManager: the frame and physics ticks that carry the speed boost, and the
// advert boosts. Their behaviour is filled in with the boosts.
#include "game/ui/UIManager.h"

namespace pe {

void UIManager::Update() {}
void UIManager::FixedUpdate() {}

void UIManager::AddSpeed() {}
void UIManager::CancelAddSpeed() {}
void UIManager::FlyLookAd() {}
void UIManager::StartFlyLookAd() {}
void UIManager::LookAdGetEffect() {}
void UIManager::LookAdDoubleExp() {}
Coroutine UIManager::CountTimeInvincible() {
    co_return;
}
Coroutine UIManager::CountTimeDoubleExp() {
    co_return;
}

}  // namespace pe
