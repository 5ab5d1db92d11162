// Enemy population: placement rules, quotas, rebuilds, take-back; enemy tags,
// wandering and contact turns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerPool.h"
#include "game/pools/InstancePool.h"

using namespace pe;

namespace {

float PlanarDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A game scene reduced to what the population manager touches: the instance
// pool, the template table, the player spawner with its creature, and a catalogue whose every level lists
// the given enemy entries.
class EnemyPoolTest : public ::testing::Test {
  protected:
    struct Entry {
        int species, density;
    };
    void SetUp() override {
        Log::SetStderr(false);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        Object::Create("InstancePool")->AddComponent<InstancePool>();  // logs the missing resource
        types = Object::Create("SpeciesTypes")->AddComponent<SpeciesTypes>();
        types->speciesTypes_Enemy.resize(23);
        SetEntries({});
        SetLevel(0);
        player = Object::Create("Player");
        player->SetTag("Player");
        player->SetPosition(Vec3(295, 75.1977f, 275));
        // The scene's spawner, kept inactive so that it makes no creature of
        // its own: it holds this one, as the enemies find the player there.
        Object* spawnerObject = Object::Create("Spawner");
        spawnerObject->SetActive(false);
        spawner = spawnerObject->AddComponent<PlayerPool>();
        PlayerPool::instance = spawner;
        spawner->currentPlayer = player;
    }
    void TearDown() override {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }

    void SetLevel(int level) { DataSave::getInstance().SetCurrentLevel(level); }
    void SetEntries(const std::vector<Entry>& entries) {
        std::string arr;
        for (const Entry& e : entries)
            arr += (arr.empty() ? "" : ",") + std::string("{\"enemyIndex\":") + std::to_string(e.species) +
                   ",\"enemyDensity\":" + std::to_string(e.density) + "}";
        std::string doc;
        for (int l = 0; l < 19; ++l) doc += (l ? "," : "") + std::string("{\"enemyDataArr\":[") + arr + "]}";
        GameUtil::GetInstance().speiesData = JsonValue::Parse("[" + doc + "]");
    }
    // Enemies stand still unless a test wants them to walk, so that positions
    // read later are the placement positions.
    Object* AddSpecies(int species, const std::string& name, float moveSpeed = 0) {
        Object* t = Object::CreateTemplate(name);
        auto* c = t->AddComponent<EnemyController>();
        c->speciesName = static_cast<EnemySpecies>(species);
        c->moveSpeed = moveSpeed;
        types->speciesTypes_Enemy[species] = t;
        return t;
    }
    Object* Template(int species) { return types->speciesTypes_Enemy[species].Get(); }
    EnemyPool* MakeManager() {
        Object* o = Object::Create("EnemyPool");
        return o->AddComponent<EnemyPool>();
    }
    int Live(const EnemyPool* pool, const std::string& copyName) const {
        int n = 0;
        for (auto& e : pool->enemyList)
            if (e.TryGet() && e->name() == copyName && e->activeSelf()) ++n;
        return n;
    }

    Engine engine;
    SpeciesTypes* types = nullptr;
    Object* player = nullptr;
    PlayerPool* spawner = nullptr;
};

TEST(EnemyRules, DistancesFollowTheLevel) {
    struct Case {
        int level, inside, outside;
        float limit;
    };
    const Case cases[] = {{0, 10, 15, 3},  {4, 10, 15, 3},  {5, 20, 30, 5},  {6, 20, 30, 5},
                          {7, 40, 50, 5},  {8, 40, 50, 5},  {9, 10, 15, 3},  {11, 10, 15, 3},
                          {12, 20, 30, 3}, {14, 20, 30, 3}, {15, 40, 50, 5}, {16, 40, 50, 5},
                          {17, 40, 50, 8}, {18, 40, 50, 8}, {-1, 10, 15, 3}, {19, 10, 15, 3}};
    for (const Case& c : cases) {
        const EnemyDistances d = EnemyPool::DistancesForLevel(c.level);
        EXPECT_EQ(d.inside, c.inside) << "level " << c.level;
        EXPECT_EQ(d.outside, c.outside) << "level " << c.level;
        EXPECT_FLOAT_EQ(d.limit, c.limit) << "level " << c.level;
    }
}

TEST(EnemyRules, QuadrantsCycleAndARejectedPointUsesItsTurn) {
    const Vec3 c(100, 0, 200);
    const Vec2 u(-3, 4);  // length 5; signs of u do not matter
    int counter = 0;
    std::vector<Vec2> got;
    for (int i = 0; i < 4; ++i) {
        ++counter;
        got.push_back(*EnemyPool::QuadrantPoint(counter, c, u, 2));
    }
    EXPECT_EQ(got, (std::vector<Vec2>{{103, 204}, {103, 196}, {97, 196}, {97, 204}}));
    EXPECT_EQ(counter, 0);

    // A point inside the minimum places nothing but keeps the advanced counter:
    // the next accepted point lands one quadrant further on.
    ++counter;
    EXPECT_FALSE(EnemyPool::QuadrantPoint(counter, c, Vec2(0.5f, 0.5f), 2).has_value());
    EXPECT_EQ(counter, 1);
    ++counter;
    EXPECT_EQ(*EnemyPool::QuadrantPoint(counter, c, u, 2), Vec2(103, 196));
    // Any other counter value takes the first quadrant and restarts the cycle.
    counter = 7;
    EXPECT_EQ(*EnemyPool::QuadrantPoint(counter, c, u, 2), Vec2(103, 204));
    EXPECT_EQ(counter, 0);
}

TEST_F(EnemyPoolTest, WithoutThePlayerCreatureTheErrorLineSaysWhatIsMissing) {
    AddSpecies(1, "BaoZiEnemy_1");
    SetEntries({{1, 2}});
    struct Case {
        const char* what;
        std::function<void()> remove;
        const char* line;
    };
    const Case cases[] = {
        {"no creature", [&] { spawner->currentPlayer = nullptr; },
         "the player spawner (PlayerPool) has no creature"},
        {"no spawner", [&] { PlayerPool::instance = nullptr; },
         "there is no player spawner (PlayerPool) in the scene"},
    };
    for (const Case& c : cases) {
        c.remove();
        ScopedLogCapture log;
        EnemyPool* pool = MakeManager();
        engine.Frame(0.001);  // Start places the first batch around the player
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_TRUE(pool->enemyList.empty()) << c.what;
        Destroy(pool->gameObject());
        engine.Frame(0.001);
    }
}

TEST_F(EnemyPoolTest, FirstBatchRefillAndTakeBackAtLevelZero) {
    AddSpecies(1, "BaoZiEnemy_1");
    SetEntries({{1, 5}});
    ScopedLogCapture log;
    EnemyPool* pool = MakeManager();
    engine.Frame(0.001);  // first frame: build

    EXPECT_TRUE(log.Contains("物种数据5"));
    Object* tmpl = Template(1);
    EXPECT_EQ(pool->GetPoolLength(tmpl), 10);
    const size_t firstBatch = pool->enemyList.size();
    EXPECT_LE(firstBatch, 5u);
    for (auto& e : pool->enemyList) {
        const float d = PlanarDistance(e->position(), player->position());
        EXPECT_GE(d, 3.0f);
        EXPECT_LE(d, 10.0f);
        EXPECT_FLOAT_EQ(e->position().y, 76.19362f);
        EXPECT_EQ(e->name(), "BaoZiEnemy_1(Clone)");
        EXPECT_EQ(e->parent(), pool->gameObject());
    }

    // The refill tops the kind up to its quota from the ring 10..15, never beyond.
    engine.RunSeconds(3.0);
    EXPECT_EQ(pool->GetUsedPoolLength(tmpl), 5);
    EXPECT_EQ(pool->GetPoolLength(tmpl), 10);  // refills reuse idle copies
    for (size_t i = firstBatch; i < pool->enemyList.size(); ++i) {
        const float d = PlanarDistance(pool->enemyList[i]->position(), player->position());
        EXPECT_GE(d, 10.0f);
        EXPECT_LE(d, 15.0f);
    }

    // Leaving them all behind takes every one back in a single sweep.
    player->SetPosition(player->position() + Vec3(100, 0, 0));
    pool->JudgeIsOutRange();
    EXPECT_TRUE(pool->enemyList.empty());
    EXPECT_EQ(pool->GetUsedPoolLength(tmpl), 0);
}

TEST_F(EnemyPoolTest, SweepKeepsAnEnemyExactlyAtTheOutsideDistance) {
    Object* tmpl = AddSpecies(1, "BaoZiEnemy_1");
    EnemyPool* pool = MakeManager();
    pool->distanceWithPlayer_Outside = 15;
    const Vec3 p = player->position();
    InstancePool::WarmPool(tmpl, 3, pool->gameObject(), false);
    const Vec3 spots[] = {p + Vec3(15, 0, 0), p + Vec3(15.01f, 0, 0), p + Vec3(0, 0, -16)};
    for (const Vec3& s : spots) pool->enemyList.push_back(pool->GetEnemy(tmpl, s, Quat(1, 0, 0, 0)));
    Object* kept = pool->enemyList[0].Get();

    pool->JudgeIsOutRange();  // two neighbours in a row go: neither may be skipped
    ASSERT_EQ(pool->enemyList.size(), 1u);
    EXPECT_EQ(pool->enemyList[0].Get(), kept);
    EXPECT_EQ(pool->GetUsedPoolLength(tmpl), 1);
}

TEST_F(EnemyPoolTest, KindsTakeTurnsAndAFullKindLetsItsTurnPass) {
    Object* a = AddSpecies(1, "BaoZiEnemy_1");
    Object* b = AddSpecies(2, "BaoZiEnemy_2");
    Object* none = AddSpecies(0, "YingYangEnemy");
    SetEntries({{1, 0}, {2, 3}});
    EnemyPool* pool = MakeManager();
    pool->SureInside_OutSide();
    pool->limitDiatance = 0;
    pool->distanceWithPlayer_Inside = 0;  // no refill point is rejected
    pool->enemyType = {{0, EnemyTypeData(Species::type_2, 0)}, {1, EnemyTypeData(Species::type_3, 3)}};
    pool->CreateEnemyPool(b, 6);

    // Density 0: an empty pool, no first batch, no refills.
    pool->CreateAllEnemy(1, 0);
    EXPECT_EQ(pool->GetPoolLength(a), 0);

    // Kind 0 is at its quota of 0, so only every second call can place.
    for (int i = 0; i < 8; ++i) pool->DistributeEnemy_Out();
    EXPECT_EQ(pool->enemyTypeIndex, 0);
    EXPECT_EQ(pool->GetUsedPoolLength(a), 0);
    EXPECT_EQ(pool->GetUsedPoolLength(b), 3);  // four turns, the last one refused by the quota
    EXPECT_EQ(pool->enemyList.size(), 3u);
    EXPECT_EQ(pool->GetUsedPoolLength(none), 0);
    // A cursor on a key that does not exist reads species 0 with quota 0.
    pool->enemyTypeIndex = 5;
    pool->DistributeEnemy_Out();
    EXPECT_EQ(pool->enemyTypeIndex, 0);
}

TEST_F(EnemyPoolTest, QuotasHoldAfterRebuildsThoughRefillsPileUp) {
    Object* a = AddSpecies(1, "BaoZiEnemy_1");
    Object* b = AddSpecies(12, "FishEnemy_1");
    SetEntries({{1, 4}, {12, 2}});
    EnemyPool* pool = MakeManager();
    engine.Frame(0.001);

    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        pool->RealeseAllSpace();
        pool->EnemyTypeDeal();
        for (int f = 0; f < 120; ++f) {
            engine.Frame(1.0 / 60);
            // Walk about so that the sweep and refill both keep working.
            player->SetPosition(player->position() + Vec3(0.05f, 0, 0.02f));
            pool->JudgeIsOutRange();
            ASSERT_LE(Live(pool, "BaoZiEnemy_1(Clone)"), 4);
            ASSERT_LE(Live(pool, "FishEnemy_1(Clone)"), 2);
        }
        engine.RunSeconds(1.0);  // standing still, the refill catches up
        EXPECT_EQ(pool->GetPoolLength(a), 8);
        EXPECT_EQ(pool->GetPoolLength(b), 4);
        EXPECT_EQ(pool->GetUsedPoolLength(a), 4);
        EXPECT_EQ(pool->GetUsedPoolLength(b), 2);
    }
    // The first deal and three rebuilds: four refills per period, all alive.
    int idle = 0;
    for (auto& ch : pool->gameObject()->children()) idle += !ch->IsBeingDestroyed() && !ch->activeSelf();
    EXPECT_EQ(idle, 6);  // 12 copies of the last rebuild, 6 of them live
}

TEST_F(EnemyPoolTest, RebuildDestroysEveryCopyAndDealsTheNewLevel) {
    AddSpecies(1, "BaoZiEnemy_1");
    AddSpecies(7, "BaoZiEnemy_7");
    SetEntries({{1, 3}});
    EnemyPool* pool = MakeManager();
    engine.Frame(0.001);
    std::vector<Ref<Object>> old;
    for (auto& ch : pool->gameObject()->children()) old.push_back(ch.get());
    ASSERT_EQ(old.size(), 6u);

    SetLevel(7);
    SetEntries({{7, 2}});
    const int counter = pool->createAreaIndex;
    pool->RealeseAllSpace();
    EXPECT_TRUE(pool->enemyList.empty());
    EXPECT_TRUE(pool->enemyType.empty());
    EXPECT_EQ(pool->createAreaIndex, counter);  // carried over
    pool->EnemyTypeDeal();
    engine.Frame(0.001);  // destruction happens at the end of the frame
    for (auto& r : old) EXPECT_FALSE(r.IsAlive());
    EXPECT_EQ(pool->distanceWithPlayer_Inside, 40);
    EXPECT_EQ(pool->distanceWithPlayer_Outside, 50);
    for (auto& e : pool->enemyList) {
        EXPECT_FLOAT_EQ(e->localScale().x, 1.8f);  // the snail cell at level 7
        EXPECT_EQ(e->tag(), "Enemy_Little") << "tagged for the new level (equal only at 6)";
    }
}

TEST_F(EnemyPoolTest, EatenEnemyLeavesListAndPool) {
    Object* tmpl = AddSpecies(0, "YingYangEnemy");
    EnemyPool* pool = MakeManager();
    pool->CreateEnemyPool(tmpl, 2);
    Object* e1 = pool->GetEnemy(tmpl, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    Object* e2 = pool->GetEnemy(tmpl, Vec3(2, 0, 0), Quat(1, 0, 0, 0));
    pool->enemyList = {e1, e2};
    pool->JudgeIsDie(e1);
    EXPECT_FALSE(e1->activeSelf());
    ASSERT_EQ(pool->enemyList.size(), 1u);
    EXPECT_EQ(pool->enemyList[0].Get(), e2);
    EXPECT_EQ(pool->GetUsedPoolLength(tmpl), 1);
    EXPECT_FLOAT_EQ(e2->localScale().x, 1.0f);  // pellets keep their template's scale
}

// --- EnemyController ---------------------------------------------------------

class EnemyControllerTest : public EnemyPoolTest {
  protected:
    EnemyController* MakeEnemy(int species, const std::string& templateTag = "Untagged") {
        Object* t = AddSpecies(species, "Enemy", 3);
        t->SetTag(templateTag);
        t->AddComponent<BoxCollider>();
        t->AddComponent<CharacterController>();
        Object* copy = Instantiate(t, Vec3(0, 76.19362f, 0), Quat(1, 0, 0, 0));
        return copy->GetComponent<EnemyController>();
    }
};

TEST_F(EnemyControllerTest, CopyIsTaggedForTheSavedLevelWhenCreated) {
    SetLevel(1);
    EnemyController* spider = MakeEnemy(2);
    EXPECT_EQ(spider->tag(), "Enemy_Equal");
    EXPECT_EQ(spider->enemyName, "LV.2");
    EnemyController* squid = MakeEnemy(10);
    EXPECT_EQ(squid->tag(), "Enemy_AD");
    EXPECT_EQ(squid->enemyName, "LV.3");  // keeps the start value
    SetLevel(15);
    EnemyController* whale = MakeEnemy(21, "Wall");
    EXPECT_EQ(whale->tag(), "Wall");  // keeps the template's tag
    // The tag is fixed for the copy's life, whatever the level does later.
    SetLevel(2);
    spider->gameObject()->SetActive(false);
    spider->gameObject()->SetActive(true);
    EXPECT_EQ(spider->tag(), "Enemy_Equal");
}

TEST_F(EnemyControllerTest, HeadingChangesEveryFourSecondsAndAtWalls) {
    EnemyController* e = MakeEnemy(1);
    EXPECT_FLOAT_EQ(e->randomLimitTime, 4);
    // The countdown falls by one a second and is refilled at each draw.
    const float countdown[] = {3, 2, 1, 4, 3, 2, 1, 4};
    for (float left : countdown) {
        engine.RunSeconds(1.0, 0.05);
        EXPECT_FLOAT_EQ(e->randomLimitTime, left);
    }
    // A wall restarts the countdown from randomTime.
    engine.RunSeconds(1.0, 0.05);
    EXPECT_FLOAT_EQ(e->randomLimitTime, 3);
    e->HandleContact("Wall");
    EXPECT_FLOAT_EQ(e->randomLimitTime, 4);
    engine.RunSeconds(0.6, 0.05);  // the turn takes half a second
    const float heading = e->gameObject()->eulerAngles().y;
    const float expected = std::fmod(360.0f - e->directionArr[e->randomRotateNum], 360.0f);
    EXPECT_NEAR(std::fmod(heading + 360.0f, 360.0f), expected, 0.5f);
}

TEST_F(EnemyControllerTest, WalksForwardUnlessPausedAndTurnsAtThePlayer) {
    EnemyController* e = MakeEnemy(1);
    engine.RunSeconds(0.6, 0.05);  // let the first turn finish
    Object* o = e->gameObject();
    o->SetEulerAngles(Vec3(0, 0, 0));  // face +z
    const Vec3 start = o->position();
    engine.RunSeconds(0.5, 0.05);
    EXPECT_NEAR(o->position().z - start.z, 1.5f, 0.05f);  // 3 units per second
    EXPECT_NEAR(o->position().x, start.x, 1e-4);

    GameUtil::GetInstance().isStopGame = true;
    const Vec3 paused = o->position();
    engine.RunSeconds(0.5, 0.05);
    EXPECT_EQ(o->position(), paused);
    GameUtil::GetInstance().isStopGame = false;

    o->SetEulerAngles(Vec3(0, 0, 0));
    e->HandleContact("Player");
    EXPECT_NEAR(o->eulerAngles().y, 270.0f, 0.01f);  // a quarter turn to the left
    e->HandleContact("Enemy_Little");
    EXPECT_NEAR(o->eulerAngles().y, 270.0f, 0.01f);
}

TEST_F(EnemyControllerTest, WalkingIntoAWallDrawsANewHeading) {
    EnemyController* e = MakeEnemy(1);
    engine.RunSeconds(0.6, 0.05);
    Object* o = e->gameObject();
    o->SetEulerAngles(Vec3(0, 0, 0));  // walk towards +z
    Object* wall = Object::Create("Wall_North");
    wall->SetTag("Wall");
    wall->SetPosition(o->position() + Vec3(0, 0, 4.0f));
    wall->AddComponent<BoxCollider>()->size = Vec3(40, 4, 1);
    engine.RunSeconds(0.6, 0.05);  // 1.2 s: the timer has ticked once, the wall is still ahead
    EXPECT_FLOAT_EQ(e->randomLimitTime, 3);
    engine.RunSeconds(0.65, 0.05);  // it touches the wall at about 1.6 s: a new heading, a full countdown
    EXPECT_FLOAT_EQ(e->randomLimitTime, 4);
    EXPECT_LT(o->position().z, wall->position().z - 0.5f);  // it did not pass through
}

}  // namespace
