// A tiny game scene for the player tests: a main camera, the interface
// controller, the saved progress in the engine's in-memory settings store, the
// template table with player/label/bubble/death templates, the instance pool,
// the enemy population (one empty enemy kind), the sound player on the null
// mixer, the containers of labels and bubbles, a spawner and camera follower.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/templates/creature_templates.h"
#include "content/ui/game_interface.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/CamerFollow.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/pools/InstancePool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace pe::testing_player {

class PlayerScene : public ::testing::Test {
  public:
    void SetUp() override {
        Log::SetStderr(false);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        GameUtil::GetInstance().isCanStartGame = true;  // play has started

        Object* cam = Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 31;

        // The pool loads the catalogue when created (no resources here: it logs
        // that); every level then lists one enemy kind with no quota, and
        // needs more experience than any test gathers.
        Object::Create("InstancePool")->AddComponent<InstancePool>();
        std::string levels;
        for (int l = 0; l < 20; ++l)
            levels +=
                (l ? "," : "") + std::string(R"({"upgradeExp":100000,"playerName":"Cell","playerDec":"",)"
                                             R"("enemyDataArr":[{"enemyIndex":0,"enemyDensity":0}]})");
        GameUtil::GetInstance().speiesData = JsonValue::Parse("[" + levels + "]");

        // Every sound the creature plays, as short generated clips; three
        // sources: music, effects, second effects.
        for (const std::string* name :
             {&GameUtil::EAT_NAME, &GameUtil::EATYINGYANG_NAME, &GameUtil::PENGZHUANG_NAME,
              &GameUtil::DELETE_1NAME, &GameUtil::DELETE_2NAME, &GameUtil::DELETE_3NAME,
              &GameUtil::DELETE_4NAME, &GameUtil::DELETE_5NAME, &GameUtil::DELETE_6NAME})
            engine.audio().RegisterClip("Sound",
                                        AudioClip::FromSamples(*name, std::vector<int16_t>(50, 100), 1000));
        Object* sound = Object::Create("AudioManager");
        for (int i = 0; i < 3; ++i) sound->AddComponent<AudioSource>();
        audio = sound->AddComponent<AudioManager>();

        ui = Object::Create("UI")->AddComponent<UIManager>();
        Object::Create("ExpParent");
        Object::Create("BubbleParent");
        content::BuildGameInterface(ui);  // after the fixture's own "ExpParent", which the creature finds
        follow = Object::Create("CameraFollow")->AddComponent<CamerFollow>();

        labelTemplate = Object::CreateTemplate("ExpLabel");
        bubbleTemplate = Object::CreateTemplate("Bubble");
        dieTemplate = Object::CreateTemplate("EnemyDie");

        // The creatures are the game's own templates, as the scene has them.
        types = Object::Create("SpeciesTypes")->AddComponent<SpeciesTypes>();
        for (Object* t : content::BuildPlayerTemplates()) {
            auto* pc = t->GetComponent<PlayerController>();
            pc->expTemplate = labelTemplate;
            pc->bubbleTemplate = bubbleTemplate;
            pc->enemyDieParticle = dieTemplate;
            types->speciesTypes_Player.push_back(t);
        }
        normal = PlayerTemplate(0)->GetComponent<PlayerController>()->twoMaters[0];
        invincible = PlayerTemplate(0)->GetComponent<PlayerController>()->twoMaters[1];
        types->speciesTypes_Enemy.push_back(Object::CreateTemplate("Filler"));
        enemies = Object::Create("EnemyPool")->AddComponent<EnemyPool>();

        // The scene's spawner, kept inactive so that it spawns nothing itself;
        // SpawnPlayer hands it each creature, as the enemies find the player there.
        Object* spawnerObject = Object::Create("Spawner");
        spawnerObject->SetActive(false);
        spawner = spawnerObject->AddComponent<PlayerPool>();
        PlayerPool::instance = spawner;
    }

    void TearDown() override {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }

    Object* PlayerTemplate(int level) {
        return types->speciesTypes_Player.at(static_cast<size_t>(level)).Get();
    }
    static void SetLevel(int level) { DataSave::getInstance().SetCurrentLevel(level); }
    static int SavedLevel() { return DataSave::getInstance().GetCurrentLevel(); }
    static int SavedExp() { return DataSave::getInstance().GetExpValue(); }

    // A live creature of the saved level, through the instance pool, after its first frame.
    PlayerController* SpawnPlayer() {
        Object* p = InstancePool::CreateObject(PlayerTemplate(SavedLevel()), nullptr,
                                               Vec3(295, 75.1977f, 275), Quat(1, 0, 0, 0));
        spawner->currentPlayer = p;
        engine.Frame(0.001);  // first frame, no physics tick
        return p->GetComponent<PlayerController>();
    }

    // A live enemy of the population (after the first frame, which builds it):
    // a pooled copy named `name` ("FishEnemy_1(Clone)" is a copy of
    // "FishEnemy_1") with a size tag and a box collider.
    Collider* MakeEnemy(const std::string& name, const std::string& tag,
                        Vec3 at = Vec3(296, 76.19362f, 275)) {
        const std::string suffix = "(Clone)";
        const bool isCopy = name.size() > suffix.size() && name.ends_with(suffix);
        const std::string base = isCopy ? name.substr(0, name.size() - suffix.size()) : name;
        Ref<Object>& tmpl = enemyTemplates[base];
        if (!tmpl.IsAlive()) {
            tmpl = Object::CreateTemplate(base);
            tmpl->AddComponent<BoxCollider>();
        }
        Object* e = InstancePool::CreateObject(tmpl, enemies->gameObject(), at, Quat(1, 0, 0, 0));
        if (!isCopy) e->SetName(name);
        e->SetTag(tag);
        enemies->enemyList.push_back(e);
        return e->GetComponent<BoxCollider>();
    }

    static Collision Touch(Collider* c) { return Collision{c->gameObject(), c, Vec3(0), Vec3(0)}; }

    int ActiveChildren(const std::string& parent, const std::string& prefix) {
        int n = 0;
        for (auto& ch : Find(parent)->children())
            if (ch->activeSelf() && ch->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // Sounds started on the sound player's effect sources, oldest first:
    // (0, clip) on the first effect source, (1, clip) on the second.
    std::vector<std::pair<int, std::string>> Sounds() {
        const int first = static_cast<AudioSource*>(audio->effectAudioSource.Get())->channel();
        const int second = static_cast<AudioSource*>(audio->effectAudioSource_1.Get())->channel();
        std::vector<std::pair<int, std::string>> out;
        for (const NullMixer::Played& p : engine.audio().nullMixer()->played()) {
            if (p.channel == first && first >= 0) out.emplace_back(0, p.clip);
            if (p.channel == second && second >= 0) out.emplace_back(1, p.clip);
        }
        return out;
    }
    void ForgetSounds() { engine.audio().nullMixer()->ClearRecord(); }

    Engine engine;
    Camera* camera = nullptr;
    UIManager* ui = nullptr;
    AudioManager* audio = nullptr;
    CamerFollow* follow = nullptr;
    SpeciesTypes* types = nullptr;
    EnemyPool* enemies = nullptr;
    PlayerPool* spawner = nullptr;
    Object* labelTemplate = nullptr;
    Object* bubbleTemplate = nullptr;
    Object* dieTemplate = nullptr;
    std::map<std::string, Ref<Object>> enemyTemplates;
    /// Level 0's skins: normal and invincible.
    std::shared_ptr<Material> normal, invincible;
};

}  // namespace pe::testing_player
