#include "game/ui/UIManager.h"

namespace pe {

void UIManager::Awake() { _instance = this; }

// The operations below belong to the panels, the experience bar, the boosts
// and the orbs; they are filled in with those features.

void UIManager::OnStartGame() {}
void UIManager::PlayMusicBg() {}
void UIManager::PauseGame() {}
void UIManager::ResumGame() {}
void UIManager::Injured() {}
void UIManager::ShowFailPanel() {}
void UIManager::CloseFailePanel() {}
void UIManager::Resurgence() {}
void UIManager::OnResurgence() {}
void UIManager::RestartGame() {}
void UIManager::ReturnStartScene() {}

void UIManager::UpdateExpValue() {}
void UIManager::SureSpeiesEvolution() {}
void UIManager::UpdateSpeiesBtnInfo() {}
void UIManager::ShowLevelUpDialog() {}
void UIManager::ShowUpLevelPanel() {}
void UIManager::ShowUpLevelCompelePanel() {}
void UIManager::CloseLevelUpDialog() {}
void UIManager::CloseUpLevelPanel() {}
void UIManager::CloseUpLevelCompelePanel() {}
void UIManager::ShowSpeiesInfoDialog() {}
void UIManager::CloseSpeiesInfoDialog() {}
void UIManager::ShowSpeiesInfo() {}
Coroutine UIManager::HideLevelInfo() { co_return; }

void UIManager::AddSpeed() {}
void UIManager::CancelAddSpeed() {}
void UIManager::FlyLookAd() {}
void UIManager::StartFlyLookAd() {}
void UIManager::LookAdGetEffect() {}
void UIManager::LookAdDoubleExp() {}
Coroutine UIManager::CountTimeInvincible() { co_return; }
Coroutine UIManager::CountTimeDoubleExp() { co_return; }

void UIManager::CreateExpPoint() {}
Coroutine UIManager::GetExpPoint(Vec3, int) { co_return; }
void UIManager::ShowExpPoint(const Vec3& pos, int num) { StartCoroutine(GetExpPoint(pos, num)); }
void UIManager::ReleaseExpPointUI(Object*) {}
void UIManager::ShowExpression() {}
Coroutine UIManager::HideExpression(Ref<Object>) { co_return; }

}  // namespace pe
