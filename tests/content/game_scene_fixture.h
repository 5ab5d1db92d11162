// A fresh game scene for content tests: the catalogue from the source tree,
// the saved progress and game globals reset before and after each test.
#pragma once
#include <gtest/gtest.h>

#include "content/scenes/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/random.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"

class GameSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        pe::Log::SetStderr(false);
        pe::DataSave::ResetInstance();
        pe::GameUtil::ResetInstance();
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
        // A fixed stream, so where the enemies start (and whether one reaches the
        // creature during a test) is the same on every run.
        engine.random().Reseed(7);
        pe::content::RegisterGameScene(engine);
    }
    void TearDown() override {
        pe::DataSave::ResetInstance();
        pe::GameUtil::ResetInstance();
    }
    /// Loads the game scene at a saved level.
    void Load(int level) {
        pe::DataSave::getInstance().SetCurrentLevel(level);
        engine.LoadSceneNow("game");
    }
    pe::Engine engine;
};
