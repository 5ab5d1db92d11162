// UIManager: the boosts. The speed boost (Space key or the speed button held:
// the creature moves addSpeedTimes faster and shows its trail while the charge
// lasts, then the charge refills), the flying advert button offering
// invincibility or double experience for 15 seconds by rewarded video, and the
// map-change panel's double experience.
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/data/GameUtil.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"
#include "game/ui/ui_links.h"

namespace pe {

namespace {

namespace L = ui_links;

std::string Number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A countdown's seconds as the label shows them ("14秒").
std::string SecondsText(float v) {
    return Number(v) + "秒";
}

// The speed boost's trail on a creature.
void ShowTrail(Object* creature, bool on) {
    if (!creature) return;
    if (Object* trail = creature->FindChild("tuowei")) trail->SetActive(on);
}

}  // namespace

void UIManager::Update() {
    if (Input::GetKeyDown(Key::Space))
        AddSpeed();
    else if (Input::GetKeyUp(Key::Space))
        CancelAddSpeed();
}

void UIManager::AddSpeed() {
    if (addSpeedCount < addSpeedAllCount) return;
    PlayerController* pc = PlayerController::instance.TryGet();
    if (!pc) return;  // between a creature and the next: nothing to speed up
    isCanAddSpeed = true;
    pc->moveSpeed *= static_cast<float>(addSpeedTimes);
    boostedPlayer_ = pc;
    ShowTrail(PlayerPool::instance->currentPlayer.TryGet(), true);
    Log::Info("加速开始，速度" + Number(pc->moveSpeed));
}

void UIManager::EndSpeedBoost() {
    isCanAddSpeed = false;
    // The speed goes back on the creature that was sped up: a creature made
    // since (an evolution, restart or revival) already runs at its own speed.
    if (PlayerController* pc = boostedPlayer_.TryGet()) {
        pc->moveSpeed /= static_cast<float>(addSpeedTimes);
        ShowTrail(pc->gameObject(), false);
        Log::Info("加速结束，速度" + Number(pc->moveSpeed));
    }
    boostedPlayer_ = Ref<PlayerController>();
}

void UIManager::CancelAddSpeed() {
    if (!isCanAddSpeed) return;
    EndSpeedBoost();
}

void UIManager::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    Image* charge = addSpeedBtn.Get();
    if (isCanAddSpeed) {
        addSpeedCount -= dt;
        charge->SetFillAmount(addSpeedCount / addSpeedAllCount);
        if (addSpeedCount <= 0) EndSpeedBoost();
    } else if (addSpeedCount >= addSpeedAllCount) {
        addSpeedCount = addSpeedAllCount;
    } else {
        addSpeedCount += dt;
        charge->SetFillAmount(addSpeedCount / addSpeedAllCount);
        const bool refilling = charge->fillAmount() != 1.0f;
        if (!refilling && charge->gameObject()->activeSelf()) Log::Info("加速充能已满");
        charge->gameObject()->SetActive(refilling);
    }
}

void UIManager::FlyLookAd() {
    InvokeRepeating("StartFlyLookAd", 5.0f, changeEffectTime, [this] { StartFlyLookAd(); });
}

void UIManager::StartFlyLookAd() {
    lookAdImg->sprite = Entry(adSprArr, effectIndex != 0 ? 1 : 0);
    lookAdImg->gameObject()->SetActive(true);
    Log::Info(effectIndex != 0 ? "飞行广告：双倍经验" : "飞行广告：无敌");
}

void UIManager::LookAdGetEffect() {
    lookAdImg->gameObject()->SetActive(false);
    Ref<UIManager> self = this;
    if (effectIndex == 0) {
        L::ShowVideo([self] {
            if (UIManager* ui = self.TryGet()) ui->GrantInvincible();
        });
    } else {
        L::ShowVideo([self] {
            if (UIManager* ui = self.TryGet()) ui->GrantDoubleExp();
        });
    }
}

void UIManager::GrantInvincible() {
    effectTime_Invincible = 15;
    PlayerController::instance->SetInvincible();
    invincible->SetActive(true);
    Log::Info("无敌开始");
    StartCoroutine(CountTimeInvincible());
}

void UIManager::GrantDoubleExp() {
    effectTime_DoubleEffect = 15;
    GameUtil::GetInstance().isGetDoubleExp = true;
    doubleExp->SetActive(true);
    Log::Info("双倍经验开始");
    StartCoroutine(CountTimeDoubleExp());
}

void UIManager::LookAdDoubleExp() {
    Ref<UIManager> self = this;
    L::ShowVideo([self] {
        UIManager* ui = self.TryGet();
        if (!ui) return;
        L::PlayEffect(GameUtil::BTN_NAME);
        GameUtil::GetInstance().isGetDoubleExp = true;
        ui->CloseUpLevelPanel();
    });
}

Coroutine UIManager::CountTimeInvincible() {
    while (effectTime_Invincible > 0) {
        co_await WaitForSeconds(1);
        effectTime_Invincible -= 1;
        invincibleTxt->text = SecondsText(effectTime_Invincible);
        if (effectTime_Invincible == 0) {
            if (PlayerController* pc = PlayerController::instance.TryGet()) pc->CancleInvincible();
            invincible->SetActive(false);
            effectIndex = 1;
            Log::Info("无敌结束");
        }
    }
}

Coroutine UIManager::CountTimeDoubleExp() {
    while (effectTime_DoubleEffect > 0) {
        co_await WaitForSeconds(1);
        effectTime_DoubleEffect -= 1;
        doubleExpTxt->text = SecondsText(effectTime_DoubleEffect);
        if (effectTime_DoubleEffect == 0) {
            GameUtil::GetInstance().isGetDoubleExp = false;
            doubleExp->SetActive(false);
            effectIndex = 0;
            Log::Info("双倍经验结束");
        }
    }
}

}  // namespace pe
