// The boosts on the game's own creature templates and interface: the speed
// boost and its trail, the flying advert button and its two rewards, the
// map-change panel's double experience, and the advert creature's pause.
// The advert bridge of a domestic build asks a scripted host, which answers
// advert mode 0 (rewards at once) unless a test says otherwise.
#include "content/ads/ad_manager_object.h"
#include "engine/render/render_world.h"
#include "game/effects/AfterImageEffects.h"
#include "game/ui/LookAdFlight.h"
#include "host/scripted_host.h"
#include "player_fixture.h"

namespace pe::testing_player {
namespace {

// Puts a scripted host under the player scene so that a test can decide how the advert side
// answers. Tests then drive the interface directly and step engine time with RunSeconds, and most
// sample times sit just before or just after the moment a state should change.
class BoostsTest : public PlayerScene {
  public:
    // The order matters. The host is in place before the base class builds the scene, and the
    // getGGtype answer is set before the advert manager is created, so the manager cannot ask
    // before there is an answer. AdMode() is called here rather than in a constructor, so a
    // derived fixture's override takes effect.
    void SetUp() override {
        auto h = std::make_unique<host::ScriptedHost>();
        host = h.get();
        engine.SetHost(std::move(h));
        PlayerScene::SetUp();
        host->SetActivityAnswer("getGGtype", AdMode());
        ADManagerSettings domestic;
        domestic.Locale_area = gnhw::CN;
        pe::CreateADManager(domestic);
    }
    virtual int AdMode() const { return 0; }
    // Not owned: the engine holds the host through the unique_ptr moved in SetUp, so this pointer
    // is valid only as long as the engine keeps that host.
    host::ScriptedHost* host = nullptr;
    Object* Trail(PlayerController* pc) { return pc->gameObject()->FindChild("tuowei"); }
    // The object that shows the charge. It is visible only during a refill: hidden while a boost
    // drains it and hidden again once full, so activeSelf() alone does not tell an empty charge
    // from a full one.
    Object* Charge() { return ui->addSpeedBtn->gameObject(); }
};

TEST_F(BoostsTest, SpeedBoostRunsTwentyTimesFasterForTheChargeThenRefills) {
    auto* pc = SpawnPlayer();
    const float base = pc->moveSpeed;
    ui->AddSpeed();
    EXPECT_TRUE(ui->isCanAddSpeed);
    EXPECT_FLOAT_EQ(pc->moveSpeed, base * 20);
    EXPECT_TRUE(Trail(pc)->activeSelf());

    // The creature glides twenty times as far in a tick.
    const Vec3 at = pc->gameObject()->position();
    engine.Frame(1.0 / 60);
    pc->Move(Vec3(1, 0, 0));
    // Speed times frame length: base * 20 units a second over 1/60 s.
    EXPECT_NEAR(pc->gameObject()->position().x - at.x, base * 20 / 60, 0.05f);

    engine.RunSeconds(0.5);
    EXPECT_FALSE(Charge()->activeSelf()) << "hidden while the boost drains it";
    // About 1.07 s since the start, just past the one second a full charge lasts.
    engine.RunSeconds(0.55);
    EXPECT_FALSE(ui->isCanAddSpeed);
    EXPECT_FLOAT_EQ(pc->moveSpeed, base);
    EXPECT_FALSE(Trail(pc)->activeSelf());
    engine.RunSeconds(0.5);
    EXPECT_TRUE(Charge()->activeSelf()) << "shown while refilling";
    EXPECT_NEAR(ui->addSpeedBtn->fillAmount(), 0.5f, 0.06f);
    engine.RunSeconds(0.6);
    EXPECT_FALSE(Charge()->activeSelf());
    EXPECT_FLOAT_EQ(ui->addSpeedCount, ui->addSpeedAllCount);
}

TEST_F(BoostsTest, ReleasedEarlyTheSpeedComesBackAndAHalfChargeDoesNothing) {
    auto* pc = SpawnPlayer();
    const float base = pc->moveSpeed;
    ui->AddSpeed();
    engine.RunSeconds(0.5);
    ui->CancelAddSpeed();
    EXPECT_FLOAT_EQ(pc->moveSpeed, base);
    ui->CancelAddSpeed();  // nothing running: nothing happens
    EXPECT_FLOAT_EQ(pc->moveSpeed, base);
    engine.RunSeconds(0.2);
    ui->AddSpeed();
    EXPECT_FALSE(ui->isCanAddSpeed);
    EXPECT_FLOAT_EQ(pc->moveSpeed, base);
    engine.RunSeconds(0.4);
    EXPECT_FALSE(Charge()->activeSelf()) << "full again after about half a second";
    ui->AddSpeed();
    EXPECT_TRUE(ui->isCanAddSpeed);
}

TEST_F(BoostsTest, ABoostEndingAfterTheCreatureWasReplacedLeavesTheNewOneAtItsSpeed) {
    auto* old = SpawnPlayer();
    ui->AddSpeed();
    Destroy(old->gameObject());
    auto* fresh = SpawnPlayer();
    // Read while the old creature's boost is still running. Were the end of that boost to restore
    // or divide the speed of whichever creature is current, this value would change.
    const float base = fresh->moveSpeed;
    engine.RunSeconds(1.1);
    EXPECT_FALSE(ui->isCanAddSpeed);
    EXPECT_FLOAT_EQ(fresh->moveSpeed, base);
}

TEST_F(BoostsTest, TheTrailLeavesFadingAfterImagesWhileBoosting) {
    auto* pc = SpawnPlayer();
    ui->AddSpeed();
    engine.RunSeconds(0.3);
    const auto& draws = engine.render().frameDraws();
    // Without this check an empty draw list would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(draws.empty());
    for (const MeshDraw& d : draws) {
        EXPECT_EQ(d.material->GetInt("_SrcBlend"), static_cast<int>(BlendMode::SrcAlpha));
        EXPECT_EQ(d.material->GetInt("_DstBlend"), static_cast<int>(BlendMode::OneMinusSrcAlpha));
        EXPECT_EQ(d.material->renderQueue(), RenderQueue::Transparent);
        EXPECT_LT(d.material->color().a, 1.0f);
        EXPECT_GT(d.mesh->vertexCount(), 0u);
    }
    // The trail's puffs are visible meshes behind the creature.
    int puffs = 0;
    for (auto& c : Trail(pc)->children()) puffs += c->GetComponent<MeshRenderer>() != nullptr;
    EXPECT_GT(puffs, 0);
    // 1.3 s after the start: the boost ended at about 1.0 s, which leaves the last after-images
    // some 0.3 s to fade out.
    engine.RunSeconds(1.0);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.render().frameDraws().empty()) << "nothing drawn once the boost is over";
}

TEST_F(BoostsTest, FlyingAdvertOffersInvincibilityThenDoubleExperience) {
    auto* pc = SpawnPlayer();
    Object* ad = ui->lookAdImg->gameObject();
    engine.RunSeconds(4.9);
    EXPECT_FALSE(ad->activeSelf());
    engine.RunSeconds(0.2);
    ASSERT_TRUE(ad->activeSelf());
    EXPECT_EQ(ui->lookAdImg->sprite, ui->adSprArr[0]);

    ui->LookAdGetEffect();  // tapped; no adverts: the reward comes at once
    EXPECT_FALSE(ad->activeSelf());
    EXPECT_TRUE(pc->isInvincible);
    EXPECT_TRUE(ui->invincible->activeSelf());
    // The countdown text changes once a second from 15, so the samples fall just past a tick: 1.02
    // s gives 14, 14.02 s gives 1 and 15.02 s gives 0, when the effect ends too.
    engine.RunSeconds(1.02);
    EXPECT_EQ(ui->invincibleTxt->text, "14秒");
    engine.RunSeconds(13.0);
    EXPECT_EQ(ui->invincibleTxt->text, "1秒");
    EXPECT_TRUE(pc->isInvincible);
    engine.RunSeconds(1.0);
    EXPECT_EQ(ui->invincibleTxt->text, "0秒");
    EXPECT_FALSE(pc->isInvincible);
    EXPECT_FALSE(ui->invincible->activeSelf());
    EXPECT_EQ(ui->effectIndex, 1);

    // The next flight, 40 s after the first, offers double experience.
    engine.RunSeconds(45.1 - 20.2);
    ASSERT_TRUE(ad->activeSelf());
    EXPECT_EQ(ui->lookAdImg->sprite, ui->adSprArr[1]);
    ui->LookAdGetEffect();
    EXPECT_TRUE(GameUtil::GetInstance().isGetDoubleExp);
    EXPECT_TRUE(ui->doubleExp->activeSelf());
    engine.RunSeconds(15.05);
    EXPECT_FALSE(GameUtil::GetInstance().isGetDoubleExp);
    EXPECT_FALSE(ui->doubleExp->activeSelf());
    EXPECT_EQ(ui->doubleExpTxt->text, "0秒");
    // The offer index has wrapped round, so the next flight would show the first sprite again.
    EXPECT_EQ(ui->effectIndex, 0);
}

TEST_F(BoostsTest, AnUntappedFlightCrossesTheScreenAndFlipsTheOffer) {
    SpawnPlayer();
    Object* ad = ui->lookAdImg->gameObject();
    engine.RunSeconds(5.1);
    ASSERT_TRUE(ad->activeSelf());
    const float startX = ad->position().x;
    // Taken from the component, so the half-way and end checks still fit if the flight's length is
    // changed.
    const float seconds = ad->GetComponent<LookAdFlight>()->flightSeconds;
    engine.RunSeconds(seconds / 2);
    EXPECT_LT(ad->position().x, startX - 200) << "it moves across while shown";
    engine.RunSeconds(seconds / 2 + 0.1);
    EXPECT_FALSE(ad->activeSelf());
    EXPECT_EQ(ui->effectIndex, 1);
}

TEST_F(BoostsTest, TheMapChangePanelsAdvertGrantsUntimedDoubleExperience) {
    SetLevel(8);
    SpawnPlayer();
    ui->ShowUpLevelPanel();
    engine.RunSeconds(1.0);
    ui->LookAdDoubleExp();
    // The same flag the flying advert sets, but with no countdown started alongside it.
    EXPECT_TRUE(GameUtil::GetInstance().isGetDoubleExp);
    EXPECT_TRUE(ui->IsClosing(UIManager::Closing::UpLevelPanel));
    EXPECT_FALSE(ui->doubleExp->activeSelf()) << "no countdown goes with it";
}

TEST_F(BoostsTest, AnAdvertCreaturesPauseEndsByItself) {
    auto* pc = SpawnPlayer();
    pc->isMoving = true;
    pc->OnTriggerEnter(MakeEnemy("Squid(Clone)", "Enemy_AD"));
    EXPECT_TRUE(GameUtil::GetInstance().isStopGame);
    engine.RunSeconds(UIManager::kAdPauseSeconds - 0.1);
    EXPECT_TRUE(GameUtil::GetInstance().isStopGame);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(GameUtil::GetInstance().isStopGame);

    // The species dialog's pause is its own: an advert pause ending meanwhile leaves it.
    ui->ShowSpeiesInfoDialog();
    pc->OnTriggerEnter(MakeEnemy("Squid(Clone)", "Enemy_AD"));
    engine.RunSeconds(UIManager::kAdPauseSeconds + 0.1);
    EXPECT_TRUE(GameUtil::GetInstance().isStopGame);
}

// With adverts on: a video closed early grants nothing and the next flight
// offers the same boost.
class BoostsWithAdvertsTest : public BoostsTest {
    // SetUp reads this through the virtual call, so the manager sees mode 1 from its creation and
    // a reward waits for the host's video report.
    int AdMode() const override { return 1; }
};

TEST_F(BoostsWithAdvertsTest, AVideoClosedEarlyGrantsNothing) {
    auto* pc = SpawnPlayer();
    Object* ad = ui->lookAdImg->gameObject();
    engine.RunSeconds(5.1);
    ui->LookAdGetEffect();
    EXPECT_FALSE(ad->activeSelf());
    // Closed with no onVideoComplete before it, so no reward is due. Unlike an untapped flight,
    // this leaves effectIndex at 0.
    host->Report("ADManager", "onVideoClose");
    engine.RunSeconds(0.5);
    EXPECT_FALSE(pc->isInvincible);
    EXPECT_FALSE(ui->invincible->activeSelf());
    EXPECT_EQ(ui->effectIndex, 0);
    // Brings the clock to 45.6 s, shortly after the second flight sets off at 45 s.
    engine.RunSeconds(40);
    ASSERT_TRUE(ad->activeSelf());
    EXPECT_EQ(ui->lookAdImg->sprite, ui->adSprArr[0]);
    ui->LookAdGetEffect();
    host->Report("ADManager", "onVideoComplete");
    engine.RunSeconds(0.1);
    EXPECT_TRUE(pc->isInvincible);
}

}  // namespace
}  // namespace pe::testing_player
