// The enemies' level labels in the real game scene: a few at a time however
// many enemies crowd the screen, never over the interface or each other, at
// the interface's scale, dangers before food, and none behind a dialog.
#include <gtest/gtest.h>

#include <map>

#include "../support/gui_draws.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyLabels.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"
#include "game_scene_fixture.h"

using namespace pe;
using testing_gui::Drawn;
using testing_gui::GuiDraws;

namespace {

class EnemyLabelsTest : public GameSceneFixture {
  protected:
    /// The game scene at `level` on a screen of this size, a moment after it started.
    void Start(int level, int w, int h) {
        engine.SetScreenSize(w, h);
        Load(level);
        engine.RunSeconds(1.0);
    }
    /// Crowds the screen: at least `count` labelled enemies spread over a grid of
    /// screen points, on the enemies' plane.
    std::vector<EnemyController*> Crowd(int count) {
        EnemyPool& pool = *EnemyPool::instance;
        std::vector<int> kinds;
        for (auto& [key, kind] : pool.enemyType) {
            const auto s = static_cast<EnemySpecies>(kind.enemySpecie);
            if (s != EnemySpecies::营养小球 && s != EnemySpecies::虾米) kinds.push_back(static_cast<int>(s));
        }
        EXPECT_FALSE(kinds.empty());
        std::vector<EnemyController*> crowd;
        for (int i = 0; crowd.size() < static_cast<size_t>(count) && i < 20 * count; ++i) {
            const size_t before = pool.enemyList.size();
            pool.DistributeEnemy_In(6, kinds[i % kinds.size()]);
            if (pool.enemyList.size() > before)
                crowd.push_back(pool.enemyList.back()->GetComponent<EnemyController>());
        }
        const Camera* cam = Camera::main();
        const float w = static_cast<float>(engine.screenWidth()),
                    h = static_cast<float>(engine.screenHeight());
        for (size_t i = 0; i < crowd.size(); ++i) {
            const Vec2 s(w * (0.08f + 0.84f * ((i % 8) / 7.0f)), h * (0.1f + 0.8f * ((i / 8 % 5) / 4.0f)));
            const Vec3 a = cam->ScreenToWorldPoint(Vec3(s, 1)), b = cam->ScreenToWorldPoint(Vec3(s, 20));
            const float t = (pool.enemyPosY - a.y) / (b.y - a.y);
            crowd[i]->gameObject()->SetPosition(a + (b - a) * t);
        }
        return crowd;
    }
    /// Where the interface is, from the scene's own objects (GUI pixels, top-left origin).
    std::map<std::string, Rect> Interface() {
        std::map<std::string, Rect> out;
        const float h = static_cast<float>(engine.screenHeight());
        for (const char* path :
             {"Canvas/GamePanel/ExpBg", "Canvas/GamePanel/rockerBg", "Canvas/GamePanel/SpeedBtn",
              "Canvas/GamePanel/speiesInfoBtn", "Canvas/GamePanel/HomeBtn"}) {
            Object* o = engine.FindLive(path);
            EXPECT_NE(o, nullptr) << path;
            if (!o) continue;
            Rect r = o->rectTransform()->GetWorldRect();
            r.y = h - r.y - r.height;
            out[path] = r;
        }
        return out;
    }
    /// The enemies' label backgrounds drawn in the last frame (all but the creature's own).
    static std::vector<Drawn> EnemyLabelBackgrounds(const std::vector<Drawn>& draws) {
        const Rect own = PlayerPool::CurrentPlayer().GetComponent<PlayerController>()->labelBounds;
        std::vector<Drawn> out;
        for (const Drawn& d : draws)
            if (d.texture == "leveBg" && (d.rect.x != own.x || d.rect.y != own.y)) out.push_back(d);
        return out;
    }
};

TEST_F(EnemyLabelsTest, AFewLabelsAtATimeClearOfTheInterfaceAndEachOtherOnEveryScreen) {
    struct Case {
        int w, h;
        float fontSize;  // the label text at the interface's scale
    };
    for (const Case& c :
         {Case{1280, 720, 25}, Case{720, 1280, 25}, Case{1920, 1080, 38}, Case{2400, 1080, 38}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Start(13, c.w, c.h);
        Crowd(40);
        const auto ui = Interface();
        ASSERT_EQ(ui.size(), 5u);
        size_t most = 0;
        for (int frame = 0; frame < 45; ++frame) {
            engine.Frame(1.0 / 60);
            const auto draws = GuiDraws(engine);
            const auto labels = EnemyLabelBackgrounds(draws);
            ASSERT_LE(labels.size(), static_cast<size_t>(EnemyLabels::kBudget)) << "frame " << frame;
            most = std::max(most, labels.size());
            for (size_t i = 0; i < labels.size(); ++i) {
                const Rect& r = labels[i].rect;
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.xMax(), c.w);
                EXPECT_LE(r.yMax(), c.h);
                for (const auto& [name, area] : ui) EXPECT_FALSE(EnemyLabels::Overlap(r, area)) << name;
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(EnemyLabels::Overlap(r, labels[j].rect));
            }
            for (const Drawn& d : draws) {
                if (!d.text.empty()) {
                    EXPECT_EQ(d.fontSize, c.fontSize) << d.text;
                }
            }
        }
        // The crowd is labelled, within the budget.
        EXPECT_GE(most, 3u);
    }
}

TEST_F(EnemyLabelsTest, ADangerFarOffIsLabelledBeforeTheFoodAroundTheCreature) {
    Start(13, 1280, 720);
    auto crowd = Crowd(30);
    ASSERT_GE(crowd.size(), 30u);
    for (EnemyController* e : crowd) e->gameObject()->SetTag("Enemy_Little");
    // One in the upper part of the screen, farther off than most, becomes a danger.
    EnemyController* danger = crowd[27];
    danger->gameObject()->SetTag("Enemy_Larger");
    engine.RunSeconds(0.5);
    EXPECT_GT(danger->labelAlpha, 0);
    int shown = 0;
    for (EnemyController* e : crowd) shown += e->labelAlpha > 0;
    EXPECT_LE(shown, EnemyLabels::kBudget);
}

TEST_F(EnemyLabelsTest, NoLabelBehindADialogAndNoneHiddenByTheHitFlash) {
    Start(13, 1280, 720);
    Crowd(20);
    engine.RunSeconds(0.5);
    auto enemyLabels = [&] {
        engine.Frame(1.0 / 60);
        int n = 0;
        for (auto& r : EnemyPool::instance->enemyList)
            if (auto* e = r->GetComponent<EnemyController>(); e && e->labelAlpha > 0) ++n;
        return n;
    };
    ASSERT_GT(enemyLabels(), 0);
    // The red vignette of a hit lies over the whole screen but hides nothing.
    UIManager::Get().Injured();
    engine.RunSeconds(0.1);
    EXPECT_GT(enemyLabels(), 0);
    engine.RunSeconds(1.0);
    UIManager::Get().ShowSpeiesInfoDialog();
    engine.RunSeconds(1.2);
    EXPECT_EQ(enemyLabels(), 0);
}

}  // namespace
