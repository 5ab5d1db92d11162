// The player creature: spawn and grow-in, camera, steering, contacts by size
// tag, the experience table, the eat chain and the animation states.
#include <cmath>

#include "game/player/AnimationScript_Enemy.h"
#include "game/player/Game.h"
#include "player_fixture.h"

namespace pe::testing_player {
namespace {

using PlayerTest = PlayerScene;

// --- spawning, grow-in and the camera -------------------------------------------

TEST_F(PlayerTest, SpawnPlacesCreatureAtScaleZeroAndGrowsItInOverOneSecond) {
    // The flag starts out set, so the check further down shows that the spawn itself clears it. No
    // frame runs between adding the component and those checks: all they read must be in place
    // when AddComponent returns.
    ui->isDie = true;
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();  // activation spawns
    Object* p = pool->currentPlayer.Get();
    EXPECT_EQ(p->position(), Vec3(295, 75.1977f, 275));
    EXPECT_EQ(p->localScale(), Vec3(0));
    EXPECT_EQ(p->parent(), pool->gameObject());
    EXPECT_FALSE(ui->isDie);  // cleared at once, not after the grow-in
    EXPECT_EQ(follow->playerTarget.TryGet(), p);
    EXPECT_EQ(PlayerController::instance.TryGet(), p->GetComponent<PlayerController>());

    // Set only after the spawn, so the spawn does not see an evolution in progress and the later
    // check covers just the clearing at the end of the grow-in.
    ui->isUpLevel = true;
    engine.RunSeconds(0.5);
    EXPECT_GT(p->localScale().x, 0.0f);
    EXPECT_LT(p->localScale().x, 1.0f);
    EXPECT_TRUE(ui->isUpLevel);
    // 0.5 s plus 0.6 s makes 1.1 s, a little past the one-second grow-in, so the final scale does
    // not hang on the exact frame in which it ends.
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(p->localScale().x, 1.0f);
    EXPECT_FALSE(ui->isUpLevel);  // the end of the grow-in ends the evolution
}

// Level 18 has the widest step, 65. The two runs look at the ease at 1.5 s, where it must lie
// strictly between 31 and 65, and at 3.1 s, just after it has finished.
TEST_F(PlayerTest, FieldOfViewEasesToTheLevelStepOverThreeSeconds) {
    SetLevel(18);
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();
    EXPECT_FLOAT_EQ(pool->targetFOV, 65);
    EXPECT_FLOAT_EQ(pool->defaultFOVValue, 31);  // the camera's value at creation
    engine.RunSeconds(1.5);
    EXPECT_GT(camera->fieldOfView, 31.0f);
    EXPECT_LT(camera->fieldOfView, 65.0f);
    engine.RunSeconds(1.6);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65.0f);
    // The grow-in does not end at 1 for every level: the level 18 creature comes to rest at 0.3,
    // where the level 0 creature reaches 1.
    EXPECT_FLOAT_EQ(pool->currentPlayer->localScale().x, 0.3f);
}

TEST_F(PlayerTest, FieldOfViewStepsByLevel) {
    struct Case {
        int level;
        float fov;
    };
    // Levels 9, 12 and 17 repeat the steps of 0, 3 and 8, nine levels earlier. Level 18 has a step
    // to itself, and 19 and -1, outside the levels with a creature, fall back to 35.
    const Case cases[] = {{0, 35},  {1, 35},  {2, 35},  {3, 43},  {8, 61},  {9, 35},
                          {12, 43}, {16, 51}, {17, 61}, {18, 65}, {19, 35}, {-1, 35}};
    // The array is indexed without a bounds check, so FovIndexForLevel must return 0 to 4 even for
    // the two out-of-range levels.
    const std::array<float, 5> steps{35, 43, 51, 61, 65};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(steps[PlayerPool::FovIndexForLevel(c.level)], c.fov) << "level " << c.level;
}

TEST_F(PlayerTest, SpawnDuringEvolutionPlaysBothLevelUpEffects) {
    ScopedLogCapture log;
    Object* t = PlayerTemplate(0);
    // The effect objects go on the template, inactive, before the pool exists, because the spawned
    // creature is a copy of the template and has only the children present when it is made.
    Object::Create("LeveUp", t)->SetActive(false);
    Object::Create("shengji", t)->SetActive(false);
    ui->isUpLevel = true;
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();
    Object* p = pool->currentPlayer.Get();
    EXPECT_TRUE(p->FindChild("LeveUp")->activeSelf());
    EXPECT_FALSE(p->FindChild("shengji")->activeSelf());
    // One effect is on as soon as the creature spawns, the other waits for the end of the grow-in.
    // 1.05 s is just past that point.
    engine.RunSeconds(1.05);
    EXPECT_TRUE(p->FindChild("shengji")->activeSelf());
    EXPECT_EQ(log.Count("播放升级粒子"), 2);
}

TEST_F(PlayerTest, ClearPlayerDestroysTheCreatureAndARespawnUsesTheSpawnPoint) {
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();
    // Kept as a Ref, not a raw pointer, so that it can still be asked whether the creature lives
    // after ClearPlayer has destroyed it.
    Ref<Object> first = pool->currentPlayer;
    first->SetPosition(Vec3(10, 75.1977f, 10));  // where it died
    pool->ClearPlayer();
    InstancePool::Instance->RealeaseAllSpace();  // the rebuild forgets the pools first
    pool->CreatePlayer();
    engine.Frame(0.001);
    EXPECT_FALSE(first.IsAlive());
    // The first creature was moved to (10, 75.1977, 10), so this holds only if the new one is
    // placed from beginPos and not from where the old one was left.
    EXPECT_EQ(pool->currentPlayer->position(), pool->beginPos);
}

TEST_F(PlayerTest, SpawnAtALevelOutsideTheTableMakesNoCreature) {
    // The fixture's level catalogue has 20 entries and so covers level 19. It is the table of
    // creature templates that ends at level 18, and the spawn must report that once and leave the
    // camera without a target.
    SetLevel(19);
    ScopedLogCapture log;
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();
    EXPECT_FALSE(pool->currentPlayer.IsAlive());
    EXPECT_EQ(log.sink().ErrorCount(), 1);
    EXPECT_FALSE(follow->playerTarget.IsAlive());
}

TEST_F(PlayerTest, CameraSitsAtTheOffsetAboveAndBesideTheCreature) {
    Object* target = Object::Create("target");
    target->SetPosition(Vec3(5, 1, -3));
    follow->playerTarget = target;
    // In this mode the camera jumps to its goal in a single tick, which lets the offset be checked
    // exactly before the easing is tested from the same spot.
    follow->isRealTime = true;
    engine.Frame(0.02);  // first frame converts roll to radians, then one physics tick
    // The offset has length 10 and is raised by 30 degrees: about (8.66, 5, 0), which puts the
    // camera near (13.66, 6, -3).
    const Vec3 expected =
        Vec3(5, 1, -3) + Vec3(10 * std::cos(glm::radians(30.0f)), 10 * std::sin(glm::radians(30.0f)), 0);
    Object* cam = camera->gameObject();
    EXPECT_NEAR(glm::distance(cam->position(), expected), 0.0f, 1e-4f);
    const Vec3 f = cam->forward();
    // Looking straight at the target gives a forward of about (-0.866, -0.5, 0), so the bound of
    // -0.8 leaves only a little room for error.
    EXPECT_LT(f.x, -0.8f);  // looking back along -x, down at the creature
    EXPECT_LT(f.y, 0.0f);

    // Easing: each tick covers dt * speed of the remaining way.
    follow->isRealTime = false;
    // The goal shifts by 100 along x with the target. One tick of 0.02 s covers the fraction 0.04
    // of the way, so the camera should advance 4 units, not 100.
    target->SetPosition(Vec3(105, 1, -3));
    const Vec3 before = cam->position();
    engine.Frame(0.02);
    const Vec3 goal = expected + Vec3(100, 0, 0);
    EXPECT_NEAR(glm::distance(cam->position(), before + (goal - before) * 0.04f), 0.0f, 1e-3f);
}

// --- creation, activation and first frame ---------------------------------------

TEST_F(PlayerTest, FirstFrameFindsItsPartsWarmsPoolsAndOpensEatingAndSteering) {
    // SpawnPlayer takes the creature straight from the instance pool and runs one frame of 1 ms,
    // so everything checked here was done on activation or in that first frame.
    auto* pc = SpawnPlayer();
    EXPECT_EQ(pc->camera.TryGet(), camera);
    EXPECT_EQ(pc->expParent.TryGet(), Find("ExpParent"));
    EXPECT_EQ(pc->skinMeshObj.TryGet(), pc->gameObject()->GetChild(0));
    EXPECT_EQ(pc->skinMeshObj->name(), "Skin");
    EXPECT_GT(pc->playerHeight, 0.1f);
    // Ten labels and fifteen bubbles are made ahead of use. Later tests must therefore count the
    // active children of these containers, not the children.
    EXPECT_EQ(Find("ExpParent")->childCount(), 10);
    EXPECT_EQ(Find("BubbleParent")->childCount(), 15);
    EXPECT_TRUE(pc->isCanEatEnemy);
    EXPECT_TRUE(pc->isCanMove);
    EXPECT_TRUE(pc->isCanShowHP);
    engine.RunSeconds(1.05);
    EXPECT_FALSE(pc->isCanShowHP);  // the bar shows for the first second only

    // A second creature finds the containers filled and warms nothing more.
    auto* second = SpawnPlayer();
    EXPECT_TRUE(second->isCanEatEnemy);
    EXPECT_EQ(Find("ExpParent")->childCount(), 10);
}

TEST_F(PlayerTest, FirstFrameWithoutBoxColliderNeverOpensEatingOrSteering) {
    Object* t = PlayerTemplate(0);
    // The boxes are removed from the template before the spawn, so the copy never has one and its
    // first frame fails. Eating and steering then stay closed, since they are opened only after
    // the parts have been found.
    for (auto* box : t->GetComponents<BoxCollider>()) Destroy(box);  // the solid and the trigger box
    engine.Frame(0.001);
    // Capturing starts before SpawnPlayer because the error is logged during the frame which that
    // call runs.
    ScopedLogCapture log;
    auto* pc = SpawnPlayer();
    EXPECT_TRUE(log.Contains("error in PlayerController.Start"));
    EXPECT_FALSE(pc->isCanEatEnemy);
    EXPECT_FALSE(pc->isCanMove);
}

TEST_F(PlayerTest, ActivationResetsHealthPicksSkinAndLabelsTheLevel) {
    // The level must be saved before SpawnPlayer, which picks the template by it. Saved levels
    // count from 0 and the name from 1, so level 8 reads "LV.9".
    SetLevel(8);
    auto* pc = SpawnPlayer();
    EXPECT_EQ(pc->playerName, "LV.9");
    auto* skin = pc->skinMeshObj->GetComponent<SkinnedMeshRenderer>();
    // The template's own skin is the normal one; the invincible one is another.
    const auto normal = pc->twoMaters[0], invincible = pc->twoMaters[1];
    // These are level 8's own skins. The two locals hide the fixture's members of the same names,
    // which belong to level 0.
    ASSERT_TRUE(normal && invincible);
    EXPECT_NE(normal, invincible);
    // The skin's glow works on the renderer's own copy of the skin it was given.
    EXPECT_EQ(skin->sharedMaterial()->name, normal->name);
    pc->playerHP = 1;
    pc->isInvincible = true;
    // Switching the object off and on runs its activation again, as reuse from a pool does. That
    // is when health returns to 3 and the skin is chosen from isInvincible; setting the flag alone
    // is not what this test relies on.
    pc->gameObject()->SetActive(false);
    pc->gameObject()->SetActive(true);
    EXPECT_EQ(pc->playerHP, 3);
    EXPECT_EQ(skin->sharedMaterial(), invincible);
}

// --- steering ---------------------------------------------------------------------

TEST_F(PlayerTest, MoveGlidesAlongTheDirectionAndTurnsTowardsIt) {
    auto* pc = SpawnPlayer();
    Object* p = pc->gameObject();
    // Move scales its step by the time of the last frame. SpawnPlayer left that at 0.001 s, so
    // this frame sets it to 0.02 s before any distance is measured.
    engine.Frame(0.02);  // frame time 0.02 s
    const Vec3 start = p->position();
    // Each move takes back the enemies left out of range (15 units at level 0).
    Collider* far = MakeEnemy("FishEnemy_1(Clone)", "Enemy_Little", start + Vec3(20, 0, 0));
    // At level 0 the range is 15 units: this enemy, 10 away, must survive the sweep that takes
    // back the one 20 away.
    Collider* near = MakeEnemy("FishEnemy_1(Clone)", "Enemy_Little", start + Vec3(10, 0, 0));

    pc->Move(Vec3(0));
    EXPECT_FALSE(pc->isMoving);
    EXPECT_EQ(p->position(), start);
    EXPECT_TRUE(far->gameObject()->activeSelf());  // no move, no sweep

    // Only the direction of the argument counts, not its length: a vector of length 100 still
    // moves the creature by speed 3 times 0.02 s, or 0.06 units.
    pc->Move(Vec3(-100, 0, 0));
    EXPECT_TRUE(pc->isMoving);
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_EQ(enemies->enemyList.size(), 1u);
    EXPECT_NEAR(glm::distance(p->position(), start + Vec3(-3 * 0.02f, 0, 0)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pc->angleOfLine, -90.0f);
    // Turning is gradual: one step turns by the factor dt * turnSpeed = 0.3.
    const float firstTurn = glm::degrees(glm::angle(p->rotation()));
    // The creature faces +z and has to turn 90 degrees to face -x, and 0.3 of 90 is 27.
    EXPECT_NEAR(firstTurn, 27.0f, 0.5f);
    // Each step leaves 0.7 of the remaining angle, so after 40 more steps far less than a
    // thousandth of a degree is left.
    for (int i = 0; i < 40; ++i) pc->Move(Vec3(-1, 0, 0));
    EXPECT_NEAR(glm::dot(p->forward(), Vec3(-1, 0, 0)), 1.0f, 1e-4f);
    // The creature has drifted 0.84 units towards -x: the near enemy is out of range now.
    near->gameObject()->SetPosition(p->position() + Vec3(15.5f, 0, 0));
    // The sweep runs again on this move. At 15.5 units or slightly more the enemy is now beyond
    // the range of 15, so it goes back to its pool and leaves the list.
    pc->Move(Vec3(-1, 0, 0));
    EXPECT_FALSE(near->gameObject()->activeSelf());
    EXPECT_TRUE(enemies->enemyList.empty());

    pc->moveSpeed = 6;  // the speed boost doubles the glide
    const Vec3 before = p->position();
    // Again the length of the vector is ignored: speed 6 over 0.02 s gives 0.12 units along z.
    pc->Move(Vec3(0, 0, 5));
    EXPECT_NEAR(glm::distance(p->position(), before + Vec3(0, 0, 6 * 0.02f)), 0.0f, 1e-4f);
}

// --- contacts by size tag -----------------------------------------------------------

TEST_F(PlayerTest, NutrientPelletIsSwallowedWithoutAnAttack) {
    auto* pc = SpawnPlayer();
    // Contacts are eaten only while the creature is steering. The flag is set by hand because no
    // Move is made in this test.
    pc->isMoving = true;
    Collider* pellet = MakeEnemy("YingYangEnemy(Clone)", "Enemy_Little");
    ScopedLogCapture log;
    pc->OnTriggerEnter(pellet);
    EXPECT_FALSE(pellet->gameObject()->activeSelf());
    EXPECT_TRUE(enemies->enemyList.empty());  // taken out of the population and back to its pool
    // This length counts the copies currently handed out, so 0 means that the pellet has been
    // given back and not merely hidden.
    EXPECT_EQ(InstancePool::Instance->GetinstanceLookUpLength(enemyTemplates["YingYangEnemy"]), 0);
    EXPECT_EQ(SavedExp(), 5);
    EXPECT_EQ(pc->expPointNum, 1);
    EXPECT_TRUE(pc->isCanEatEnemy);
    EXPECT_FALSE(pc->enemyDieIsLarger);
    EXPECT_TRUE(log.Contains("1111"));
    // One meal sounds on both effect sources: the first plays the sound for the kind of prey, the
    // second the current step of the eat chain.
    EXPECT_EQ(Sounds(), (std::vector<std::pair<int, std::string>>{{0, "eatYingYang"}, {1, "delete_1"}}));
    EXPECT_EQ(ActiveChildren("BubbleParent", "Bubble"), 1);
    EXPECT_EQ(ActiveChildren("ExpParent", "ExpLabel"), 1);

    // The gain label starts at the screen point of the pellet and rises to local height 2 in 1.2 s.
    Object* label = nullptr;
    // The container also holds the inactive labels warmed up at the start, so the one in use is
    // found by its active flag.
    for (auto& ch : Find("ExpParent")->children())
        if (ch->activeSelf()) label = ch.get();
    ASSERT_NE(label, nullptr);
    // This is the default place MakeEnemy gives the pellet. The label takes the x and y of its
    // screen point and a z of 0.
    const Vec3 screen = camera->WorldToScreenPoint(Vec3(296, 76.19362f, 275));
    EXPECT_EQ(label->position(), Vec3(screen.x, screen.y, 0));
    engine.RunSeconds(0.6);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_NE(label->localPosition().y, screen.y);
    engine.RunSeconds(0.65);
    EXPECT_FALSE(label->activeSelf());  // risen and back in its pool
    EXPECT_FLOAT_EQ(label->localPosition().y, 2.0f);
    EXPECT_EQ(InstancePool::Instance->GetinstanceLookUpLength(labelTemplate), 0);
    EXPECT_EQ(ActiveChildren("BubbleParent", "Bubble"), 1);
    // 0.6, 0.65 and 2.85 s add up to 4.1 s, just past the bubble's four seconds. The check before
    // this, at 1.25 s, shows that the bubble outlives the label.
    engine.RunSeconds(2.85);
    EXPECT_EQ(ActiveChildren("BubbleParent", "Bubble"), 0);  // released after 4 s
}

TEST_F(PlayerTest, GainLabelGoesBackToItsPoolWhenTheCreatureIsGoneBeforeItHasRisen) {
    auto* pc = SpawnPlayer();
    pc->ShowExp(Vec3(296, 76.19362f, 275), 5);
    EXPECT_EQ(InstancePool::Instance->GetinstanceLookUpLength(labelTemplate), 1);
    // The creature goes while its label is still rising. The label's return must not depend on the
    // creature being alive, or the copy would stay handed out and remain on screen.
    Destroy(pc->gameObject());  // a rebuild of the run
    engine.RunSeconds(1.3);
    EXPECT_EQ(ActiveChildren("ExpParent", "ExpLabel"), 0);
    EXPECT_EQ(InstancePool::Instance->GetinstanceLookUpLength(labelTemplate), 0);
}

TEST_F(PlayerTest, SmallCreatureIsKilledWithBubbleAndDeathEffectsThenTwoDeathEffects) {
    auto* pc = SpawnPlayer();
    pc->isMoving = true;
    ScopedLogCapture log;
    // The prey is 5 units from the creature along +x, while the creature starts out facing +z, so
    // the check on its forward direction proves a real turn.
    Collider* prey = MakeEnemy("BaoZiEnemy_2(Clone)", "Enemy_Little", Vec3(300, 76.19362f, 275));
    pc->OnTriggerEnter(prey);
    EXPECT_TRUE(log.Contains("回收敌人展示经验"));
    EXPECT_FALSE(prey->gameObject()->activeSelf());
    EXPECT_EQ(SavedExp(), 20);
    EXPECT_EQ(Sounds(), (std::vector<std::pair<int, std::string>>{{0, "eat"}, {1, "delete_1"}}));
    EXPECT_EQ(ActiveChildren("BubbleParent", "Bubble"), 1);
    EXPECT_EQ(ActiveChildren("BubbleParent", "EnemyDie"), 1);
    EXPECT_TRUE(pc->enemyDieIsLarger);
    EXPECT_TRUE(pc->isCanEatEnemy);
    // The creature turned to face its prey (world +x).
    EXPECT_GT(pc->gameObject()->forward().x, 0.9f);
    // The death effect sits 10 units below the prey.
    for (auto& ch : Find("BubbleParent")->children())
        if (ch->activeSelf() && ch->name().rfind("EnemyDie", 0) == 0) {
            EXPECT_FLOAT_EQ(ch->position().y, 66.19362f);
        }

    // No time passes between the two kills, so the first death effect is still active: 1 from the
    // first prey and 2 from this one make 3.
    pc->OnTriggerEnter(MakeEnemy("BaoZiEnemy_3(Clone)", "Enemy_Little"));
    EXPECT_EQ(ActiveChildren("BubbleParent", "EnemyDie"), 3);
}

TEST_F(PlayerTest, TriggerContactsThatEatNothing) {
    struct Case {
        const char* what;
        std::function<void(PlayerTest&, PlayerController*)> setUp;
        const char* tag;
    };
    // The first five cases each close one condition for eating while the tag stays edible. The
    // last three leave every condition open, so there the tag alone decides.
    const Case cases[] = {
        {"not steering", [](PlayerTest&, PlayerController* pc) { pc->isMoving = false; }, "Enemy_Little"},
        {"evolving", [](PlayerTest& t, PlayerController*) { t.ui->isUpLevel = true; }, "Enemy_Little"},
        {"dead", [](PlayerTest& t, PlayerController*) { t.ui->isDie = true; }, "Enemy_Little"},
        {"before start",
         [](PlayerTest&, PlayerController*) { GameUtil::GetInstance().isCanStartGame = false; },
         "Enemy_Little"},
        {"eating locked", [](PlayerTest&, PlayerController* pc) { pc->isCanEatEnemy = false; },
         "Enemy_Little"},
        {"equal, not invincible", [](PlayerTest&, PlayerController*) {}, "Enemy_Equal"},
        {"larger, not invincible", [](PlayerTest&, PlayerController*) {}, "Enemy_Larger"},
        {"untagged", [](PlayerTest&, PlayerController*) {}, "Wall"},
    };
    auto* pc = SpawnPlayer();
    for (const Case& c : cases) {
        // Every condition is opened again before each case. Otherwise a flag closed by an earlier
        // case would stop the eating, and the later cases would pass for the wrong reason.
        pc->isMoving = true;
        pc->isCanEatEnemy = true;
        ui->isUpLevel = ui->isDie = false;
        GameUtil::GetInstance().isCanStartGame = true;
        c.setUp(*this, pc);
        Collider* e = MakeEnemy("FishEnemy_1(Clone)", c.tag);
        pc->OnTriggerEnter(e);
        EXPECT_TRUE(e->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(SavedExp(), 0) << c.what;
    }
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(PlayerTest, InvincibleCreatureAttacksEqualAndLargerAndTheStrikeKills) {
    auto* pc = SpawnPlayer();
    pc->isMoving = true;
    pc->isInvincible = true;
    Collider* big = MakeEnemy("FishEnemy_8(Clone)", "Enemy_Larger");
    // Unlike small prey, which is gone when this call returns, a larger enemy is only attacked
    // here. It stays active and pays nothing until the strike event of the attack clip arrives.
    pc->OnTriggerEnter(big);
    EXPECT_FALSE(pc->isCanEatEnemy);  // locked until the strike
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Attack);
    EXPECT_TRUE(big->gameObject()->activeSelf());
    // The attack clip's strike event.
    pc->GetComponent<Animator>()->Step(0.0f);
    // One second is enough for the clip to reach its strike, which finishes the meal, pays 100 and
    // opens eating again.
    engine.RunSeconds(1.0);
    EXPECT_FALSE(big->gameObject()->activeSelf());
    EXPECT_EQ(SavedExp(), 100);
    EXPECT_EQ(Sounds(), (std::vector<std::pair<int, std::string>>{{0, "eat"}, {1, "delete_1"}}));
    EXPECT_TRUE(pc->isCanEatEnemy);
}

TEST_F(PlayerTest, AdvertCreaturePausesAndIsNotEaten) {
    auto* pc = SpawnPlayer();
    pc->isMoving = true;
    ScopedLogCapture log;
    Collider* squid = MakeEnemy("Squid(Clone)", "Enemy_AD");
    pc->OnTriggerEnter(squid);
    EXPECT_TRUE(log.Contains("遇到鱿鱼或者河豚了"));
    EXPECT_TRUE(squid->gameObject()->activeSelf());
    EXPECT_TRUE(pc->isCanEatEnemy);
}

TEST_F(PlayerTest, EqualCreatureBouncesAndBlocksSteeringForOneSecond) {
    auto* pc = SpawnPlayer();
    // Both components start non-zero to show what the bounce touches: x keeps its 1.5, while z
    // goes from -2 to 8.
    pc->rigi->SetVelocity(Vec3(1.5f, 0, -2));
    ScopedLogCapture log;
    pc->OnCollisionEnter(Touch(MakeEnemy("FishEnemy_3(Clone)", "Enemy_Equal")));
    EXPECT_TRUE(log.Contains("碰到敌人FishEnemy_3(Clone)"));
    EXPECT_TRUE(log.Contains("弹开"));
    EXPECT_EQ(pc->rigi->velocity(), Vec3(1.5f, 0, 8));
    EXPECT_FALSE(pc->isCanMove);
    EXPECT_EQ(Sounds(), (std::vector<std::pair<int, std::string>>{{0, "PengZhuang"}}));
    EXPECT_EQ(pc->playerHP, 3);  // equals never hurt

    // The bounce moves the body during frames, so the position is taken after this one. No frame
    // runs between it and the check, and only Move could change the position.
    engine.Frame(0.02);  // the body carries the creature meanwhile
    const Vec3 at = pc->gameObject()->position();
    pc->Move(Vec3(1, 0, 0));
    EXPECT_FALSE(pc->isMoving);
    EXPECT_EQ(pc->gameObject()->position(), at);
    engine.RunSeconds(1.0);
    EXPECT_TRUE(pc->isCanMove);
}

// Invincibility makes body contacts harmless for both tags: no bounce, no steering lock and no
// lost health. Eating such enemies goes through the trigger contact instead.
TEST_F(PlayerTest, InvincibleCreatureOnlyLogsAnEqualContact) {
    auto* pc = SpawnPlayer();
    pc->isInvincible = true;
    ScopedLogCapture log;
    pc->OnCollisionEnter(Touch(MakeEnemy("FishEnemy_3(Clone)", "Enemy_Equal")));
    pc->OnCollisionEnter(Touch(MakeEnemy("FishEnemy_9(Clone)", "Enemy_Larger")));
    EXPECT_TRUE(log.Contains("碰到敌人"));
    EXPECT_FALSE(log.Contains("弹开"));
    EXPECT_TRUE(pc->isCanMove);
    EXPECT_EQ(pc->playerHP, 3);
}

TEST_F(PlayerTest, LargerCreatureHurtsOncePerProtectionTime) {
    auto* pc = SpawnPlayer();
    Collider* big = MakeEnemy("FishEnemy_9(Clone)", "Enemy_Larger");
    pc->OnCollisionEnter(Touch(big));
    EXPECT_EQ(pc->playerHP, 2);
    EXPECT_FALSE(pc->isCanMove);
    EXPECT_TRUE(pc->isAgainInjured);
    EXPECT_TRUE(pc->gameObject()->FindChild("Protect")->activeSelf());

    // Two seconds is past the one-second steering lock but still inside the protection, so this
    // contact may bounce the creature without costing health.
    engine.RunSeconds(2.0);
    pc->OnCollisionEnter(Touch(big));  // still protected: bounced, not hurt
    EXPECT_EQ(pc->playerHP, 2);
    EXPECT_EQ(pc->rigi->velocity().z, 8);

    // The contact at 2 s did not restart the protection. Had it done so, the creature would still
    // be protected here, only 2 s later.
    engine.RunSeconds(2.0);  // 4 s after the hit: protection over
    EXPECT_FALSE(pc->isAgainInjured);
    EXPECT_FALSE(pc->gameObject()->FindChild("Protect")->activeSelf());
    EXPECT_TRUE(pc->skinMeshObj->activeSelf());
    pc->OnCollisionEnter(Touch(big));
    EXPECT_EQ(pc->playerHP, 1);
    // The hits fall at 0, 4 and 7.5 s, so 3.5 s is already enough for the protection to end. The
    // third hit takes the last point and sets isDie.
    engine.RunSeconds(3.5);
    pc->OnCollisionEnter(Touch(big));
    EXPECT_EQ(pc->playerHP, 0);
    EXPECT_TRUE(ui->isDie);
    // Dead: contacts are ignored.
    pc->OnCollisionEnter(Touch(big));
    EXPECT_EQ(pc->playerHP, 0);
}

// --- experience table and eat chain -------------------------------------------------

TEST_F(PlayerTest, ExperienceTableSavesTheAwardAndSetsTheOrbs) {
    struct Case {
        const char* name;
        int exp;
        int orbs;  // -1: unchanged from the previous award
    };
    const Case cases[] = {
        {"YingYangEnemy(Clone)", 5, 1},   {"YingYangEnemy_1(Clone)", 5, 1}, {"Shrimp(Clone)", 5, 2},
        {"BaoZiEnemy_1(Clone)", 10, 2},   {"BaoZiEnemy_5(Clone)", 60, 4},   {"BaoZiEnemy_9(Clone)", 160, 6},
        {"BaoZiEnemy_10(Clone)", 50, -1}, {"FishEnemy_2(Clone)", 15, 3},    {"FishEnemy_5(Clone)", 40, 4},
        {"FishEnemy_10(Clone)", 160, 6},  {"Fish_puffer(Clone)", 50, -1},
    };
    auto* pc = SpawnPlayer();
    int saved = 0;
    for (const Case& c : cases) {
        // 7 is a value no row awards, so a row marked -1 passes only if GetExp leaves the count
        // alone. The reset also keeps rows independent of each other here.
        pc->expPointNum = 7;
        EXPECT_EQ(pc->GetExp(c.name), c.exp) << c.name;
        // The saved value is a running total, not the last award. All rows together come to 560,
        // far below the 100000 the fixture asks for a level, so no evolution interferes.
        saved += c.exp;
        EXPECT_EQ(SavedExp(), saved) << c.name;
        EXPECT_EQ(pc->expPointNum, c.orbs < 0 ? 7 : c.orbs) << c.name;
    }
    // Unlisted names (exact comparison) pay 1 and save nothing.
    for (const char* name : {"FishEnemy_5", "fishenemy_5(Clone)", "Sphere(Clone)", ""}) {
        // The count is still 7 only because the last row above, the puffer, leaves it unchanged.
        // Ending the table with a row that sets orbs would break the check below.
        EXPECT_EQ(pc->GetExp(name), 1) << name;
        EXPECT_EQ(SavedExp(), saved) << name;
        EXPECT_EQ(pc->expPointNum, 7) << name;
    }
}

TEST_F(PlayerTest, DoubleExperienceDoublesOnlyTheLabel) {
    auto* pc = SpawnPlayer();
    pc->isMoving = true;
    GameUtil::GetInstance().isGetDoubleExp = true;
    pc->OnTriggerEnter(MakeEnemy("FishEnemy_5(Clone)", "Enemy_Little"));
    // The saved gain is the plain 40, not 80, although double experience is on.
    EXPECT_EQ(SavedExp(), 40);
    EXPECT_EQ(pc->expPointNum, 4);

    // A puffer after BaoZiEnemy_9 flies the previous orb count again.
    pc->GetExp("BaoZiEnemy_9(Clone)");
    // The puffer pays 50 but sets no orb count, so the 6 left by the call above is still there
    // afterwards.
    pc->OnTriggerEnter(MakeEnemy("Fish_puffer(Clone)", "Enemy_Little"));
    EXPECT_EQ(SavedExp(), 40 + 160 + 50);
    EXPECT_EQ(pc->expPointNum, 6);
}

TEST_F(PlayerTest, EatChainClimbsWithinTwoSecondsAndRestartsAfterAPause) {
    auto* pc = SpawnPlayer();
    // Keeps only the second effect source, where the chain plays, so sounds on the first source
    // cannot disturb the order compared below.
    auto chainSounds = [this] {
        std::vector<std::string> out;
        for (auto& [channel, name] : Sounds())
            if (channel == 1) out.push_back(name);
        return out;
    };
    pc->PlayEatSoundEffect();
    // Each eat starts the two-second window afresh. The third comes 2 s after the first but only 1
    // s after the second, so the chain goes on.
    engine.RunSeconds(1.0);
    pc->PlayEatSoundEffect();
    engine.RunSeconds(1.0);
    pc->PlayEatSoundEffect();
    EXPECT_EQ(pc->eatIndex, 3);
    // 2.5 s without eating outlasts the window, which puts the index back to 0, stops the
    // countdown and restores its length of 2.
    engine.RunSeconds(2.5);
    EXPECT_EQ(pc->eatIndex, 0);
    EXPECT_FALSE(pc->isCanCountTime);
    EXPECT_FLOAT_EQ(pc->eatInterVal, 2);
    pc->PlayEatSoundEffect();
    EXPECT_EQ(chainSounds(), (std::vector<std::string>{"delete_1", "delete_2", "delete_3", "delete_1"}));

    // Six quick eats run the whole chain and wrap to the start.
    ForgetSounds();
    pc->eatIndex = 0;
    // The eats are 0.3 s apart and only 0.3 s follows the last one, well inside the window. The
    // index of 0 afterwards therefore comes from wrapping after the sixth clip, not from a
    // timeout.
    for (int i = 0; i < 6; ++i) {
        pc->PlayEatSoundEffect();
        engine.RunSeconds(0.3);
    }
    EXPECT_EQ(pc->eatIndex, 0);
    EXPECT_EQ(chainSounds().back(), "delete_6");
    pc->eatIndex = 9;  // outside the chain: nothing plays
    pc->PlayEatSoundEffect();
    EXPECT_EQ(chainSounds().size(), 6u);
}

TEST_F(PlayerTest, ReleasingAllBubblesVisitsEveryActiveOne) {
    auto* pc = SpawnPlayer();
    pc->ShowBubble(Vec3(1, 2, 3), false);
    pc->ShowBubble(Vec3(1, 2, 3), true);
    pc->ShowBubble(Vec3(1, 2, 3), false);
    // An empty prefix matches every name, so this counts all active children, whichever template
    // they were copied from.
    EXPECT_EQ(ActiveChildren("BubbleParent", ""), 3);
    // Released copies stay children of the container, so the walk over them must not skip any as
    // their state changes. Three active ones make a skipped neighbour show up.
    pc->RealeaseAllBubble();
    EXPECT_EQ(ActiveChildren("BubbleParent", ""), 0);
    EXPECT_EQ(Find("BubbleParent")->childCount(), 15);  // released copies stay under the container
    EXPECT_TRUE(pc->JudgeIsHarm("Sphere(Clone)"));
    EXPECT_FALSE(pc->JudgeIsHarm("Capsule(Clone)"));
}

// --- animation states -------------------------------------------------------------------

TEST_F(PlayerTest, AnimationStatesSetTheRunParameterAndFireTriggersOnce) {
    SpawnPlayer();
    AnimationScript_Player& anim = *AnimationScript_Player::instance;
    Animator& a = *anim.animator;
    // The creature starts in the Idle state, so asking for Idle returns early. IsRun must keep
    // whatever value the animator came with, which is why it is read first and not assumed.
    const bool authored = a.GetBool("IsRun");
    anim.ChangeAnimationState(AnimationState::Idle);  // already idle: untouched
    EXPECT_EQ(a.GetBool("IsRun"), authored);

    anim.ChangeAnimationState(AnimationState::Run);
    EXPECT_TRUE(a.GetBool("IsRun"));
    anim.ChangeAnimationState(AnimationState::Attack);
    EXPECT_TRUE(a.IsTriggerSet("IsAttack"));
    // Cleared by hand, since no frame runs here to consume the trigger. If the repeated Attack
    // request fired again, the flag would be set once more.
    a.ResetTrigger("IsAttack");
    anim.ChangeAnimationState(AnimationState::Attack);  // same state: ignored
    EXPECT_FALSE(a.IsTriggerSet("IsAttack"));
    anim.ChangeAnimationState(AnimationState::Run);
    EXPECT_TRUE(a.GetBool("IsRun"));
    anim.ChangeAnimationState(AnimationState::Idle);
    EXPECT_FALSE(a.GetBool("IsRun"));
    // A value outside the handled states is dropped without being stored, so currentState stays
    // Idle.
    anim.ChangeAnimationState(static_cast<AnimationState>(7));
    EXPECT_EQ(anim.currentState, AnimationState::Idle);

    // The newest creature owns the instance.
    auto* second = SpawnPlayer();
    EXPECT_EQ(AnimationScript_Player::instance.TryGet(), second->GetComponent<AnimationScript_Player>());
}

}  // namespace
}  // namespace pe::testing_player

namespace pe::testing_player {
namespace {

TEST_F(PlayerTest, NewEnemyRunsAndAReusedCopyKeepsRunning) {
    Object* t = Object::CreateTemplate("FishEnemy_1");
    t->AddComponent<Animator>(BuildCreatureAnimator());
    t->AddComponent<AnimationScript_Enemy>();
    Object* e = Instantiate(t);
    Animator& a = *e->GetComponent<Animator>();
    // Read without running a frame: the run state must be set by the time Instantiate returns. It
    // uses its own parameter, IsEnemyRun, and leaves the player's IsRun alone.
    EXPECT_TRUE(a.GetBool("IsEnemyRun"));
    EXPECT_FALSE(a.GetBool("IsRun"));
    // Off and on again is what a pooled copy goes through when it is reused. The running state
    // must survive it or be set anew.
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_TRUE(a.GetBool("IsEnemyRun"));
    EXPECT_EQ(e->GetComponent<AnimationScript_Enemy>()->currentState, AnimationEnemyState::Run);
}

TEST_F(PlayerTest, MapOfTheSavedLevelAndTheOneWaySwitch) {
    Object* m1 = Object::Create("map_1");
    Object* m2 = Object::Create("map_2");
    auto* game = Object::Create("Game")->AddComponent<Game>();
    // Both maps have to be assigned before the first frame, because that is when the one for the
    // saved level is shown.
    game->map_1 = m1;
    game->map_2 = m2;
    engine.Frame(0.001);  // first frame shows the map of level 0
    EXPECT_TRUE(m1->activeSelf());
    EXPECT_FALSE(m2->activeSelf());
    game->ChangeMap();
    EXPECT_FALSE(m1->activeSelf());
    EXPECT_TRUE(m2->activeSelf());
    game->ChangeMap();  // already on map 2: nothing changes
    EXPECT_FALSE(m1->activeSelf());
    EXPECT_TRUE(m2->activeSelf());
    // Levels 8 and 9 are the two sides of the boundary: 8 still shows map 1 and 9 shows map 2.
    // ShowMap follows the saved level in both directions, so it can bring map 1 back, which
    // ChangeMap does not.
    SetLevel(8);
    game->ShowMap();
    EXPECT_TRUE(m1->activeSelf());
    SetLevel(9);
    game->ShowMap();
    EXPECT_FALSE(m1->activeSelf());
    EXPECT_TRUE(m2->activeSelf());
}

}  // namespace
}  // namespace pe::testing_player
