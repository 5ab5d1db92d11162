// The interface controller and its gain labels, orbs and expressions, on the
// real interface content, with the creature and its spawner standing in as
// plain objects (their own tests cover them).
#include <gtest/gtest.h>

#include <memory>

#include "content/ads/ad_manager_object.h"
#include "content/ui/game_interface.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/util/resources.h"
#include "game/ads/ADManager.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/pools/InstancePool.h"
#include "game/ui/ExpShow.h"
#include "game/ui/UIManager.h"
#include "host/scripted_host.h"

namespace {

using namespace pe;

// Drives the interface through an engine stepped by hand. Build saves a level, assembles the scene
// around UIManager and runs one frame; a test then changes experience in DataSave or calls
// UIManager, lets Run advance the tweens, and reads the resulting objects. DataSave and GameUtil
// are singletons that outlive a test, so the fixture resets them on both sides. Tests that use ui,
// pool, creature, controller or iface must call Build first, because these are null or empty until
// then.
class InterfaceFlowTest : public ::testing::Test {
  protected:
    InterfaceFlowTest() : engine(Settings()) {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        auto h = std::make_unique<host::ScriptedHost>();
        // The raw pointer is taken before ownership moves to the engine, so it may be used only
        // while the engine holds this host.
        host = h.get();
        engine.SetHost(std::move(h));
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    }
    // The destructor body runs before the members are destroyed, so both singletons are reset
    // while the engine still exists.
    ~InterfaceFlowTest() override {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }
    // Static because it is called in the initialiser list, while the members are still being
    // constructed. The constant seed gives each test the same starting point, which matters where
    // random picks are counted.
    static EngineSettings Settings() {
        EngineSettings s;
        s.screenWidth = 1920;
        s.screenHeight = 1080;
        s.seed = 7;
        return s;
    }

    /// The scene: advert bridge (advert mode `adMode`), camera, pool, interface,
    /// a creature at `creaturePos` with its spawner and controller published.
    void Build(int level, int adMode = 0) {
        // The level and the advert answer are set before any object exists. UIManager adjusts the
        // saved level and clears experience when it is created, so a level saved afterwards would
        // miss that step.
        DataSave::getInstance().SetCurrentLevel(level);
        host->SetActivityAnswer("getGGtype", adMode);
        pe::CreateADManager();
        Object* cam = Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->SetPosition(Vec3(0, 10, -30));
        cam->LookAt(Vec3(0));
        Object::Create("InstancePool")->AddComponent<InstancePool>();

        // Stand-ins for the spawner and the creature: published, not started.
        Object* spawner = Object::Create("PlayerPool");
        spawner->SetActive(false);
        pool = spawner->AddComponent<PlayerPool>();
        PlayerPool::instance = pool;
        creature = Object::Create("Creature");
        creature->SetPosition(creaturePos);
        pool->currentPlayer = creature;
        Object* ctlObj = Object::Create("Controller");
        ctlObj->SetActive(false);
        controller = ctlObj->AddComponent<PlayerController>();
        // Starts as true so that the evolution tests can see LevelUpCheck turn it off.
        controller->isCanEatEnemy = true;
        PlayerController::instance = controller;

        Object* o = Object::Create("UIManager");
        // Kept inactive while BuildGameInterface fills in the references. Activating the object
        // earlier would let UIManager start with panels and labels still unset.
        o->SetActive(false);
        ui = o->AddComponent<UIManager>();
        iface = content::BuildGameInterface(ui);
        o->SetActive(true);
        // One frame completes the start of play: the start panel is hidden and the game panel
        // shown by the time Build returns.
        engine.Frame(1.0 / 60);
    }
    void Run(double seconds) { engine.RunSeconds(seconds, 1.0 / 60); }
    // Experience needed to leave a level, read from the species table so that the tests follow the
    // data instead of repeating its numbers.
    int Need(int level) { return GameUtil::GetInstance().speiesData[level].GetInt("upgradeExp"); }
    std::string Name(int level) { return GameUtil::GetInstance().speiesData[level].GetText("playerName"); }

    // Declared ahead of the engine, so it is constructed first and destroyed last and exists for
    // the engine's whole life.
    ScopedLogCapture log;
    Engine engine;
    host::ScriptedHost* host = nullptr;
    UIManager* ui = nullptr;
    PlayerPool* pool = nullptr;
    PlayerController* controller = nullptr;
    Object* creature = nullptr;
    // The evolution tests expect exactly this point in pool->beginPos. Three different coordinates
    // make a swapped or default value show up.
    Vec3 creaturePos{12, 75.2f, -4};
    content::GameInterface iface;
};

// A saved level of 19 becomes 0, while 18 and 5 stay as they are, and the 40 experience is dropped
// in each case. Build is not used: the object is active, and the checks follow AddComponent
// without a frame, so the work has to happen during creation.
TEST_F(InterfaceFlowTest, CreationClearsExperienceAndWrapsOnlyPastTheLastLevel) {
    struct Case {
        int saved, expected;
    };
    for (Case c : {Case{19, 0}, Case{18, 18}, Case{5, 5}}) {
        DataSave::getInstance().SetCurrentLevel(c.saved);
        DataSave::getInstance().SetGetExpValue(40);
        Object* o = Object::Create("UIManager" + std::to_string(c.saved));
        o->AddComponent<UIManager>();
        EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), c.expected) << c.saved;
        EXPECT_EQ(DataSave::getInstance().GetExpValue(), 0) << c.saved;
    }
}

TEST_F(InterfaceFlowTest, FirstFrameStartsPlayWithTheSpeciesOfTheLevel) {
    Build(4);
    EXPECT_TRUE(GameUtil::GetInstance().isCanStartGame);
    EXPECT_FALSE(ui->StartPanel->activeSelf());
    EXPECT_TRUE(ui->GamePanel->activeSelf());
    EXPECT_FALSE(ui->addSpeedBtn->gameObject()->activeSelf());
    EXPECT_EQ(ui->leftSpeies->sprite, ui->speiesSprArr_Light[4]);
    EXPECT_EQ(ui->rightSpeies->sprite, ui->speiesSprArr_Gary[4]);
    EXPECT_EQ(ui->speiesInfoBtn->GetChild(0)->GetComponent<Image>()->sprite, ui->speiesSprArr_Light[4]);
    ASSERT_EQ(ui->speiesSprArr_Light.size(), 20u);
    // 20 orbs waiting under the orbs' parent.
    int orbs = 0;
    // Adds one for each child with the orb's clone name; the name test keeps other children of the
    // same parent out of the count.
    for (auto& c : iface.expParent->children()) orbs += c->name() == "ExpPoint(Clone)";
    EXPECT_EQ(orbs, 20);
    // The species button pulses.
    Run(0.25);
    EXPECT_GT(ui->speiesInfoBtn->localScale().x, 1.0f);
}

TEST_F(InterfaceFlowTest, BarShowsGatheredOfNeededAndIsFullBeyondIt) {
    Build(0);
    const int n = Need(0);
    struct Case {
        int gathered;
        float fill;
        int shown;
    };
    // With n needed, gathering n / 5 fills a fifth of the bar, n fills it, and n + 95 still shows
    // n. The division is on integers, so the expected 0.2 holds only while Need(0) is a multiple
    // of 5: a need of 52 would give 10 / 52.
    for (Case c : {Case{n / 5, 0.2f, n / 5}, Case{n, 1.0f, n}, Case{n + 95, 1.0f, n}}) {
        // SetGetExpValue adds to the stored amount, so without this clearing the cases would pile
        // up on each other.
        DataSave::getInstance().ClearExpValue();
        DataSave::getInstance().SetGetExpValue(c.gathered);
        ui->UpdateExpValue();
        EXPECT_EQ(ui->expTxt->text, std::to_string(n));  // at once
        Run(0.2);                                        // the gathered label at the end of its pulse
        EXPECT_FLOAT_EQ(ui->expValue->fillAmount(), c.fill) << c.gathered;
        EXPECT_EQ(ui->getExpTxt->text, std::to_string(c.shown)) << c.gathered;
        EXPECT_EQ(ui->getExpTxt->gameObject()->localScale(), Vec3(1));
        EXPECT_EQ(DataSave::getInstance().GetExpValue(), c.gathered);  // the display only
    }
    EXPECT_TRUE(
        log.Contains("获得的总经验+++" + std::to_string(n + 95) + "升级需要经验" + std::to_string(n)));
    EXPECT_TRUE(log.Contains("经验填充值0.2"));
}

// One evolution: the level before it, the panel that must appear, the child of that panel that
// grows to full size, and whether the saved experience is zero afterwards.
struct EvolutionCase {
    int level;
    const char* panel;
    const char* background;
    bool clearsExp;
};

class EvolutionScreenTest : public InterfaceFlowTest, public ::testing::WithParamInterface<EvolutionCase> {};

TEST_P(EvolutionScreenTest, LevelUpCheckStartsTheScreenOfTheOldLevel) {
    const EvolutionCase c = GetParam();
    Build(c.level);
    DataSave& save = DataSave::getInstance();
    // The two additions meet the threshold exactly: with a need of 100, the first leaves 99 and
    // nothing happens, and the second makes 100 and triggers the evolution.
    save.SetGetExpValue(Need(c.level) - 1);
    ui->LevelUpCheck();  // one short: nothing
    EXPECT_FALSE(ui->isUpLevel);
    EXPECT_EQ(save.GetCurrentLevel(), c.level);

    save.SetGetExpValue(1);  // exactly the need
    ui->LevelUpCheck();
    EXPECT_TRUE(ui->isUpLevel);
    EXPECT_EQ(save.GetCurrentLevel(), c.level + 1);
    // From level 18 the new level is 19, the value that creation wraps back to 0, so no unlock is
    // expected for it.
    if (c.level < 18) {
        EXPECT_TRUE(save.GetLevelUnLockState(c.level + 1));
    }
    EXPECT_EQ(pool->beginPos, creaturePos);
    EXPECT_FALSE(controller->isCanEatEnemy);
    // Looked up with no frame in between, so LevelUpCheck itself must have brought up the panel.
    Object* panel = Find(c.panel);
    ASSERT_NE(panel, nullptr);
    // Comparing two booleans checks both directions: levels 3 and 8 must end with no experience,
    // and level 18 must keep some.
    EXPECT_EQ(save.GetExpValue() == 0, c.clearsExp);
    Run(1.1);
    EXPECT_EQ(panel->FindChild(c.background)->localScale(), Vec3(1));

    // A second label ending at the same time finds the experience below the new need.
    ui->LevelUpCheck();
    EXPECT_EQ(save.GetCurrentLevel(), c.level + 1);
    EXPECT_EQ(log.Count("error"), 0);
}

INSTANTIATE_TEST_SUITE_P(ByLevel, EvolutionScreenTest,
                         ::testing::Values(EvolutionCase{3, "levelUpDialog", "bg_2", true},
                                           EvolutionCase{8, "UpLevelPanel", "bg", true},
                                           EvolutionCase{18, "UpLevelCompelePanel", "compeleBg", false}));

TEST_F(InterfaceFlowTest, LevelUpDialogPresentsTheNewSpecies) {
    Build(3);
    // Ten more than needed also evolves, so the check accepts an excess. The dialog then uses the
    // new level, 4, for both picture and name.
    DataSave::getInstance().SetGetExpValue(Need(3) + 10);
    ui->LevelUpCheck();
    EXPECT_EQ(ui->speiesImg->sprite, ui->speiesSprArr_Light[4]);
    EXPECT_EQ(ui->speiesName_1->text, Name(4));
    // The bar keeps showing the old state until the run restarts.
    EXPECT_EQ(ui->leftSpeies->sprite, ui->speiesSprArr_Light[3]);
}

// Two pauses are undone by a single resume, so callers need not balance their calls.
TEST_F(InterfaceFlowTest, PauseIsAFlagNotACount) {
    Build(2);
    ui->PauseGame();
    ui->PauseGame();
    EXPECT_TRUE(GameUtil::GetInstance().isStopGame);
    ui->ResumGame();
    EXPECT_FALSE(GameUtil::GetInstance().isStopGame);
}

TEST_F(InterfaceFlowTest, FailurePanelShowsTheNextSpeciesAndARevivalClosedEarlyChangesNothing) {
    Build(18, /*adMode=*/1);
    DataSave::getInstance().SetGetExpValue(77);
    ui->ShowFailPanel();
    EXPECT_TRUE(ui->FailPanel->activeSelf());
    // Level 18 shows the picture at index 19, the last of the 20, which makes this the upper edge
    // of the lookup.
    EXPECT_EQ(ui->speies->sprite, ui->speiesSprArr_Light[19]);
    Run(1.1);
    EXPECT_EQ(ui->bg_1->localScale(), Vec3(1));

    ui->Resurgence();
    Run(1.1);  // the revival asks for the video once the shrink has run
    EXPECT_TRUE(log.Contains("==showVideo=="));
    EXPECT_EQ(ui->bg_1->localScale(), Vec3(0));  // the panel's own background shrank
    // Only the close is reported and no completion precedes it, so the revival must not be
    // granted: experience stays at 77 and the level at 18.
    host->Report("ADManager", "onVideoClose");
    Run(1.1);
    // Closed early: the panel grows back for another try.
    EXPECT_TRUE(ui->FailPanel->activeSelf());
    EXPECT_EQ(ui->bg_1->localScale(), Vec3(1));
    EXPECT_EQ(DataSave::getInstance().GetExpValue(), 77);
    EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 18);
}

TEST_F(InterfaceFlowTest, InjuryOverlayPulsesAndHides) {
    Build(1);
    ui->Injured();
    EXPECT_TRUE(ui->injureImg->gameObject()->activeSelf());
    Run(0.5);
    EXPECT_GT(ui->injureImg->color.a, 0.8f);
    // At 3.2 s in total the overlay must be both inactive and almost fully transparent, so the
    // next injury starts from a clear picture.
    Run(2.7);
    EXPECT_FALSE(ui->injureImg->gameObject()->activeSelf());
    EXPECT_NEAR(ui->injureImg->color.a, 0.0f, 1e-4f);
}

TEST_F(InterfaceFlowTest, OrbsLeaveATenthApartAndEachArrivalRefreshesTheBar) {
    Build(0);
    // Build may already have logged bar refreshes, so later counts are compared with this
    // baseline.
    const int before = log.Count("经验填充值");
    DataSave::getInstance().SetGetExpValue(30);
    ui->ShowExpPoint(Vec3(0), 4);
    auto inFlight = [&] {
        int n = 0;
        for (auto& c : iface.expParent->children()) n += c->activeSelf() && c->name() == "ExpPoint(Clone)";
        return n;
    };
    Run(0.35);
    // The counts fit departures at 0.1, 0.2, 0.3 and 0.4 s with a flight of about half a second:
    // three orbs are out at 0.35 s, two have landed by 0.75 s, and all four by 1.05 s.
    EXPECT_EQ(inFlight(), 3);
    EXPECT_EQ(log.Count("经验填充值"), before);
    Run(0.4);  // 0.75 s: the first two have arrived
    EXPECT_EQ(log.Count("经验填充值"), before + 2);
    Run(0.3);
    EXPECT_EQ(inFlight(), 0);
    EXPECT_EQ(log.Count("经验填充值"), before + 4);
    EXPECT_FLOAT_EQ(ui->expValue->fillAmount(), 30.0f / Need(0));
}

TEST_F(InterfaceFlowTest, GainLabelPicksDigitsFromTheSetOfItsSize) {
    Build(0);
    Object* label = Instantiate(iface.gainLabelTemplate);
    ExpShow* show = label->GetComponent<ExpShow>();
    struct Case {
        int gain;
        bool high;
        std::vector<int> digits;
    };
    for (const Case& c :
         {Case{7, false, {7}}, Case{35, false, {3, 5}}, Case{50, true, {5, 0}}, Case{160, true, {1, 6, 0}}}) {
        show->exp = c.gain;
        // Called directly, without Init, so that only the choice of pictures is tested. Gains of 7
        // and 35 use the low set, 50 and 160 the high one.
        show->JudgeValueImg();
        const auto& set = c.high ? show->highSprArr : show->lowSprArr;
        EXPECT_EQ(show->addImg->sprite, set[0]) << c.gain;
        Image* places[3] = {show->firstValue.Get(), show->nextValue.Get(), show->endValue.Get()};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(places[i]->gameObject()->activeSelf(), i < c.digits.size()) << c.gain;
            if (i < c.digits.size()) {
                // Index 0 of a set holds the plus sign, so digit d sits at d + 1: a gain of 160
                // takes entries 2, 7 and 1 of the high set. Places beyond the last digit are
                // hidden.
                EXPECT_EQ(places[i]->sprite, set[c.digits[i] + 1]) << c.gain;
            }
        }
    }
}

TEST_F(InterfaceFlowTest, GainLabelRisesThenRunsTheLevelUpCheck) {
    Build(0);
    Object* label = Instantiate(iface.gainLabelTemplate, iface.expParent);
    // Saved before the label starts, so the check at the end of its rise, between 1.0 and 1.3 s,
    // finds the need met exactly.
    DataSave::getInstance().SetGetExpValue(Need(0));
    label->GetComponent<ExpShow>()->Init(25);
    EXPECT_EQ(label->GetComponent<ExpShow>()->expTex->text, "+25");
    Run(1.0);
    EXPECT_FALSE(ui->isUpLevel);
    Run(0.3);
    EXPECT_TRUE(ui->isUpLevel);
    // The rise ends at the label's height target in its parent's space.
    EXPECT_FLOAT_EQ(label->localPosition().y, label->GetComponent<ExpShow>()->moveDis);
    EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 1);
}

TEST_F(InterfaceFlowTest, ExpressionPopsUpAloneThenShrinksAway) {
    Build(0);
    int counts[3] = {0, 0, 0};
    for (int round = 0; round < 30; ++round) {
        ui->ShowExpression();
        Object* shown[3] = {ui->expression_1.Get(), ui->expression_2.Get(), ui->expression_3.Get()};
        int active = 0;
        for (int i = 0; i < 3; ++i)
            if (shown[i]->activeSelf()) {
                ++active;
                ++counts[i];
            }
        EXPECT_EQ(active, 1);
        Run(1.5);
        for (Object* e : shown) EXPECT_FALSE(e->activeSelf());
    }
    // An even pick would average 10 of the 30 rounds for each expression; a floor of 4 leaves room
    // for chance but catches one that hardly appears.
    for (int c : counts) EXPECT_GE(c, 4);  // each comes up now and then
}

}  // namespace
