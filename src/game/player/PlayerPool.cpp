/*
 * Turns the saved level into a visible creature: the level picks a template, InstancePool supplies
 * a copy, and tweens grow it and ease the camera. Enabling the component runs CreatePlayer, which
 * also updates UIManager and CamerFollow, so those, SpeciesTypes and InstancePool must already
 * have their instances set. The field-of-view tween writes defaultFOVValue, and Update carries
 * that to the main camera.
 */
#include "game/player/PlayerPool.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/data/SpeciesTypes.h"
#include "game/player/CamerFollow.h"
#include "game/pools/InstancePool.h"
#include "game/ui/UIManager.h"

namespace pe {

namespace {

Camera& MainCamera() {
    Camera* c = Camera::main();
    if (!c) throw MissingReferenceError("the scene has no main camera");
    return *c;
}

}  // namespace

PlayerPool& PlayerPool::Get() {
    if (PlayerPool* p = instance.TryGet()) return *p;
    throw MissingReferenceError("there is no player spawner (PlayerPool) in the scene");
}

// Fails in two distinct ways: Get() raises when the spawner is missing, and this method raises
// when the spawner exists without a live creature.
Object& PlayerPool::CurrentPlayer() {
    if (Object* p = Get().currentPlayer.TryGet()) return *p;
    throw MissingReferenceError("the player spawner (PlayerPool) has no creature");
}

void PlayerPool::Awake() {
    instance = this;
}

void PlayerPool::OnEnable() {
    CreatePlayer();
}

void PlayerPool::Start() {
    Log::Info("当前关卡" + std::to_string(DataSave::getInstance().GetCurrentLevel()));
}

void PlayerPool::Update() {
    // The camera follows the tweened value only while the tween is under way.
    if (defaultFOVValue != targetFOV) MainCamera().fieldOfView = defaultFOVValue;
}

void PlayerPool::CreatePlayer() {
    const int level = DataSave::getInstance().GetCurrentLevel();
    // The saved level is cast directly to Species, so level numbers and enum values have to stay
    // in step.
    Object* tmpl = SpeciesTypes::_instance->GetTemplateByPlayerType(static_cast<Species>(level)).Get();
    Object* player = GetPlayer(tmpl, beginPos, Quat(1, 0, 0, 0));
    currentPlayer = player;
    // The pool sets position and rotation but not scale, so zero is set here for the growth to
    // start from nothing.
    player->SetLocalScale(Vec3(0));

    UIManager& ui = *UIManager::_instance;
    // Read now because the scale tween clears isUpLevel when it completes, one second later.
    if (ui.isUpLevel) {
        if (Object* effect = player->FindChild("LeveUp")) {
            Log::Info("播放升级粒子");
            effect->SetActive(true);
            Invoke("PlayShengJiTeXiao", 1.0f, [this] { PlayShengJiTeXiao(); });
        }
    }

    DOScale(player, GetPlayerSpeciesScale(), 1.0f).OnComplete([] {
        UIManager& u = *UIManager::_instance;
        u.isUpLevel = false;
        u.ShowSpeiesInfo();
    });

    CamerFollow::instance->playerTarget = player;
    ui.isDie = false;
    // Seeded from the camera before targetFOV changes, so the first values Update copies cause no
    // jump.
    defaultFOVValue = MainCamera().fieldOfView;
    ChangeCameraFOV();
}

// Destroys the creature without telling the pool. A copy still handed out stays marked in use, so
// the next request gets a different one.
void PlayerPool::ClearPlayer() {
    if (Object* p = currentPlayer.TryGet()) Destroy(p);
}

Object* PlayerPool::GetPlayer(Object* tmpl, const Vec3& position, const Quat& rotation) {
    return InstancePool::CreateObject(tmpl, gameObject(), position, rotation);
}

float PlayerPool::GetPlayerSpeciesScale() {
    return CreatureTable::PlayerScale(DataSave::getInstance().GetCurrentLevel());
}

// Results stay within 0 to 4, matching the five entries of fovValueArr. Level 5 gives index 2 and
// so 51 degrees; level 18 gives index 4 and 65 degrees.
int PlayerPool::FovIndexForLevel(int level) {
    switch (level) {
        case 3:
        case 12:
            return 1;
        case 4:
        case 5:
        case 6:
        case 13:
        case 14:
        case 15:
        case 16:
            return 2;
        case 7:
        case 8:
        case 17:
            return 3;
        case 18:
            return 4;
        default:
            return 0;  // 0-2, 9-11 and any level outside 0..18
    }
}

void PlayerPool::ChangeCameraFOV() {
    targetFOV = fovValueArr[FovIndexForLevel(DataSave::getInstance().GetCurrentLevel())];
    const float from = MainCamera().fieldOfView;
    // The frame tick stops copying once the value reaches the target, so the
    // last step of the tween would never reach the camera: it is put there on completion.
    DOFloat(
        Ref<Component>(this), [from] { return from; }, [this](float v) { defaultFOVValue = v; }, targetFOV,
        3.0f)
        .OnComplete([this] {
            // The camera is looked up again because three seconds have passed and the scene may no
            // longer have one.
            if (Camera* c = Camera::main()) c->fieldOfView = targetFOV;
        });
}

// Invoked one second after a level-up spawn; a creature without this child is left unchanged.
void PlayerPool::PlayShengJiTeXiao() {
    if (Object* effect = currentPlayer->FindChild("shengji")) {
        Log::Info("播放升级粒子");
        effect->SetActive(true);
    }
}

void PlayerPool::ReleasePlayer(Object* copy) {
    InstancePool::ReleaseObject(copy);
}

}  // namespace pe
