// A tiny game scene for the player tests: a main camera, the interface
// controller, the containers of labels and bubbles, a spawner and camera
// follower, and player/label/bubble/death templates.
#pragma once
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/CamerFollow.h"
#include "game/player/PhysicsStandIn.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLinksStandIn.h"
#include "game/player/PlayerPool.h"
#include "content/ui/game_interface.h"
#include "game/ui/UIManager.h"

namespace pe::testing_player {

class PlayerScene : public ::testing::Test {
public:
    void SetUp() override {
        Log::SetStderr(false);
        player_links::standIn().Reset();
        auto& s = player_links::standIn();

        Object* cam = Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 31;

        ui = Object::Create("UI")->AddComponent<UIManager>();
        Object::Create("ExpParent");
        Object::Create("BubbleParent");
        content::BuildGameInterface(ui);  // after the fixture's own "ExpParent", which the creature finds
        follow = Object::Create("CameraFollow")->AddComponent<CamerFollow>();

        labelTemplate = Object::CreateTemplate("ExpLabel");
        bubbleTemplate = Object::CreateTemplate("Bubble");
        dieTemplate = Object::CreateTemplate("EnemyDie");
        normal = std::make_shared<Material>();
        invincible = std::make_shared<Material>();

        for (int level = 0; level < 19; ++level) s.playerTemplates.push_back(MakePlayerTemplate(level));
    }

    // A creature template: skin child with a skinned renderer, shield child,
    // box collider 2 high, body, animator and the player components.
    Object* MakePlayerTemplate(int level) {
        Object* t = Object::CreateTemplate("Player_" + std::to_string(level));
        t->SetTag("Player");
        Object* skin = Object::Create("skin", t);
        skin->AddComponent<SkinnedMeshRenderer>();
        Object* shield = Object::Create("Protect", t);
        shield->SetActive(false);
        t->AddComponent<BoxCollider>()->size = Vec3(1, 2, 1);
        t->AddComponent<Rigidbody>();
        CreatureMotion motion;
        motion.attackEvent = "KillAttackEnemy";
        t->AddComponent<Animator>(BuildCreatureAnimator(motion));
        t->AddComponent<AnimationScript_Player>();
        auto* pc = t->AddComponent<PlayerController>();
        pc->expTemplate = labelTemplate;
        pc->bubbleTemplate = bubbleTemplate;
        pc->enemyDieParticle = dieTemplate;
        pc->twoMaters = {normal, invincible};
        return t;
    }

    // A live creature of the saved level, through the instance pool, after its first frame.
    PlayerController* SpawnPlayer() {
        Object* p = player_links::CreateObject(player_links::PlayerTemplate(player_links::SavedLevel()), nullptr,
                                               Vec3(295, 75.1977f, 275), Quat(1, 0, 0, 0));
        engine.Frame(0.001);  // first frame, no physics tick
        return p->GetComponent<PlayerController>();
    }

    // An enemy copy with a name, a size tag and a trigger-side collider.
    Collider* MakeEnemy(const std::string& name, const std::string& tag, Vec3 at = Vec3(296, 76.19362f, 275)) {
        Object* e = Object::Create(name);
        e->SetTag(tag);
        e->SetPosition(at);
        return e->AddComponent<BoxCollider>();
    }

    static Collision Touch(Collider* c) { return Collision{c->gameObject(), c, Vec3(0), Vec3(0)}; }

    int ActiveChildren(const std::string& parent, const std::string& prefix) {
        int n = 0;
        for (auto& ch : Find(parent)->children())
            if (ch->activeSelf() && ch->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Engine engine;
    Camera* camera = nullptr;
    UIManager* ui = nullptr;
    CamerFollow* follow = nullptr;
    Object* labelTemplate = nullptr;
    Object* bubbleTemplate = nullptr;
    Object* dieTemplate = nullptr;
    std::shared_ptr<Material> normal, invincible;
};

}  // namespace pe::testing_player
