// The player creature's health on screen (the GUI pass: level label and health
// bar), its skins, and the invincible attack, on the game's own templates.
#include <algorithm>

#include "../support/gui_draws.h"
#include "engine/ui/gui.h"
#include "game/effects/Glinting.h"
#include "player_fixture.h"

namespace pe::testing_player {
namespace {

class HealthTest : public PlayerScene {
  public:
    void SetUp() override {
        PlayerScene::SetUp();
        // The game's camera: beside and above the spawn point, looking at it.
        const Vec3 spawn(295, 75.1977f, 275);
        camera->gameObject()->SetPosition(spawn + Vec3(8.66f, 5.0f, 0));
        camera->gameObject()->LookAt(spawn);
    }
};

using testing_gui::GuiDraws;

TEST_F(HealthTest, TheBarShowsTheFillOfEachHealthAtItsOwnWidthOverTheFullBackground) {
    SetLevel(8);
    auto* pc = SpawnPlayer();
    struct Case {
        int hp;
        const char* fill;
    };
    float lastWidth = 1e9f;
    for (const Case& c : {Case{3, "blood_red"}, Case{2, "blood_red_1"}, Case{1, "blood_red_2"}}) {
        pc->playerHP = c.hp;
        engine.Frame(1.0 / 60);
        const auto draws = GuiDraws(engine);
        ASSERT_EQ(draws.size(), 4u) << "hp " << c.hp;
        EXPECT_EQ(draws[0].texture, "leveBg");
        EXPECT_EQ(draws[0].color, Color::white());
        EXPECT_EQ(draws[1].text, "LV.9");
        EXPECT_EQ(draws[1].color, Color::black());
        EXPECT_EQ(draws[2].texture, "blood_black");
        EXPECT_EQ(draws[3].texture, c.fill);
        EXPECT_EQ(draws[3].color, Color::yellow());
        // Left-aligned with the background, as wide as its own picture; the
        // background has the full bar's size, the label's background sits one bar above.
        EXPECT_FLOAT_EQ(draws[3].rect.x, draws[2].rect.x);
        EXPECT_FLOAT_EQ(draws[3].rect.y, draws[2].rect.y);
        const float own = static_cast<float>(c.hp == 3   ? pc->blood_red->width()
                                             : c.hp == 2 ? pc->blood_red_1->width()
                                                         : pc->blood_red_2->width());
        EXPECT_NEAR(draws[3].rect.width, own, 0.01f);
        EXPECT_LT(draws[3].rect.width, lastWidth);
        lastWidth = draws[3].rect.width;
        const Vec2 full = GUI::skin().label.CalcSize(GUIContent(pc->blood_red));
        EXPECT_NEAR(draws[2].rect.width, full.x, 0.01f);
        EXPECT_NEAR(draws[0].rect.y, draws[2].rect.y - full.y, 0.01f);
    }
    // Outside 1 to 3: the label without a bar.
    pc->playerHP = 4;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(GuiDraws(engine).size(), 2u);
}

TEST_F(HealthTest, TheBarFollowsTheCreatureOnScreen) {
    auto* pc = SpawnPlayer();
    engine.Frame(1.0 / 60);
    const Rect before = GuiDraws(engine).at(2).rect;
    pc->gameObject()->SetPosition(pc->gameObject()->position() + Vec3(0, 0, 0.8f));
    engine.Frame(1.0 / 60);
    const Vec3 top = pc->gameObject()->position() + Vec3(0, pc->playerHeight, 0);
    const Vec3 s = camera->WorldToScreenPoint(top);
    const Rect after = GuiDraws(engine).at(2).rect;
    EXPECT_NE(after.x, before.x);
    // Centred on the creature's top, just above it.
    EXPECT_NEAR(after.x + 0.5f * after.width, s.x, 0.01f);
    EXPECT_NEAR(after.y + after.height, engine.screenHeight() - s.y, 0.01f);
}

TEST_F(HealthTest, NothingIsDrawnWhileDeadEvolvingOrPausedAndTheBarHidesAfterASecond) {
    auto* pc = SpawnPlayer();
    auto count = [&] {
        engine.Frame(1.0 / 60);
        return GuiDraws(engine).size();
    };
    EXPECT_EQ(count(), 4u);
    ui->isDie = true;
    EXPECT_EQ(count(), 0u);
    ui->isDie = false;
    ui->isUpLevel = true;
    EXPECT_EQ(count(), 0u);
    ui->isUpLevel = false;
    GameUtil::GetInstance().isStopGame = true;
    EXPECT_EQ(count(), 0u);
    GameUtil::GetInstance().isStopGame = false;
    engine.RunSeconds(1.05);
    EXPECT_EQ(count(), 2u);  // the label alone
    // A hit shows the bar for two seconds at two health.
    pc->OnCollisionEnter(Touch(MakeEnemy("FishEnemy_9(Clone)", "Enemy_Larger")));
    engine.Frame(1.0 / 60);
    auto draws = GuiDraws(engine);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[3].texture, "blood_red_1");
    engine.RunSeconds(2.05);
    EXPECT_EQ(count(), 2u);
}

TEST_F(HealthTest, EveryTemplateWearsItsOwnSkinAndAGoldenOneWhenInvincible) {
    for (int level = 0; level < 19; ++level) {
        auto* pc = PlayerTemplate(level)->GetComponent<PlayerController>();
        ASSERT_TRUE(pc) << "level " << level;
        auto* skin = PlayerTemplate(level)->GetChild(0)->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(skin);
        EXPECT_EQ(pc->twoMaters[0], skin->sharedMaterial()) << "level " << level;
        ASSERT_TRUE(pc->twoMaters[1]);
        // Gold: much more red than blue, and it shines by itself.
        const Color gold = pc->twoMaters[1]->color();
        EXPECT_GT(gold.r, gold.b + 0.5f);
        EXPECT_TRUE(pc->twoMaters[1]->IsKeywordEnabled("_EMISSION"));
        for (const auto& t : {pc->blood_black, pc->blood_red, pc->blood_red_1, pc->blood_red_2})
            ASSERT_TRUE(t) << "level " << level;
    }
    SetLevel(3);
    auto* pc = SpawnPlayer();
    auto* skin = pc->skinMeshObj->GetComponent<SkinnedMeshRenderer>();
    pc->SetInvincible();
    EXPECT_EQ(skin->sharedMaterial(), pc->twoMaters[1]);
    pc->CancleInvincible();
    EXPECT_EQ(skin->sharedMaterial(), pc->twoMaters[0]);
}

TEST_F(HealthTest, InvincibleCreatureKillsALargerOneByTheAttackClipOfItsTemplate) {
    // The template's own attack clip raises the strike: no test help.
    for (int level : {2, 12}) {
        SetLevel(level);
        auto* pc = SpawnPlayer();
        pc->SetInvincible();
        for (int round = 0; round < 2; ++round) {
            pc->isMoving = true;
            Collider* big = MakeEnemy("FishEnemy_8(Clone)", "Enemy_Larger");
            pc->OnTriggerEnter(big);
            EXPECT_FALSE(pc->isCanEatEnemy);
            engine.RunSeconds(1.0);
            EXPECT_FALSE(big->gameObject()->activeSelf()) << "level " << level << " round " << round;
            EXPECT_TRUE(pc->isCanEatEnemy) << "level " << level << " round " << round;
            // Steering between the attacks, as a person does.
            AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Run);
        }
    }
}

TEST_F(HealthTest, RecoverStopsTheGlowOfTheSkin) {
    auto* pc = SpawnPlayer();
    engine.RunSeconds(0.5);
    auto* glow = pc->skinMeshObj->GetComponent<Glinting>();
    ASSERT_TRUE(glow);
    ASSERT_TRUE(glow->_material);
    EXPECT_TRUE(glow->_material->IsKeywordEnabled("_EMISSION"));
    pc->StartCoroutine(pc->Recover());
    engine.RunSeconds(0.45);
    EXPECT_TRUE(glow->isPlayFlicker);
    engine.RunSeconds(0.1);
    EXPECT_FALSE(glow->isPlayFlicker);
    EXPECT_FALSE(glow->_material->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
}  // namespace pe::testing_player
