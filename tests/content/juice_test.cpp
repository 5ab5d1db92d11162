// The game scene's presentation effects, played headless: shadows and threat
// rings under the creatures, the gulp and crumbs of a bite, the shake and
// hit-stop of a hurt, and the confetti of the completion panel. None of them
// may move anything the game's rules look at.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/ground_decal.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/pools/InstancePool.h"
#include "game/ui/UIManager.h"
#include "game_scene_fixture.h"

using namespace pe;

namespace {

class JuiceTest : public GameSceneFixture {
  protected:
    /// The game scene at `level` a moment after it started: its player creature.
    Object* Load(int level) {
        GameSceneFixture::Load(level);
        engine.RunSeconds(2.0);
        return PlayerPool::instance->currentPlayer.Get();
    }
    static GroundDecal* Decal(Object* o, DecalShape shape) {
        for (auto* d : o->GetComponents<GroundDecal>())
            if (d->shape == shape) return d;
        return nullptr;
    }
};

TEST_F(JuiceTest, CreaturesCastShadowsAndEnemyRingsFollowTheSizeTags) {
    Object* player = Load(4);
    ASSERT_NE(Decal(player, DecalShape::Shadow), nullptr);
    EXPECT_EQ(Decal(player, DecalShape::Ring), nullptr);  // the player needs no threat ring
    auto& enemies = EnemyPool::instance->enemyList;
    ASSERT_FALSE(enemies.empty());
    int seen[3] = {0, 0, 0};
    for (auto& e : enemies) {
        ASSERT_NE(Decal(e.Get(), DecalShape::Shadow), nullptr) << e->name();
        const GroundDecal* ring = Decal(e.Get(), DecalShape::Ring);
        ASSERT_NE(ring, nullptr) << e->name();
        const Color c = ring->currentColor();
        const std::string& tag = e->tag();
        if (tag == "Enemy_Little") {
            EXPECT_GT(c.g, c.r) << e->name();  // green: food
            ++seen[0];
        } else if (tag == "Enemy_Equal") {
            EXPECT_GT(c.r, c.b + 0.5f) << e->name();  // amber
            EXPECT_GT(c.g, 0.6f) << e->name();
            ++seen[1];
        } else if (tag == "Enemy_Larger") {
            EXPECT_GT(c.r, c.g + 0.5f) << e->name();  // red: danger
            ++seen[2];
        }
        EXPECT_GT(c.a, 0.3f) << e->name() << " " << tag;
        // The rings lie under the creatures, not on the floor far below.
        EXPECT_LT(ring->planeY(), e->position().y);
        EXPECT_GT(ring->planeY(), e->position().y - 2.0f);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[2], 0);
    // A tag changed by the game shows at once.
    Object* e = enemies.front().Get();
    e->SetTag("Enemy_Larger");
    const Color larger = Decal(e, DecalShape::Ring)->currentColor();
    e->SetTag("Enemy_Little");
    EXPECT_NE(Decal(e, DecalShape::Ring)->currentColor().r, larger.r);
}

TEST_F(JuiceTest, ABiteMakesTheCreatureGulpAndScattersCrumbs) {
    Object* player = Load(0);
    Object* skin = player->FindChild("Skin");
    ASSERT_NE(skin, nullptr);
    const Vec3 rest = skin->localScale();
    const Vec3 placedScale = player->localScale();
    auto* pc = player->GetComponent<PlayerController>();
    Object* bubble = InstancePool::CreateObject(pc->bubbleTemplate, pc->bubbleParent, player->position(),
                                                Quat(1, 0, 0, 0));
    ASSERT_GT(bubble->childCount(), 0);
    const Vec3 start = bubble->GetChild(0)->localPosition();
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        engine.Frame(1.0 / 60);
        widest = std::max(widest, std::abs(skin->localScale().x / rest.x - 1));
    }
    EXPECT_GT(widest, 0.05f);
    EXPECT_EQ(player->localScale(), placedScale);  // the game's own scale is left alone
    // The pieces fly out from where they rested.
    EXPECT_GT(
        glm::length(Vec2(bubble->GetChild(0)->localPosition().x, bubble->GetChild(0)->localPosition().z)),
        glm::length(Vec2(start.x, start.z)) * 1.3f);
    engine.RunSeconds(1.0, 1.0 / 60);
    EXPECT_EQ(skin->localScale(), rest);
    for (const auto& piece : bubble->children()) EXPECT_EQ(piece->localScale(), Vec3(0)) << piece->name();
    // Shown again from the pool, the burst starts over from the pieces' rest.
    InstancePool::ReleaseObject(bubble);
    Object* again = InstancePool::CreateObject(pc->bubbleTemplate, pc->bubbleParent, player->position(),
                                               Quat(1, 0, 0, 0));
    EXPECT_EQ(again->GetChild(0)->localPosition(), start);
    EXPECT_GT(again->GetChild(0)->localScale().x, 0);
}

TEST_F(JuiceTest, AHurtShakesTheViewAndHoldsTheCreatureStillForAMoment) {
    Object* player = Load(1);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->viewOffset, Vec3(0));
    auto* animator = player->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    --player->GetComponent<PlayerController>()->playerHP;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(animator->speed, 0.0f);
    float largest = 0;
    for (int i = 0; i < 12; ++i) {
        engine.Frame(1.0 / 60);
        largest = std::max(largest, glm::length(camera->viewOffset));
        // The view moves; the camera the follower steers does not.
        EXPECT_NEAR(glm::length(camera->viewPosition() - camera->gameObject()->position()),
                    glm::length(camera->viewOffset), 1e-4f);
    }
    EXPECT_GT(largest, 0.03f);
    EXPECT_EQ(animator->speed, 1.0f);
    engine.RunSeconds(0.5, 1.0 / 60);
    EXPECT_EQ(camera->viewOffset, Vec3(0));
}

TEST_F(JuiceTest, TheCompletionPanelBurstsIntoConfettiThatFades) {
    Load(18);
    Object* panel = UIManager::_instance->UpLevelCompelePanel.Get();
    ASSERT_NE(panel, nullptr);
    Object* confetti = panel->FindChild("Confetti");
    ASSERT_NE(confetti, nullptr);
    panel->SetActive(true);
    engine.RunSeconds(0.5, 1.0 / 60);
    int away = 0;
    for (const auto& piece : confetti->children())
        away += glm::length(piece->rectTransform()->anchoredPosition()) > 150;
    EXPECT_GT(away, confetti->childCount() / 2);
    engine.RunSeconds(3.0, 1.0 / 60);
    for (const auto& piece : confetti->children()) EXPECT_EQ(piece->GetComponent<Image>()->color.a, 0.0f);
    // Opened again, the pieces start again from the middle, fully coloured.
    panel->SetActive(false);
    panel->SetActive(true);
    engine.Frame(1.0 / 60);
    EXPECT_GT(confetti->GetChild(0)->GetComponent<Image>()->color.a, 0.9f);
    EXPECT_LT(glm::length(confetti->GetChild(0)->rectTransform()->anchoredPosition()), 60.0f);
}

}  // namespace
