// Health, protection time and invincibility of the player creature.
#include "game/player/PlayerController.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "game/data/GameUtil.h"
#include "game/effects/Glinting.h"
#include "game/enemies/EnemyLabels.h"
#include "game/ui/UIManager.h"

namespace pe {

// OnCollisionEnter calls this only when the creature is neither invincible nor in its protection
// time; the method checks neither itself, so another caller would take a health point regardless.
void PlayerController::HurtStep() {
    isCanShowHP = true;
    --playerHP;
    Log::Info("受伤，剩余生命" + std::to_string(playerHP));
    Invoke("SetHPHide", 2.0f, [this] { SetHPHide(); });
    UIManager& ui = *UIManager::_instance;
    if (playerHP > 0) {
        StopAgainInjured();
        ui.Injured();
        // Blinks start 0.5, 1.0 and so on to 3.0 s after the hit, and each restores the skin 0.3 s
        // later, before the next one begins. Six blinks therefore end the protection about 3.3 s
        // after the hit.
        InvokeRepeating("SetShowSkin", 0.5f, 0.5f, [this] { SetShowSkin(); });
    } else {
        ui.ShowFailPanel();
        ui.isDie = true;
    }
}

void PlayerController::SetHPHide() {
    isCanShowHP = false;
}

// The flag makes OnCollisionEnter skip HurtStep, though a larger enemy still bounces the creature.
// AgainFlicker clears it.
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
    // The sixth blink takes the count from 1 to 0, stops the repeating call and refills the count
    // for the next hit.
    if (--flickerTimes <= 0) {
        if (Object* shield = gameObject()->FindChild("Protect")) shield->SetActive(false);
        CancelInvoke("SetShowSkin");
        isAgainInjured = false;
        flickerTimes = 6;
    }
}

// Besides blocking harm, the flag turns trigger contacts with equal and larger enemies into
// attacks in OnTriggerEnter.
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
    Object* o = gameObject();
    if (o->childCount() == 0) throw MissingReferenceError("the creature has no skin child");
    auto* glow = o->GetChild(0)->GetComponent<Glinting>();
    if (!glow) throw MissingReferenceError("the creature's skin has no Glinting");
    glow->isPlayFlicker = false;
    glow->StopGlinting();
}

void PlayerController::PlayRedLight() {}
void PlayerController::PlayWhiteLight() {}
void PlayerController::RecoverFormRed() {}

// The level label and, while shown, the health bar, above the creature and
// following it on screen. GUI rectangles have their origin top-left.
void PlayerController::OnGUI() {
    const UIManager& ui = *UIManager::_instance;
    if (ui.IsPlaySuspended() || GameUtil::GetInstance().isStopGame) return;
    if (!camera) camera = Camera::main();  // a GUI pass before the first frame
    if (!camera) return;
    const Vec3 p = gameObject()->position();
    const Vec3 s = camera->WorldToScreenPoint(Vec3(p.x, p.y + playerHeight, p.z));
    if (s.z <= 0) return;  // behind the camera
    // Screen points are measured from the bottom and GUI rectangles from the top: at height 1080,
    // a point at 800 becomes 280.
    const float Y = static_cast<float>(Screen::height()) - s.y;
    // The label and bar follow the interface's scale, as the enemies' labels do.
    const float k = EnemyLabels::LabelScale();
    GUIStyle& style = GUI::skin().label;
    // The full-health image sets the row height and bar width at every health value, so the layout
    // stays put as health drops.
    const Vec2 size = style.CalcSize(GUIContent(blood_red)) * k;
    const float w = size.x, h = size.y;
    if (!ui.leveBg) throw MissingReferenceError("the interface has no level label background");
    const float b = static_cast<float>(ui.leveBg->width()) * k;
    const Rect background(s.x - 0.5f * w, Y - 2 * h, 1.5f * b, h);
    GUI::DrawTexture(background, ui.leveBg);
    GUI::color = Color::black();
    style.fontSize = EnemyLabels::FontSize(k);
    style.fontStyle = FontStyle::Bold;
    GUI::Label(Rect(s.x - w / 2.7f, Y - 2.1f * h, b, h), playerName);
    // Recorded before the early returns below, so enemy labels keep clear of the level label even
    // while the bar is hidden.
    labelBounds = background;
    labelFrame = Time::frameCount();
    if (playerHP < 1 || !isCanShowHP) return;
    GUI::color = Color::yellow();
    const TexturePtr* fill = playerHP == 3   ? &blood_red
                             : playerHP == 2 ? &blood_red_1
                             : playerHP == 1 ? &blood_red_2
                                             : nullptr;
    if (!fill) return;
    const Rect bar(s.x - 0.5f * w, Y - h, w, h);
    GUI::DrawTexture(bar, blood_black);
    // The fill is as wide as its own scaled image, not a computed fraction of the bar; with no
    // image the width is 0.
    const float fillWidth = *fill ? static_cast<float>((*fill)->width()) * k : 0;
    GUI::DrawTexture(Rect(bar.x, bar.y, fillWidth, h), *fill);
    // The label spans Y - 2h to Y - h and the bar continues to Y, so together they are 2h high.
    labelBounds = Rect(background.x, background.y, std::max(background.width, bar.width), 2 * h);
}

}  // namespace pe
