// The real maps as they ship, drawn: the floor hides the backdrop below the
// horizon, reads its grain from its texture's alpha, and the far scenery comes
// from its coarser cut, so the work the renderer leaves out is really left out
// in the game.
#include <gtest/gtest.h>

#include "content/scenes/game_scene.h"
#include "desktop/gl_frame.h"
#include "desktop/gl_shader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"

using namespace pe;

TEST(GameRenderTest, TheMapsHideTheirBackdropUnderTheFloorAndSpareTheirWork) {
    std::string why;
    auto view = desktop::OffscreenView::Create(320, 180, &why);
    if (!view) GTEST_SKIP() << "no display: " << why;
    Log::SetStderr(false);
    struct Case {
        int level;
        bool farScenery;  // the map has scenery cut coarser for the distance
    };
    for (const Case c : {Case{7, true}, Case{13, true}}) {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        {
            Engine engine(EngineSettings{.seed = 7});
            engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
            content::RegisterGameScene(engine);
            DataSave::getInstance().SetCurrentLevel(c.level);
            engine.LoadSceneNow("game");
            engine.RunSeconds(3);
            view->Render(engine);
            const desktop::RenderStats& stats = view->pipeline().scene().stats();
            EXPECT_GT(stats.backdropRows, 0) << "level " << c.level;  // the haze above the horizon
            EXPECT_LT(stats.backdropRows, desktop::kBackdropRows / 2) << "level " << c.level;
            // The floor reads its grain with its colour, from its texture's alpha.
            EXPECT_EQ(stats.detailInAlpha, 1) << "level " << c.level;
            if (c.farScenery) {
                EXPECT_GT(stats.farChunks, 0) << "level " << c.level;
            }
        }
    }
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
}
