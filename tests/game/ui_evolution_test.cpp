// The evolution loop on the real game scene: an eat that fills the bar opens the
// screen of the level, closing it rebuilds the run on the next level; the
// failure panel's restart and revival; and close buttons pressed twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/game_scene.h"
#include "content/ui/ui_art.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"
#include "host/scripted_host.h"

namespace {

using namespace pe;

// Logged once by each spawn of a creature.
constexpr const char* kSpawnLine = "玩家开始位置的Y值";

// Runs the real game scene with a fixed seed and a scripted host. `log` is declared before
// `engine`, so it is already capturing when the engine is built and still there when the engine
// goes down. The DataSave and GameUtil singletons are reset before and after, so no level or
// experience leaks between tests.
class EvolutionLoopTest : public ::testing::Test {
  protected:
    EvolutionLoopTest() : engine(Settings()) {
        Log::SetStderr(false);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }
    ~EvolutionLoopTest() override {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }
    static EngineSettings Settings() {
        EngineSettings s;
        s.screenWidth = 1280;
        s.screenHeight = 720;
        s.seed = 11;
        return s;
    }

    /// Opens the game scene at `level` (advert mode `adMode`) and lets the first
    /// creature grow in.
    void Load(int level, int adMode = 0) {
        auto h = std::make_unique<host::ScriptedHost>();
        h->SetActivityAnswer("getGGtype", adMode);
        // The engine takes ownership on the next line, so the plain pointer is taken first; it is
        // what the tests use to report video results.
        host = h.get();
        engine.SetHost(std::move(h));
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
        // The two pieces of music, as short stand-ins, so that the one playing can be told.
        for (const std::string& music : {GameUtil::MAP_1BG_NAME, GameUtil::MAP_2BG_NAME})
            engine.audio().RegisterClip("Sound", AudioClip::FromSamples(music, std::vector<int16_t>(441)));
        content::RegisterGameScene(engine);
        // The level has to be saved before the scene loads, because the first creature is chosen
        // from it.
        DataSave::getInstance().SetCurrentLevel(level);
        engine.LoadSceneNow("game");
        // Long enough for the creature to grow in. `isUpLevel` is set while that goes on, so the
        // check below proves that play has begun.
        Run(1.5);
        ui = UIManager::_instance.Get();
        ASSERT_FALSE(ui->isUpLevel);
    }
    void Run(double seconds) { engine.RunSeconds(seconds, 1.0 / 60); }
    static int Need(int level) { return GameUtil::GetInstance().speiesData[level].GetInt("upgradeExp"); }
    static std::string Name(int level) {
        return GameUtil::GetInstance().speiesData[level].GetText("playerName");
    }
    static DataSave& Save() { return DataSave::getInstance(); }
    static Object* Creature() { return PlayerPool::instance->currentPlayer.Get(); }
    // The level number doubles as the Species value. Creatures are copies of their template, hence
    // the suffix.
    static std::string CreatureOf(int level) {
        return SpeciesTypes::_instance->GetTemplateByPlayerType(static_cast<Species>(level))->name() +
               "(Clone)";
    }
    /// An eat that brings the gathered experience to the need of the level,
    /// through the award's gain label and orbs; returns once the label has risen.
    void EatToFull() {
        // SetGetExpValue adds to what is already gathered, so only the difference is given: with a
        // need of 100 and 40 gathered, that is 60. The label's amount is limited to 999, while the
        // save receives the full difference.
        const int missing = Need(Save().GetCurrentLevel()) - Save().GetExpValue();
        Save().SetGetExpValue(missing);
        PlayerController::instance->ShowExp(Creature()->position() + Vec3(1, 0, 1), std::min(missing, 999));
        Run(1.3);
    }
    /// Presses the button named `name` (a path under the interface canvas).
    void Press(const std::string& name) {
        Object* o = Find("Canvas")->FindChild(name);
        ASSERT_NE(o, nullptr) << name;
        // Press calls the button directly and not through pointer input, so this makes sure that
        // the player could see it. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        o->GetComponent<Button>()->Press();
    }
    // An object that cannot be found counts as inactive.
    static bool Active(const char* root) {
        Object* o = Find(root);
        return o && o->activeInHierarchy();
    }
    // The music is told by the clip set on the background source; the name is empty when there is
    // no source or no clip.
    std::string MusicPlaying() {
        auto* src = static_cast<AudioSource*>(AudioManager::_instance->bgAudionSource.Get());
        return src && src->clip ? src->clip->name : std::string();
    }
    void ExpectBar(int gathered, int need) {
        EXPECT_EQ(ui->getExpTxt->text, std::to_string(gathered));
        EXPECT_EQ(ui->expTxt->text, std::to_string(need));
        // The cast comes before the division: 50 of 200 must give 0.25, where integers would give
        // 0.
        EXPECT_FLOAT_EQ(ui->expValue->fillAmount(), static_cast<float>(gathered) / need);
    }

    ScopedLogCapture log;
    Engine engine;
    host::ScriptedHost* host = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(EvolutionLoopTest, FromLevelThreeTheDialogShowsLevelFourWhichThenStandsWhereTheOldCreatureStood) {
    Load(3);
    ASSERT_EQ(Creature()->name(), CreatureOf(3));
    EatToFull();
    ASSERT_TRUE(ui->isUpLevel);
    ASSERT_TRUE(ui->levelUpDialog->activeSelf());
    EXPECT_EQ(ui->speiesImg->sprite, ui->speiesSprArr_Light[4]);
    EXPECT_EQ(ui->speiesName_1->text, Name(4));
    // The new level is saved as soon as the dialog opens, before the button is pressed.
    EXPECT_EQ(Save().GetCurrentLevel(), 4);
    const Vec3 stood = Creature()->position();
    // The place of the old creature is noted now, and the next one is put there after the old one
    // is gone.
    EXPECT_EQ(PlayerPool::instance->beginPos, stood);

    Run(1.0);  // the dialog has grown in
    Press("levelUpDialog/bg_2/LevelUpBtn");
    Run(1.0 + 0.3 + 0.1);  // the dialog shrinks, then the old creature
    EXPECT_FALSE(ui->levelUpDialog->activeSelf());
    ASSERT_EQ(Creature()->name(), CreatureOf(4));
    // Only the place on the ground is compared; the height may differ between species.
    EXPECT_NEAR(Creature()->position().x, stood.x, 1e-3f);
    EXPECT_NEAR(Creature()->position().z, stood.z, 1e-3f);
    Run(0.3);
    ExpectBar(0, Need(4));
    EXPECT_EQ(ui->leftSpeies->sprite, ui->speiesSprArr_Light[4]);
    Run(1.0);  // grown in: play resumes
    EXPECT_FALSE(ui->isUpLevel);
    EXPECT_TRUE(Active("map_1"));
}

// Level 8 is the last one on the first map, so filling its bar opens the map-change panel in place
// of the usual dialog.
TEST_F(EvolutionLoopTest, FromLevelEightTheMapChangePanelLeadsToTheSeaAndLevelNine) {
    Load(8);
    EXPECT_EQ(MusicPlaying(), "map_1BG");
    EatToFull();
    ASSERT_TRUE(ui->UpLevelPanel->activeSelf());
    EXPECT_FALSE(ui->levelUpDialog->activeSelf());
    EXPECT_EQ(Save().GetExpValue(), 0);

    Run(1.0);
    Press("UpLevelPanel/bg/UpLevelCloseBtn");
    // The shrink takes a second. The two checks stand on either side of its end, at 0.9 and 1.1
    // seconds.
    Run(0.9);
    EXPECT_TRUE(Active("map_1")) << "the first map stays while the panel shrinks";
    Run(0.2);
    EXPECT_FALSE(ui->UpLevelPanel->activeSelf());
    EXPECT_TRUE(Active("map_2"));
    EXPECT_FALSE(Active("map_1"));
    EXPECT_EQ(MusicPlaying(), "map_2BG");
    EXPECT_EQ(Creature()->name(), CreatureOf(9));
    Run(0.3);
    ExpectBar(0, Need(9));
}

TEST_F(EvolutionLoopTest, RevivalKeepsTheExperienceOnceTheVideoIsWatched) {
    // In mode 1 the revival waits for the host's answer to a video, which the test gives through
    // Report.
    Load(5, /*adMode=*/1);
    Save().SetGetExpValue(77);
    ui->UpdateExpValue();
    ui->ShowFailPanel();
    // No enemy killed the creature here, so the test sets the flag itself; the revival has to
    // clear it.
    ui->isDie = true;
    // Kept to compare identity: the same pointer means no rebuild, another one means a new
    // creature.
    Object* dead = Creature();
    Run(1.1);

    // A first video closed early: the panel stays usable for another try.
    Press("FailPanel/bg_1/ReviveBtn");
    Run(1.1);
    ASSERT_EQ(log.Count("==showVideo=="), 1);
    // Closing the video early grants nothing, so the panel stays and the creature is not replaced.
    host->Report("ADManager", "onVideoClose");
    Run(0.5);
    ASSERT_TRUE(ui->FailPanel->activeSelf());
    EXPECT_EQ(Creature(), dead);

    Press("FailPanel/bg_1/ReviveBtn");
    Run(1.1);
    // The count runs over the whole test, so 2 means one further request.
    ASSERT_EQ(log.Count("==showVideo=="), 2);
    host->Report("ADManager", "onVideoComplete");
    Run(0.2);
    EXPECT_FALSE(ui->FailPanel->activeSelf());
    EXPECT_NE(Creature(), dead);
    EXPECT_EQ(Creature()->name(), CreatureOf(5));
    EXPECT_FALSE(ui->isDie);
    EXPECT_EQ(Save().GetExpValue(), 77);
    EXPECT_EQ(Save().GetCurrentLevel(), 5);
    ExpectBar(77, Need(5));
    // The rebuilt run has its enemies again.
    EXPECT_GT(EnemyPool::instance->enemyList.size(), 0u);
}

TEST_F(EvolutionLoopTest, RestartFromTheFailurePanelRebuildsTheSameLevelWithNoExperience) {
    Load(6);
    Save().SetGetExpValue(50);
    ui->UpdateExpValue();
    ui->ShowFailPanel();
    ui->isDie = true;
    Object* dead = Creature();
    Run(1.1);

    Press("FailPanel/bg_1/RestartBtn");
    Run(0.9);
    // At 0.9 seconds the background has nearly vanished, but the panel itself is hidden only when
    // the shrink is over.
    EXPECT_TRUE(ui->FailPanel->activeSelf()) << "the panel stays up for the whole second";
    // The failure panel's own background shrinks away.
    EXPECT_LT(ui->bg_1->localScale().x, 0.2f);
    EXPECT_EQ(ui->bg->localScale(), Vec3(0));  // the map-change panel's is left alone
    Run(0.2);
    EXPECT_FALSE(ui->FailPanel->activeSelf());
    EXPECT_NE(Creature(), dead);
    EXPECT_EQ(Creature()->name(), CreatureOf(6));
    EXPECT_FALSE(ui->isDie);
    EXPECT_EQ(Save().GetExpValue(), 0);
    EXPECT_EQ(Save().GetCurrentLevel(), 6);
    Run(0.3);
    ExpectBar(0, Need(6));
    EXPECT_TRUE(Active("map_1"));
}

TEST_F(EvolutionLoopTest, ASecondPressDuringTheShrinkRunsNoSecondFollowUp) {
    Load(2);
    EatToFull();
    Run(1.0);
    // Each spawn logs this line once, so the growth of the count from here is the number of
    // rebuilds.
    const int spawns = log.Count(kSpawnLine);
    Press("levelUpDialog/bg_2/LevelUpBtn");
    // Half way through the one-second shrink, when the button can still be pressed.
    Run(0.5);
    Press("levelUpDialog/bg_2/LevelUpBtn");
    Run(2.0);
    EXPECT_EQ(log.Count(kSpawnLine), spawns + 1) << "one rebuild";
    EXPECT_EQ(Creature()->name(), CreatureOf(3));

    // The failure panel: restart, then revive while the restart's shrink runs.
    ui->ShowFailPanel();
    ui->isDie = true;
    Run(1.1);
    const int videos = log.Count("==showVideo==");
    Press("FailPanel/bg_1/RestartBtn");
    Run(0.3);
    Press("FailPanel/bg_1/RestartBtn");
    // The restart is already under way, so this must neither ask for a video nor revive.
    Press("FailPanel/bg_1/ReviveBtn");
    Run(1.5);
    // One spawn came from the level-up and one from the restart, although the restart was pressed
    // twice.
    EXPECT_EQ(log.Count(kSpawnLine), spawns + 2);
    EXPECT_EQ(log.Count("==showVideo=="), videos);

    // The species dialog, and then it opens and closes again as usual.
    for (int round = 0; round < 2; ++round) {
        // The second round shows that the block on repeated presses is lifted once the dialog has
        // closed.
        Press("GamePanel/speiesInfoBtn");
        Run(1.0);
        Press("speiesInfoDialog/bg_3/SpeiesInfoCloseBtn");
        Run(0.4);
        Press("speiesInfoDialog/bg_3/SpeiesInfoCloseBtn");
        Run(0.7);
        EXPECT_FALSE(ui->speiesInfoDialog->activeSelf()) << round;
        // Both flags have to be back, or the enemies would stand still or the player could not
        // eat.
        EXPECT_FALSE(GameUtil::GetInstance().isStopGame) << round;
        EXPECT_TRUE(PlayerController::instance->isCanEatEnemy) << round;
    }
}

}  // namespace

namespace {

TEST_F(EvolutionLoopTest, HomeAsksFirstAndStayingKeepsTheLevelGoing) {
    Load(2);
    // Some experience, so that a rebuilt or restarted level would show as a loss of the 40.
    Save().SetGetExpValue(40);
    Press("GamePanel/HomeBtn");
    EXPECT_TRUE(ui->homeDialog->activeSelf());
    EXPECT_TRUE(GameUtil::GetInstance().isStopGame) << "the enemies wait meanwhile";
    Run(0.4);
    EXPECT_EQ(ui->homeDialogBg->localScale(), Vec3(1));
    Press("HomeDialog/HomeDialogBg/HomeStayBtn");
    Press("HomeDialog/HomeDialogBg/HomeStayBtn");  // a second press during the shrink: nothing more
    Run(0.4);
    EXPECT_FALSE(ui->homeDialog->activeSelf());
    EXPECT_FALSE(GameUtil::GetInstance().isStopGame);
    EXPECT_EQ(Save().GetExpValue(), 40);
    EXPECT_EQ(engine.activeScene().name(), "game");
}

TEST_F(EvolutionLoopTest, FailurePanelWordsItsLineByTheProgressReached) {
    Load(4);
    struct Case {
        float share;
        const char* line;
    };
    // One share from each band of the wording. The product is cut to a whole number: a need of 150
    // at 0.01 gives 1.
    for (const Case& c : {Case{0.01f, "Next you could become"}, Case{0.5f, "On the way to becoming"},
                          Case{0.9f, "So close to becoming"}}) {
        // The setter adds, so without clearing, the second case would stand at about 0.51 and the
        // third at 1.41.
        Save().ClearExpValue();
        Save().SetGetExpValue(static_cast<int>(c.share * Need(4)));
        ui->ShowFailPanel();
        EXPECT_EQ(ui->failInfo->text, c.line) << c.share;
        // Hidden directly, so that the next round opens the panel again without waiting for a
        // button's shrink.
        ui->FailPanel->SetActive(false);
    }
}

TEST_F(EvolutionLoopTest, TheBarsRightEndShowsTheNextSpeciesInGrey) {
    Load(0);
    const auto& grey = content::ui_art::SpeciesPictures(true);
    // The first level, both sides of the map change, and the last level that still has a
    // successor. The picture is always the one at level + 1.
    for (int level : {0, 7, 8, 17}) {
        Save().SetCurrentLevel(level);
        ui->SureSpeiesEvolution();
        EXPECT_EQ(ui->rightSpeies->sprite, grey[static_cast<size_t>(level + 1)]) << level;
    }
    // Level 18 ends the chain of 19 species, numbered 0 to 18, so index 19 is no species but an
    // additional picture.
    Save().SetCurrentLevel(18);
    ui->SureSpeiesEvolution();
    EXPECT_EQ(ui->rightSpeies->sprite, grey[19]) << "the crest of a completed chain";
}

}  // namespace
