// The game scene: the objects looked up by name, the templates under the names
// the experience table knows, the template table, the arenas and a first
// population that lives on the swimming plane inside the walls.
#include <gtest/gtest.h>

#include <set>

#include "content/scenes/game_scene.h"
#include "content/scenes/maps.h"
#include "content/templates/creature_templates.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/util/resources.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerPool.h"
#include "game_scene_fixture.h"

using namespace pe;

namespace {

// Loads the game scene at a chosen level through the fixture's Load and inspects what it built:
// root objects, templates, the species tables and the pools. Load has to come first, because
// templates are looked up in the active scene and the tables and pools are reached through static
// instances. The size test needs no scene, as it compares functions of species and level. The
// population test is the one that also runs the engine, since its creatures must have time to
// appear and move.
class GameSceneTest : public GameSceneFixture {
  protected:
    Object* Template(const std::string& name) { return engine.activeScene().FindTemplate(name); }
};

TEST_F(GameSceneTest, ALaterLoadShowsTheSameMapsAsTheFirst) {
    // The scenery is generated once; a later load must show every piece again.
    auto pieces = [&](const char* mapName) {
        // Raw mesh addresses are kept beside the names, so equality asks for the very same mesh
        // objects after a reload; a mesh rebuilt with equal geometry at another address would
        // fail. The addresses are compared but not followed.
        std::vector<std::pair<std::string, const Mesh*>> out;
        Object* map = nullptr;
        // The roots are scanned directly because one of the maps can be inactive, as map_2 is
        // after Load(0), and Find would miss it.
        for (auto& root : engine.activeScene().roots())
            if (root->name() == mapName) map = root.get();
        // An EXPECT with an early return, because the ASSERT macros return nothing and cannot be
        // used in a lambda that returns a value.
        EXPECT_NE(map, nullptr) << mapName;
        if (!map) return out;
        for (auto& child : map->children())
            if (auto* r = child->GetComponent<MeshRenderer>()) out.emplace_back(child->name(), r->mesh.get());
        return out;
    };
    Load(0);
    const auto first1 = pieces("map_1"), first2 = pieces("map_2");
    Load(9);
    EXPECT_EQ(pieces("map_1"), first1);
    EXPECT_EQ(pieces("map_2"), first2);
    // Two empty lists would also compare equal, so these minimums prove that the comparisons above
    // had something to compare.
    EXPECT_GE(first1.size(), 4u);
    EXPECT_GE(first2.size(), 5u);
}

TEST_F(GameSceneTest, HasEveryObjectLookedUpByName) {
    Load(0);
    for (const char* name :
         {"ExpParent", "BubbleParent", "ExpBg", "ADManager", "map_1", "InstancePool", "SpeciesTypes",
          "EnemyPool", "AudioManager", "ParticleManager", "rockerBg", "rockerBg/rocker"})
        EXPECT_NE(Find(name), nullptr) << name;
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->tag(), "MainCamera");
    // map_2 is there, waiting (Find sees only active objects).
    bool hasMap2 = false;
    for (auto& r : engine.activeScene().roots()) hasMap2 |= r->name() == "map_2" && !r->activeSelf();
    EXPECT_TRUE(hasMap2);
    EXPECT_TRUE(GameUtil::GetInstance().speiesData.HasValue()) << "the pool loads the catalogue";
}

TEST_F(GameSceneTest, EnemyTemplatesCarryTheNamesOfTheExperienceTable) {
    Load(0);
    const char* names[] = {
        "YingYangEnemy", "YingYangEnemy_1", "Shrimp",       "BaoZiEnemy_1", "BaoZiEnemy_2", "BaoZiEnemy_3",
        "BaoZiEnemy_4",  "BaoZiEnemy_5",    "BaoZiEnemy_6", "BaoZiEnemy_7", "BaoZiEnemy_8", "BaoZiEnemy_9",
        "BaoZiEnemy_10", "FishEnemy_1",     "FishEnemy_2",  "FishEnemy_3",  "FishEnemy_4",  "FishEnemy_5",
        "FishEnemy_6",   "FishEnemy_7",     "FishEnemy_8",  "FishEnemy_9",  "FishEnemy_10", "Fish_puffer"};
    // The list holds 24 distinct names while the table below has 23 entries, so a template can
    // exist here without a place in the table.
    for (const char* n : names) {
        Object* t = Template(n);
        ASSERT_NE(t, nullptr) << n;
        EXPECT_NE(t->GetComponent<EnemyController>(), nullptr) << n;
        EXPECT_NE(t->GetComponent<BoxCollider>(), nullptr) << n;
        EXPECT_NE(t->GetComponent<CharacterController>(), nullptr) << n;
        ASSERT_GT(t->childCount(), 0) << n;
    }
    // The table: entry n is a template whose controller says species n.
    auto* types = SpeciesTypes::_instance.Get();
    // Stops the test on a wrong size, since the loop and the checks after it index entries 0 to 22
    // directly.
    ASSERT_EQ(types->speciesTypes_Enemy.size(), 23u);
    std::set<std::string> seen;
    for (int s = 0; s < 23; ++s) {
        Object* t = types->speciesTypes_Enemy[s].Get();
        EXPECT_EQ(static_cast<int>(t->GetComponent<EnemyController>()->speciesName), s) << t->name();
        // insert reports false in second when the name is already in the set, which catches one
        // template filling two entries.
        EXPECT_TRUE(seen.insert(t->name()).second) << t->name() << " twice";
    }
    EXPECT_EQ(types->speciesTypes_Enemy[0]->name(), "YingYangEnemy");
    EXPECT_EQ(types->speciesTypes_Enemy[11]->name(), "Shrimp");
    EXPECT_EQ(types->speciesTypes_Enemy[22]->name(), "Fish_puffer");
}

TEST_F(GameSceneTest, PlayerTemplatesHaveSkinFirstAndTheNamedChildren) {
    Load(0);
    auto* types = SpeciesTypes::_instance.Get();
    ASSERT_EQ(types->speciesTypes_Player.size(), 19u);
    for (int level = 0; level < 19; ++level) {
        Object* t = types->speciesTypes_Player[level].Get();
        EXPECT_EQ(t->tag(), "Player") << level;
        EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr) << level;
        int triggers = 0, solids = 0;
        // The conditional picks one of the two counters and the increment applies to that one, so
        // the order of the colliders does not matter.
        for (auto* b : t->GetComponents<BoxCollider>()) (b->isTrigger ? triggers : solids)++;
        EXPECT_EQ(solids, 1) << level;
        EXPECT_EQ(triggers, 1) << level;
        // Checked by index and not by name: Skin must stay the first child, so a new child has to
        // be added after it.
        EXPECT_EQ(t->GetChild(0)->name(), "Skin") << level;
        for (const char* child : {"Protect", "LeveUp", "shengji", "tuowei"}) {
            Object* c = t->FindChild(child);
            ASSERT_NE(c, nullptr) << level << " " << child;
            EXPECT_FALSE(c->activeSelf()) << level << " " << child;
        }
    }
}

TEST_F(GameSceneTest, SizesFollowRankOnEachMap) {
    // Prey smaller than the player, equals the same, larger ones bigger, at every level.
    for (int level = 0; level <= 18; ++level) {
        const float player = content::PlayerWorldSize(level);
        for (int s = 0; s <= 22; ++s) {
            const EnemyTagRule r = CreatureTable::TagRule(s, level);
            const float enemy = content::EnemyWorldSize(s);
            // Species 0 to 9 are paired with levels 0 to 8, and species 10 to 22 with levels 9 to
            // 18. Species 12 at level 3 gives false == true and is skipped; at level 10 it gives
            // false == false and is compared. Species 0 is compared at every level.
            const bool sameMap = (s <= 9) == (level <= 8) || s == 0;
            if (!sameMap) continue;
            if (r.tag == SizeTag::Equal) {
                EXPECT_FLOAT_EQ(enemy, player) << "species " << s << " level " << level;
            }
            if (r.tag == SizeTag::Larger) {
                EXPECT_GT(enemy, player) << "species " << s << " level " << level;
            }
        }
    }
    // The loop compares the sizes for the Equal and Larger tags; these two lines pin the smaller
    // side, once for each group of levels: species 0 at level 0 and species 11 at level 9.
    EXPECT_LT(content::EnemyWorldSize(0), content::PlayerWorldSize(0));
    EXPECT_LT(content::EnemyWorldSize(11), content::PlayerWorldSize(9));
}

TEST_F(GameSceneTest, FirstPopulationLivesOnThePlaneInsideTheWalls) {
    // The capture starts before Load so that messages logged while the scene is being built are
    // searched too.
    ScopedLogCapture log;
    Load(12);  // the densest level
    // The population gathers around the creature of the scene's own spawner.
    ASSERT_TRUE(PlayerPool::instance && PlayerPool::instance->currentPlayer);
    engine.RunSeconds(3.0);
    auto* pool = EnemyPool::instance.Get();
    EXPECT_EQ(pool->enemyType.size(), 8u);
    EXPECT_GT(pool->enemyList.size(), 20u);
    for (auto& e : pool->enemyList) {
        const Vec3 p = e->position();
        // The tolerance absorbs float rounding but still catches a creature drifting off the
        // shared height.
        EXPECT_NEAR(p.y, 76.19362f, 1e-3);
        // This tests the creature's position, not the extent of its body, against the half size on
        // either side of the centre.
        EXPECT_LT(std::abs(p.x - content::kArenaCentreX), content::kArenaHalfSize);
        EXPECT_LT(std::abs(p.z - content::kArenaCentreZ), content::kArenaHalfSize);
    }
    // rfind with position 0 can match only at the start of the line, so a line fails when it
    // begins with one of these texts, not when it merely mentions one further in.
    for (const std::string& line : log.sink().Lines())
        for (const char* who : {"error in EnemyPool", "error in EnemyController", "error in SpeciesTypes",
                                "error in InstancePool"})
            EXPECT_EQ(line.rfind(who, 0), std::string::npos) << line;
}

}  // namespace
