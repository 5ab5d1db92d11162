// The small advert components: InertEnable's shared activation count, newad,
// ADGGType hiding advert controls without adverts, and, on the real start
// scene, the daily game-centre entry (LumoScript) across days and months and
// the "more" and "yszc" buttons by build.
#include <optional>

#include "ads_fixture.h"
#include "content/scenes/start_scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/util/clock.h"
#include "game/ads/ADGGType.h"
#include "game/ads/InertEnable.h"
#include "game/ads/LumoScript.h"
#include "game/ads/newad.h"

using pe::ADManager;
using pe::gnhw;

namespace adtest {
namespace {

using AdComponents = AdsFixture;

// The count in intime is static, so activating PanelA and PanelB moves one shared number, and the
// request starts with whichever object brings it to startAdtime.
TEST_F(AdComponents, InertEnableCountsEveryActivationOfAllOfThem) {
    // Mode 7 has no cooldown: every request that passes reaches the host.
    auto& m = MakeStarted(gnhw::CN, 7);
    // With 3 here, activations 1 and 2 ask for nothing, while 3, 4 and 5 each ask once. That is
    // why the expected totals run 0, 0, 1, 2, 3 and the threshold itself counts as reached.
    m.startAdtime = 3;
    // A static outlives the engine of the test that raised it, so each test that depends on the
    // count has to start it from zero.
    pe::InertEnable::intime = 0;
    auto make = [](const char* name) {
        pe::Object* o = pe::Object::Create(name);
        // The object is switched off before the component goes on, so that adding it is not itself
        // an activation and the first count comes from the loop.
        o->SetActive(false);
        o->AddComponent<pe::InertEnable>();
        return o;
    };
    pe::Object* a = make("PanelA");
    pe::Object* b = make("PanelB");
    struct Step {
        pe::Object* object;
        int asks;  // host interstitials once the request's second has passed
    } steps[] = {{a, 0}, {b, 0}, {a, 1}, {b, 2}, {a, 3}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // An object that is already on would not be activated again by SetActive(true). Switching
        // it off first makes every step a real activation, also when PanelA and PanelB come round
        // again.
        steps[i].object->SetActive(false);
        steps[i].object->SetActive(true);
        // The number in the log line is the shared count and not the object's own: PanelB's first
        // activation logs 2, and PanelA's second logs 3.
        EXPECT_TRUE(log.Contains(steps[i].object->name() + "==onenable" + std::to_string(i + 1)));
        // The request reaches the host a second after the activation, so 1.1 seconds is enough to
        // see it before the next step starts.
        Run(1.1);
        EXPECT_EQ(host->CountCalls("showInsert"), steps[i].asks);
    }
    EXPECT_EQ(pe::InertEnable::intime, 5);
}

TEST_F(AdComponents, DelayedInertEnableCountsAtOnceAndActsLater) {
    MakeStarted(gnhw::CN, 7).startAdtime = 1;
    pe::InertEnable::intime = 0;
    pe::Object* o = pe::Object::Create("Later");
    o->SetActive(false);
    o->AddComponent<pe::InertEnable>()->isdelay = true;
    o->SetActive(true);
    // With isdelay set the count still goes up inside SetActive, but the log line waits for the
    // next frame. A delayed object therefore keeps its place in the shared order.
    EXPECT_EQ(pe::InertEnable::intime, 1);
    EXPECT_FALSE(log.Contains("==onenable"));
    Frame();
    EXPECT_TRUE(log.Contains("Later==onenable1"));
    Run(1.1);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
}

TEST_F(AdComponents, NewadAsksForAnInterstitialASecondLater) {
    MakeStarted(gnhw::CN, 7);
    auto* n = pe::Object::Create("AdButton")->AddComponent<pe::newad>();
    n->newAd();
    // The two runs stand on either side of the one-second delay: nothing has been asked at 0.9 s,
    // and the single request is there at 1.1 s.
    Run(0.9);
    EXPECT_EQ(host->CountCalls("showInsert"), 0);
    Run(0.2);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
}

TEST_F(AdComponents, ADGGTypeHidesItsObjectOnlyWithoutAdverts) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Each mode gets its own engine and host, because the mode is asked for when the manager
        // is created and the answer has to be in place by then.
        pe::Engine local;
        auto h = std::make_unique<host::ScriptedHost>();
        h->SetActivityAnswer("getGGtype", mode);
        local.SetHost(std::move(h));
        pe::CreateADManager({.Locale_area = gnhw::CN});
        pe::Object* o = pe::Object::Create("AdControl");
        o->AddComponent<pe::ADGGType>();
        // The steps add up to 0.005 s and then 0.015 s, one on each side of the 0.01 s wait. In
        // mode 0 the object goes off between them; in mode 1 it stays on.
        local.Frame(0.005);
        EXPECT_TRUE(o->activeSelf());  // a hundredth of a second first
        local.Frame(0.01);
        EXPECT_EQ(o->activeSelf(), mode != 0);
    }
}

// A run of the real start scene with the scripted host on a given date.
struct StartRun {
    // The order matters here: the host's mode answer must exist before the manager is created, and
    // the date and stored day before the scene loads, since the entry button decides from them
    // whether to show. The last tenth of a second lets the scene's start-up steps run before a
    // test looks.
    explicit StartRun(const std::string& date, std::optional<int> storedDay = {},
                      pe::ADManagerSettings s = {}, int mode = 1) {
        auto h = std::make_unique<host::ScriptedHost>();
        h->SetActivityAnswer("getGGtype", mode);
        host = h.get();
        engine.SetHost(std::move(h));
        EXPECT_TRUE(engine.clock().SetDate(date));
        // Without a stored day the key is left absent, which is the state of a player who has not
        // entered yet.
        if (storedDay) engine.settings().SetInt(pe::LumoScript::kDayKey, *storedDay);
        pe::CreateADManager(s);
        pe::content::RegisterStartScene(engine);
        engine.RegisterScene("Elsewhere", [] {});
        engine.LoadSceneNow("StartScene");
        engine.RunSeconds(0.1);
    }
    // True only if the object and all its parents are on. A missing object counts as not shown, so
    // a misspelt name would let a negative check pass.
    bool Shown(const char* name) {
        pe::Object* o = FindAny(name);
        return o && o->activeInHierarchy();
    }
    /// The first object of the active scene with this name, shown or not.
    pe::Object* FindAny(const std::string& name) {
        // A lambda cannot name itself, so it is handed itself as the first argument to recurse.
        // The search goes depth first, a parent before its children, and returns the first match.
        auto search = [&](auto& self, pe::Object* o) -> pe::Object* {
            if (o->name() == name) return o;
            for (auto& ch : o->children())
                if (pe::Object* hit = self(self, ch.get())) return hit;
            return nullptr;
        };
        // Only the active scene is searched, so objects kept in the persistent scene are not found
        // here.
        for (auto& r : engine.activeScene().roots())
            if (pe::Object* hit = search(search, r.get())) return hit;
        return nullptr;
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
    // check. The button is found even when hidden, so callers decide whether a press makes sense.
    void Press(const char* name) {
        pe::Object* o = FindAny(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<pe::Button>()->Press();
    }
    // Declared before the engine, so the capture is built first and destroyed last and also covers
    // what the engine logs while starting and closing.
    pe::ScopedLogCapture log;
    pe::Engine engine;
    host::ScriptedHost* host = nullptr;
};

TEST(GameCentreEntry, ShowsOnceADayByTheDayOfTheMonth) {
    // The entry is hidden only if the stored number equals today's day of the month. Stored 5
    // hides it on 5 January and on 5 February alike, while the 4th and the 6th both show it: the
    // comparison is for equality and not for a later date.
    struct Case {
        std::optional<int> stored;
        const char* today;
        bool shown;
    } cases[] = {
        {{}, "2026-01-05", true},  // never entered
        {0, "2026-01-05", true},  {5, "2026-01-05", false}, {5, "2026-01-06", true},
        {5, "2026-01-04", true},  {5, "2026-02-05", false},  // the 5th of a later month, not entered since
        {5, "2027-07-05", false}, {31, "2026-02-28", true}, {31, "2026-03-31", false},
        {28, "2024-02-29", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.today << " stored " << c.stored.value_or(-1));
        StartRun run(c.today, c.stored);
        pe::Object* entry = run.FindAny("GameCentreBtn");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->activeSelf(), c.shown);
        // An absent key is logged as 0. No date has day 0, so an absent key and a stored 0 both
        // leave the entry showing.
        EXPECT_TRUE(run.log.Contains("=======recourdday:" + std::to_string(c.stored.value_or(0))));
    }
}

TEST(GameCentreEntry, EnteringTheGameCentreToastsAndStoresTheDay) {
    StartRun run("2026-03-05");
    EXPECT_FALSE(run.Shown("GameCentreDialog"));
    run.Press("GameCentreBtn");
    EXPECT_TRUE(run.Shown("GameCentreDialog"));
    run.Press("EnterBtn");
    EXPECT_EQ(run.host->CountCalls("enterLumoGameCenter"), 1);
    run.engine.RunSeconds(1);
    EXPECT_FALSE(run.log.Contains(" == enter=="));  // nothing until the host reports success
    // Pressing the button stores nothing either. If it did, a player whose game centre failed to
    // open would lose the entry for that day.
    EXPECT_FALSE(run.engine.settings().HasKey(pe::LumoScript::kDayKey));

    run.host->Report("ADManager", "enterLumoGameCenterSucccess");
    run.engine.Frame(1.0 / 60);
    EXPECT_EQ(run.log.Count(" == enter=="), 1);
    EXPECT_FALSE(run.Shown("GameCentreBtn"));
    EXPECT_FALSE(run.Shown("EnterBtn"));
    EXPECT_TRUE(run.Shown("GameCentreDialog"));  // the layer stays; only the buttons go
    EXPECT_EQ(run.host->Described().back(), "androidToast(String:恭喜获得奖励)");
    EXPECT_EQ(run.engine.settings().GetInt(pe::LumoScript::kDayKey), 5);

    // A repeated report repeats the toast; one after the scene has gone still counts.
    run.engine.LoadScene("Elsewhere");
    // The scene change is carried out by this frame, so the second report arrives when the entry's
    // buttons no longer exist.
    run.engine.Frame(1.0 / 60);
    // Moving the date on a day makes the second store visible: the value has to go from 5 to 6,
    // where an unchanged 5 would prove nothing.
    run.engine.clock().SetDate("2026-03-06");
    run.host->Report("ADManager", "enterLumoGameCenterSucccess");
    run.engine.Frame(1.0 / 60);
    EXPECT_EQ(run.host->CountCalls("androidToast"), 2);
    EXPECT_EQ(run.engine.settings().GetInt(pe::LumoScript::kDayKey), 6);
    // No error may be logged, although the second report had no start scene left to hide buttons
    // in.
    EXPECT_EQ(run.log.sink().ErrorCount(), 0);
}

TEST(StartSceneAdverts, MoreAndYszcButtonsByBuild) {
    // The "more" button needs a market other than EN, hasMore set and isApplication clear; the
    // fourth row fails on isApplication alone. The "yszc" button depends on the market only, so it
    // shows in every row but the EN one.
    struct Case {
        gnhw market;
        bool hasMore, isApplication;
        bool more, yszc;
    } cases[] = {
        {gnhw::EN, true, false, false, false}, {gnhw::CN, true, false, true, true},
        {gnhw::CN, false, false, false, true}, {gnhw::CN, true, true, false, true},
        {gnhw::APP, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.market) << c.hasMore << c.isApplication);
        StartRun run("2026-01-01", {},
                     {.Locale_area = c.market, .hasMore = c.hasMore, .isApplication = c.isApplication});
        EXPECT_EQ(run.FindAny("MoreBtn")->activeSelf(), c.more);
        EXPECT_EQ(run.FindAny("YszcBtn")->activeSelf(), c.yszc);
        // Press also finds hidden buttons, so the guard keeps the host-call check to builds in
        // which a player could press it.
        if (c.more) {
            run.Press("MoreBtn");
            EXPECT_EQ(run.host->CountCalls("more"), 1);
        }
        if (c.yszc) {
            run.Press("YszcBtn");
            EXPECT_EQ(run.host->CountCalls("yszc"), 1);
        }
    }
}

TEST(StartSceneAdverts, WithoutAdvertsTheNativeAdvertHides) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        StartRun run("2026-01-01", {}, {.Locale_area = gnhw::CN}, mode);
        EXPECT_EQ(run.FindAny("NativeAd")->activeSelf(), mode != 0);
        // The native advert is asked for once while the scene starts in mode 1. In mode 0 the host
        // must not be asked at all, so hiding the object afterwards would not be enough.
        EXPECT_EQ(run.host->CountCalls("showNativeImage_selfId"), mode != 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace adtest
