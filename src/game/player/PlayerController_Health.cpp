// Health, protection time and invincibility of the player creature.
#include "game/player/PlayerController.h"

#include "game/ui/UIManager.h"

namespace pe {

void PlayerController::HurtStep() {
    isCanShowHP = true;
    --playerHP;
    Invoke("SetHPHide", 2.0f, [this] { SetHPHide(); });
    UIManager& ui = *UIManager::_instance;
    if (playerHP > 0) {
        StopAgainInjured();
        ui.Injured();
        InvokeRepeating("SetShowSkin", 0.5f, 0.5f, [this] { SetShowSkin(); });
    } else {
        ui.ShowFailPanel();
        ui.isDie = true;
    }
}

void PlayerController::SetHPHide() {
    isCanShowHP = false;
}

void PlayerController::StopAgainInjured() {
    isAgainInjured = true;
    Object* shield = gameObject()->FindChild("Protect");
    if (!shield) throw MissingReferenceError("the creature has no \"Protect\" child");
    shield->SetActive(true);
}

void PlayerController::SetShowSkin() {
    if (!isAgainInjured) return;
    skinMeshObj->SetActive(false);
    StartCoroutine(AgainFlicker());
}

Coroutine PlayerController::AgainFlicker() {
    co_await WaitForSeconds(0.3f);
    skinMeshObj->SetActive(true);
    if (--flickerTimes <= 0) {
        if (Object* shield = gameObject()->FindChild("Protect")) shield->SetActive(false);
        CancelInvoke("SetShowSkin");
        isAgainInjured = false;
        flickerTimes = 6;
    }
}

void PlayerController::SetInvincible() {
    isInvincible = true;
    ApplySkinMaterial(1);
}

void PlayerController::CancleInvincible() {
    isInvincible = false;
    ApplySkinMaterial(0);
}

Coroutine PlayerController::Recover() {
    co_await WaitForSeconds(0.5f);
    // The glow flicker on the skin is stopped here once that effect exists.
}

void PlayerController::PlayRedLight() {}
void PlayerController::PlayWhiteLight() {}
void PlayerController::RecoverFormRed() {}

// The level label and health bar above the creature are drawn here.
void PlayerController::OnGUI() {}

}  // namespace pe
