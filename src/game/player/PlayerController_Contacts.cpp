// Contacts of the player creature: eating small enemies, bouncing off equal
// and larger ones, the experience table, the eat chain, gain labels, bubbles
// and death effects.
#include <string_view>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/PlayerController.h"
#include "game/pools/InstancePool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ExpShow.h"
#include "game/ui/UIManager.h"

namespace pe {

namespace {

struct ExpRow {
    std::string_view name;
    PlayerController::ExpAward award;
};

// Keyed by copy name; orbs -1: the previous award's orb count stays.
constexpr ExpRow kExpTable[] = {
    {"YingYangEnemy(Clone)", {5, 1}},   {"YingYangEnemy_1(Clone)", {5, 1}}, {"Shrimp(Clone)", {5, 2}},
    {"BaoZiEnemy_1(Clone)", {10, 2}},   {"BaoZiEnemy_2(Clone)", {20, 3}},   {"BaoZiEnemy_3(Clone)", {30, 3}},
    {"BaoZiEnemy_4(Clone)", {40, 4}},   {"BaoZiEnemy_5(Clone)", {60, 4}},   {"BaoZiEnemy_6(Clone)", {80, 4}},
    {"BaoZiEnemy_7(Clone)", {100, 5}},  {"BaoZiEnemy_8(Clone)", {120, 5}},  {"BaoZiEnemy_9(Clone)", {160, 6}},
    {"BaoZiEnemy_10(Clone)", {50, -1}}, {"FishEnemy_1(Clone)", {10, 2}},    {"FishEnemy_2(Clone)", {15, 3}},
    {"FishEnemy_3(Clone)", {20, 3}},    {"FishEnemy_4(Clone)", {30, 3}},    {"FishEnemy_5(Clone)", {40, 4}},
    {"FishEnemy_6(Clone)", {60, 4}},    {"FishEnemy_7(Clone)", {80, 4}},    {"FishEnemy_8(Clone)", {100, 5}},
    {"FishEnemy_9(Clone)", {120, 5}},   {"FishEnemy_10(Clone)", {160, 6}},  {"Fish_puffer(Clone)", {50, -1}},
};

// Nutrient pellets and shrimp are swallowed without an attack.
bool IsSwallowedWhole(std::string_view name) {
    return name == "YingYangEnemy(Clone)" || name == "YingYangEnemy_1(Clone)" || name == "Shrimp(Clone)";
}

// The eat chain's sounds, by position in the chain.
const std::string* const kChainSounds[6] = {&GameUtil::DELETE_1NAME, &GameUtil::DELETE_2NAME,
                                            &GameUtil::DELETE_3NAME, &GameUtil::DELETE_4NAME,
                                            &GameUtil::DELETE_5NAME, &GameUtil::DELETE_6NAME};

AudioManager& Audio() {
    return *AudioManager::_instance;
}

// The amount a gain label shows: doubled while the double-experience boost runs.
int ShownAmount(int amount) {
    return GameUtil::GetInstance().isGetDoubleExp ? amount * 2 : amount;
}

// The gain label rises to its height and goes back to its pool.
constexpr float kLabelRise = 2.0f;
constexpr float kLabelRiseSeconds = 1.2f;

}  // namespace

const PlayerController::ExpAward* PlayerController::FindExpAward(const std::string& enemyName) {
    for (const ExpRow& row : kExpTable)
        if (row.name == enemyName) return &row.award;
    return nullptr;
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
    if (!UIManager::InPlay()) return;
    Object* other = collision.other.Get();
    if (other->CompareTag(kTagEnemyEqual)) {
        Log::Info("碰到敌人" + other->name());
        if (isInvincible) return;
        Log::Info("弹开");
        Bounce();
        Invoke("ResetRun", 1.0f, [this] { ResetRun(); });
    } else if (other->CompareTag(kTagEnemyLarger) && !isInvincible) {
        Log::Info("碰到更大的敌人" + other->name());
        Bounce();
        Invoke("ResetRun", 1.0f, [this] { ResetRun(); });
        if (!isAgainInjured) HurtStep();
    }
}

void PlayerController::Bounce() {
    Audio().PlayEffectAudio(GameUtil::PENGZHUANG_NAME);
    const Vec3 v = rigi->velocity();
    rigi->SetVelocity(Vec3(v.x, v.y, 8));
    isCanMove = false;
}

void PlayerController::OnTriggerEnter(Collider* other) {
    if (!isCanEatEnemy || !UIManager::InPlay() || !isMoving) return;
    Object* enemy = other->gameObject();
    if (enemy->CompareTag(kTagEnemyLittle)) {
        isCanEatEnemy = false;
        Log::Info("碰到敌人" + enemy->name());
        if (IsSwallowedWhole(enemy->name())) {
            Log::Info("1111");
            Audio().PlayEffectAudio(GameUtil::EATYINGYANG_NAME);
            PlayEatSoundEffect();
            Audio().PhoneVibrate(80);
            EnemyPool::instance->JudgeIsDie(enemy);
            const int amount = GetExp(enemy->name());
            ShowExp(enemy->position(), ShownAmount(amount));
            ShowBubble(enemy->position(), false);
            isCanEatEnemy = true;
        } else {
            gameObject()->LookAt(enemy->position());
            willKillEnemy = enemy;
            KillAttackEnemy();
            // Set after the kill: the first kill of a creature shows a bubble and a
            // death effect, every later one two death effects.
            enemyDieIsLarger = true;
            ShowBubble(enemy->position(), true);
        }
    } else if (enemy->CompareTag(kTagEnemyEqual) || enemy->CompareTag(kTagEnemyLarger)) {
        if (!isInvincible) return;
        Log::Info("无敌攻击" + enemy->name());
        isCanEatEnemy = false;
        AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Attack);
        willKillEnemy = enemy;
        enemyDieIsLarger = true;
        // The attack clip's strike calls KillAttackEnemy.
    } else if (enemy->CompareTag(kTagEnemyAD)) {
        Log::Info("遇到鱿鱼或者河豚了");
        UIManager::_instance->PauseGameForAd();
    }
}

void PlayerController::KillAttackEnemy() {
    Log::Info("回收敌人展示经验");
    Audio().PlayEffectAudio(GameUtil::EAT_NAME);
    PlayEatSoundEffect();
    Audio().PhoneVibrate(80);
    Object* enemy = willKillEnemy.Get();
    EnemyPool::instance->JudgeIsDie(enemy);
    const int amount = GetExp(enemy->name());
    ShowExp(enemy->position(), ShownAmount(amount));
    ShowBubble(enemy->position(), enemyDieIsLarger);
    isCanEatEnemy = true;
}

int PlayerController::GetExp(const std::string& enemyName) {
    const ExpAward* award = FindExpAward(enemyName);
    if (!award) return 1;
    DataSave::getInstance().SetGetExpValue(award->exp);
    if (award->orbs >= 0) expPointNum = award->orbs;
    return award->exp;
}

void PlayerController::PlayEatSoundEffect() {
    if (eatIndex < 0 || eatIndex > 5) return;
    const int index = eatIndex;
    Audio().PlayEffectAudio_1(*kChainSounds[index]);
    isCanCountTime = true;
    eatInterVal = 2;
    eatIndex = index == 5 ? 0 : index + 1;
    if (index == 2 || index == 5) UIManager::_instance->ShowExpression();
}

void PlayerController::ShowExp(const Vec3& position, int amount) {
    Object* label = InstancePool::CreateObject(expTemplate, expParent, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
    if (!camera) camera = Camera::main();  // the scene's camera came after this creature's first frame
    const Vec3 screen = camera->WorldToScreenPoint(position);
    label->SetPosition(Vec3(screen.x, screen.y, 0));
    // The label's own component shows the digits, rises and runs the level-up check.
    if (ExpShow* show = label->GetComponent<ExpShow>()) {
        show->Init(amount);
    } else {
        // A bare label rises and goes back to its pool. The current creature gives
        // it back; with none (between a clear and the next spawn) the pool takes it
        // directly, so no label is left on screen.
        Ref<Object> handle = label;
        DOLocalMoveY(label, kLabelRise, kLabelRiseSeconds).OnComplete([handle] {
            Object* l = handle.TryGet();
            if (!l) return;
            if (PlayerController* pc = instance.TryGet())
                pc->ReleaseExpUI(l);
            else
                InstancePool::ReleaseObject(handle);
        });
    }
    UIManager& ui = *UIManager::_instance;
    ui.StartCoroutine(ui.GetExpPoint(position, expPointNum));
}

void PlayerController::ReleaseExpUI(Object* label) {
    InstancePool::ReleaseObject(label);
}

void PlayerController::ShowBubble(const Vec3& p, bool isLarger) {
    Object* tmpl = isLarger ? enemyDieParticle.Get() : bubbleTemplate.Get();
    const Vec3 at = isLarger ? Vec3(p.x, p.y - 10, p.z) : p;
    Object* copy = InstancePool::CreateObject(tmpl, bubbleParent, at, Quat(1, 0, 0, 0));
    StartCoroutine(ReleaseBubble(copy));
}

Coroutine PlayerController::ReleaseBubble(Ref<Object> bubble) {
    co_await WaitForSeconds(4);
    InstancePool::ReleaseObject(bubble);
}

void PlayerController::RealeaseAllBubble() {
    // Released copies stay under the container, so a snapshot visits each once.
    const auto children = bubbleParent->children();
    for (const auto& child : children)
        if (child->activeSelf()) InstancePool::ReleaseObject(child.get());
}

bool PlayerController::JudgeIsHarm(const std::string& enemyName) {
    return enemyName == "Sphere(Clone)";
}

}  // namespace pe
