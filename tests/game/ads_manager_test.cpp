// The advert manager against the scripted host: creation, advert modes, the
// interstitial gate, timed requests, rewarded videos, reports and timers.
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include "engine/ui/rect_transform.h"

#include "../host/ad_call_cases.h"
#include "ads_fixture.h"
#include "game/ads/ADManager.h"

using host::HostCall;
using pe::ADManager;
using pe::gnhw;

namespace adtest {
namespace {

using Ads = AdsFixture;

// Counts by kind as well as by method name, so that a static call of the same name is not taken
// for a query to the activity.
int ActivityQueries(const host::ScriptedHost& h, const std::string& method) {
    int n = 0;
    for (auto& c : h.calls())
        if (c.kind == HostCall::Kind::Activity && c.method == method) ++n;
    return n;
}

// The number after the last refusal line ("==插屏间隔未到==49.98").
float LastRemainingCooldown(const pe::MemoryLogSink& sink) {
    // The number is read from just past this text. Its size is in bytes, which is what the pointer
    // step needs, since the text is UTF-8 with several bytes to a character.
    const std::string mark = "==插屏间隔未到==";
    float value = -1;
    // Each match overwrites the one before, so the last refusal wins. With no refusal the result
    // stays -1, which no check for a remaining time near 50 can mistake for a real one.
    for (auto& line : sink.Lines())
        if (line.rfind(mark, 0) == 0) value = std::strtof(line.c_str() + mark.size(), nullptr);
    return value;
}

TEST_F(Ads, CreationSettlesFlavourModeAndCooldown) {
    // CN and APP take the host's answer as it is, while EN ends in mode 3 whatever the host says,
    // even 0. The cooldown follows the final mode: 60 s for 1, 30 s for 2, 1 s for 3 and none for
    // 0 or 7. EN with answer 1 therefore has a cooldown of 1 and not 60.
    struct Case {
        gnhw market;
        int hostAnswer;
        int ggtype;
        int cooldown;
    } cases[] = {
        {gnhw::CN, 0, 0, 0}, {gnhw::CN, 1, 1, 60}, {gnhw::APP, 2, 2, 30}, {gnhw::CN, 3, 3, 1},
        {gnhw::CN, 7, 7, 0}, {gnhw::EN, 1, 3, 1},  {gnhw::EN, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "market " << int(c.market) << " host " << c.hostAnswer);
        pe::Engine local;
        auto h = std::make_unique<host::ScriptedHost>();
        auto* hp = h.get();
        local.SetHost(std::move(h));
        hp->SetActivityAnswer("getGGtype", c.hostAnswer);
        pe::ADManagerSettings s;
        s.Locale_area = c.market;
        auto* m = pe::CreateADManager(s)->GetComponent<ADManager>();
        EXPECT_EQ(m->isGuoNei, c.market != gnhw::EN);
        EXPECT_EQ(m->ggtype, c.ggtype);
        EXPECT_EQ(m->insertTimeLimit, 0);  // settled on the first frame
        local.Frame(1.0 / 60);
        EXPECT_EQ(m->insertTimeLimit, c.cooldown);
        // The mode is asked for once, during creation, and the first frame works from the stored
        // value.
        EXPECT_EQ(ActivityQueries(*hp, "getGGtype"), 1);
        EXPECT_EQ(ADManager::_instance.TryGet(), m);
    }
    // The log belongs to the fixture and is not cleared between cases, so these lines may come
    // from any of the engines above.
    EXPECT_TRUE(log.Contains("==ggtype==3"));
    EXPECT_TRUE(log.Contains("===awake=="));
    EXPECT_TRUE(log.Contains("===Start=="));
}

TEST_F(Ads, ModeQueryFailureMeansNoAdvertsEvenOverseas) {
    // Set before the manager exists, because the query is made during creation. MakeStarted then
    // also sets an answer of 1, but the failure takes precedence, as the single logged error
    // shows.
    host->FailMethod("getGGtype");
    auto& m = MakeStarted(gnhw::EN, 1);
    EXPECT_EQ(m.ggtype, 0);
    EXPECT_EQ(log.sink().ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("getGGtype"));
    int rewards = 0;
    // A player who cannot be shown a video still gets the reward, at once and within the call. A
    // null failure action is accepted.
    m.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(host->CountCalls("showVideo"), 0);
}

TEST_F(Ads, ModeZeroGrantsRewardsAtOnceAndRequestsNothing) {
    for (gnhw market : {gnhw::CN, gnhw::EN}) {
        SCOPED_TRACE(int(market));
        pe::Engine local;
        auto h = std::make_unique<host::ScriptedHost>(host::ScriptedHostSettings{.ggtype = 0});
        auto* hp = h.get();
        local.SetHost(std::move(h));
        pe::ADManagerSettings s;
        s.Locale_area = market;
        auto* m = pe::CreateADManager(s)->GetComponent<ADManager>();
        if (market == gnhw::EN) {
            // Overseas builds always use mode 3: mode 0 only comes from a failed query.
            EXPECT_EQ(m->ggtype, 3);
            // The mode is forced before the first frame, so the manager starts up as it would
            // after a failed query, and the overseas wording can be checked in mode 0.
            m->ggtype = 0;
        }
        local.Frame(1.0 / 60);
        // Drops the mode query and whatever the first frame asked for, so that the list compared
        // at the end holds only what the calls below cause.
        hp->ClearCalls();
        int rewards = 0;
        m->showVideo([&] { ++rewards; }, [] { FAIL() << "no failure in mode 0"; });
        EXPECT_EQ(rewards, 1);
        // The starting text tells two outcomes apart: a callback that got "no data" leaves
        // nullopt, while one that did not run leaves "unset".
        std::optional<std::string> data = "unset";
        m->showNativeImage([&](const std::optional<std::string>& d) { data = d; });
        EXPECT_EQ(data, std::nullopt);
        m->showBanner();
        m->showInsertB();
        m->showFullScreenVideo();
        m->showNative(1, 2, 3);
        const std::string toast = market == gnhw::CN ? "成功获得奖励" : "Reward for success";
        // The whole list is compared and not just the toast, which proves that the native, banner,
        // interstitial and full-screen requests made no host call.
        EXPECT_EQ(hp->Described(), std::vector<std::string>{"androidToast(String:" + toast + ")"});
    }
    EXPECT_TRUE(log.Contains("==ggtype=0="));
    EXPECT_TRUE(log.Contains("==ggtype == 0=="));
    EXPECT_FALSE(log.Contains("==showVideo=="));
}

TEST_F(Ads, InterstitialGateLetsTheFirstPassAndRefusesWithinTheCooldown) {
    auto& m = MakeStarted(gnhw::CN, 1);
    // The first request passes at once even though the mode 1 cooldown of 60 s has not gone by
    // since the start.
    m.showInsertB();
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
    Run(10);
    // Three different ways to ask are all refused, so they share one cooldown. Each refusal writes
    // its own line.
    m.showInsertB();
    m.showInsertId("slot");
    m.showInsertCloseSize(3);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
    EXPECT_EQ(log.Count("==插屏间隔未到=="), 3);
    // 60 s of cooldown less the 10 s that have passed leaves 50. The tolerance allows for the run
    // being made of whole frames.
    EXPECT_NEAR(LastRemainingCooldown(log.sink()), 50.0f, 0.1f);
    // This brings the total to 60.1 s after the first interstitial, just past the cooldown, and
    // shows that the refused requests did not start it again.
    Run(50.1);
    m.showInsertId("slot");
    EXPECT_EQ(host->Described().back(), "showInsertId(String:slot)");
    EXPECT_TRUE(log.Contains("==showInsertId==slot"));
}

TEST_F(Ads, FiveDelayedRequestsWithinASecondGiveOneInterstitial) {
    auto& m = MakeStarted(gnhw::CN, 2);
    for (int i = 0; i < 5; ++i) {
        // showInsert waits a second and only then meets the gate, so requests made at 0, 0.2, 0.4,
        // 0.6 and 0.8 s are judged at 1.0, 1.2, 1.4, 1.6 and 1.8 s. The first takes the slot, and
        // the others fall inside the 30 s cooldown of mode 2.
        m.showInsert();
        Run(0.2);
    }
    // The calls were made at 0, 0.2, ..., 0.8 s; it is now 1.0 s after the first.
    Run(0.05);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
    EXPECT_EQ(log.Count("==插屏间隔未到=="), 0);
    // At about 1.25 s the second request has come due and been refused, while the third is still
    // waiting.
    Run(0.2);
    EXPECT_EQ(log.Count("==插屏间隔未到=="), 1);
    // By 2.25 s all five have been judged: one shown and four refused.
    Run(1);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
    EXPECT_EQ(log.Count("==插屏间隔未到=="), 4);
}

TEST_F(Ads, BannerOnFirstFrameAndEveryFifteenSeconds) {
    MakeStarted(gnhw::CN, 1);
    EXPECT_EQ(host->CountCalls("showBanner"), 1);
    // The first banner belongs to the first frame and the next to second 15, so the checks are at
    // 14.9 s and 15.1 s. A further 30 s, up to 45.1 s, covers the ones at 30 s and 45 s and makes
    // four.
    Run(14.9);
    EXPECT_EQ(host->CountCalls("showBanner"), 1);
    Run(0.2);
    EXPECT_EQ(host->CountCalls("showBanner"), 2);
    Run(30);
    EXPECT_EQ(host->CountCalls("showBanner"), 4);
}

TEST_F(Ads, OverseasPeriodicInterstitialRunsInRealTimeAcrossScenes) {
    // Both scenes bring their own manager. The one from the first scene survives the change and
    // its timer runs on, so the minute is not counted afresh in scene "b".
    engine.RegisterScene("a", [] { pe::CreateADManager({.Locale_area = gnhw::EN}); });
    engine.RegisterScene("b", [] { pe::CreateADManager({.Locale_area = gnhw::EN}); });
    engine.LoadSceneNow("a");
    Frame();
    engine.SetTimeScale(0.25f);  // slowed game time does not stretch the advert timers
    Run(59);
    engine.LoadScene("b");
    Run(2.1);  // the request at 60 s passes the gate one game second later (4 s real at 0.25)
    EXPECT_EQ(host->CountCalls("showInsert"), 0);
    // The total is now about 64.1 s. The request made at 60 s had to wait one game second, which
    // at a scale of 0.25 is 4 real seconds, so it arrives at 64 s.
    Run(3);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
    // The next request falls at 120 s and passes at 124 s, just inside the 124.1 s reached here.
    // The period counts from request to request and is not stretched by the delay.
    Run(60);
    EXPECT_EQ(host->CountCalls("showInsert"), 2);
}

TEST_F(Ads, PeriodicInterstitialIsOffInDomesticBuildsOrWhenDisabled) {
    auto& m = MakeStarted(gnhw::CN, 3);
    // 125 s is long enough for two periods of 60 s and the delay after each, so a timer that was
    // running would have shown itself.
    Run(125);
    EXPECT_EQ(host->CountCalls("showInsert"), 0);
    // The two conditions are tried separately: above, the domestic flag alone stops the timer;
    // here the build counts as overseas and hasInsert_Seconds alone does.
    m.isGuoNei = false;
    m.hasInsert_Seconds = false;
    Run(125);
    EXPECT_EQ(host->CountCalls("showInsert"), 0);
}

TEST_F(Ads, SecondManagerRemovesItselfButStillAsksTheHost) {
    engine.RegisterScene("one", [] { pe::CreateADManager(); });
    engine.RegisterScene("two", [] { pe::CreateADManager(); });
    engine.LoadSceneNow("one");
    Frame();
    ADManager* first = ADManager::_instance.TryGet();
    ASSERT_NE(first, nullptr);
    engine.LoadScene("two");
    Run(0.5);
    EXPECT_EQ(ADManager::_instance.TryGet(), first);
    // The copy wakes and asks for the mode before it is removed, which gives two queries and two
    // awake lines. It does not reach its start, so that line and the banner appear once.
    EXPECT_EQ(ActivityQueries(*host, "getGGtype"), 2);
    EXPECT_EQ(log.Count("===awake=="), 2);
    EXPECT_EQ(log.Count("===Start=="), 1);
    EXPECT_EQ(host->CountCalls("showBanner"), 1);  // the copy requests nothing
    int managers = 0;
    // Both scenes are searched, because the surviving manager outlives its own scene and a
    // leftover copy could sit in either.
    for (pe::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& r : s->roots())
            if (r->name() == "ADManager") ++managers;
    EXPECT_EQ(managers, 1);
}

// Records the interface receiver's events and the actions in one list.
struct Recorder : pe::ADCallback {
    // Not owned: the list must outlive the recorder. Receiver events and plain actions go into the
    // same list, so their order can be compared and not just their number.
    std::vector<std::string>* out;
    explicit Recorder(std::vector<std::string>* o) : out(o) {}
    void onVideoComplete(int i) override { out->push_back("complete " + std::to_string(i)); }
    void onVideoFailed(int i) override { out->push_back("failed " + std::to_string(i)); }
    void onVideoClose(int i) override { out->push_back("close " + std::to_string(i)); }
    void onVideoShow(int i) override { out->push_back("show " + std::to_string(i)); }
};

TEST_F(Ads, VideoReportsRunReceiversInOrderAndToast) {
    // Completion pays, while failure and an early close run the failure action. Being shown is not
    // an ending, so it runs no action and gives only the receiver event and a toast.
    struct Case {
        const char* report;
        std::vector<std::string> withActions;   // showVideo(reward, failure)
        std::vector<std::string> withReceiver;  // showVideo(receiver, 7) after the action form
        const char* toastCn;
        const char* toastEn;
    } cases[] = {
        {"onVideoComplete", {"reward"}, {"complete 7"}, "成功获得奖励", "Reward for success"},
        {"onVideoFailed",
         {"failure"},
         {"failed 7", "failure"},
         "暂时无广告",
         "No advertising for the time being"},
        {"onVideoClose",
         {"failure"},
         {"close 7", "failure"},
         "未观看完整视频无法获得奖励",
         "No reward for not watching full video"},
        {"onVideoShow", {}, {"show 7"}, "观看完整视频可获得奖励", "Watch the full video for a reward"},
    };
    for (gnhw market : {gnhw::CN, gnhw::EN}) {
        pe::Engine local;
        auto h = std::make_unique<host::ScriptedHost>();
        auto* hp = h.get();
        local.SetHost(std::move(h));
        auto* m = pe::CreateADManager({.Locale_area = market})->GetComponent<ADManager>();
        local.Frame(1.0 / 60);
        // All four reports go through one manager, so a callback left over from one case would
        // turn up in the list of the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.report) + (market == gnhw::EN ? " overseas" : " domestic"));
            std::vector<std::string> seen;
            m->showVideo([&] { seen.push_back("reward"); }, [&] { seen.push_back("failure"); });
            EXPECT_EQ(hp->CountCalls("showVideo"), 1);
            hp->ClearCalls();
            hp->Report("ADManager", c.report);
            local.Frame(1.0 / 60);
            EXPECT_EQ(seen, c.withActions);
            const std::string toast = market == gnhw::CN ? c.toastCn : c.toastEn;
            EXPECT_EQ(hp->Described(), std::vector<std::string>{"androidToast(String:" + toast + ")"});

            // The interface form clears the reward action but keeps the failure action.
            seen.clear();
            auto receiver = std::make_shared<Recorder>(&seen);
            // The receiver form is called on top of the action form. On completion only "complete
            // 7" may appear, as the reward action is gone; on failure the receiver is told first
            // and the older failure action runs after it.
            m->showVideo([&] { seen.push_back("reward"); }, [&] { seen.push_back("failure"); });
            m->showVideo(receiver, 7);
            hp->Report("ADManager", c.report);
            local.Frame(1.0 / 60);
            EXPECT_EQ(seen, c.withReceiver);
            // Drops this case's calls, as the next case expects to count exactly one showVideo.
            hp->ClearCalls();
        }
    }
}

// A request is used up by the first report that ends it: completed, failed or closed. Later
// reports find nothing pending and only leave a warning, so a host that repeats itself cannot pay
// twice. Being shown does not use the request up.
TEST_F(Ads, ARequestPaysAtMostOneReward) {
    const std::string none = "ADManager: onVideoComplete with no rewarded video asked for; ignored";
    struct Case {
        const char* name;
        std::vector<const char*> reports;  // "scene" switches the scene instead
        int rewards;
        int failures;
        std::vector<std::string> warnings;
    } cases[] = {
        {"three completions", {"onVideoComplete", "onVideoComplete", "onVideoComplete"}, 1, 0, {none, none}},
        {"shown, then completed", {"onVideoShow", "onVideoComplete"}, 1, 0, {}},
        {"closed early, then completed", {"onVideoClose", "onVideoComplete"}, 0, 1, {none}},
        {"failed, then completed", {"onVideoFailed", "onVideoComplete"}, 0, 1, {none}},
        {"completed, then closed",
         {"onVideoComplete", "onVideoClose"},
         1,
         0,
         {"ADManager: onVideoClose with no rewarded video asked for; ignored"}},
        {"completed after its scene has gone",
         {"scene", "onVideoComplete", "onVideoComplete"},
         0,
         0,
         {"ADManager: onVideoComplete for a rewarded video asked for in a scene that has gone; ignored",
          none}},
    };
    // An empty scene to move to. The request is tied to the scene it was made in, so a completion
    // that arrives after the change pays nothing, and a second one finds no request at all.
    engine.RegisterScene("Other", [] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = MakeStarted();
        int rewards = 0, failures = 0;
        m.showVideo([&] { ++rewards; }, [&] { ++failures; });
        // A frame follows each entry, so the reports are handled one at a time and each meets the
        // state the one before it left.
        for (const char* r : c.reports) {
            // Turned into a string first, because comparing two char pointers would compare
            // addresses and not text.
            if (std::string(r) == "scene") {
                engine.LoadScene("Other");
            } else {
                host->Report("ADManager", r);
            }
            Frame();
        }
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(failures, c.failures);
        std::vector<std::string> warnings;
        for (const std::string& l : log.sink().Lines())
            if (l.starts_with("ADManager: ")) warnings.push_back(l);
        EXPECT_EQ(warnings, c.warnings);
        // One toast for each reward or failure, and one more if the case begins with onVideoShow:
        // "shown, then completed" gives 1 + 0 + 1 = 2. Ignored reports give none, so the
        // lost-scene case expects 0.
        EXPECT_EQ(host->CountCalls("androidToast"),
                  c.rewards + c.failures + (c.reports[0] == std::string("onVideoShow")));
        log.sink().Clear();
        host->ClearCalls();
        // The manager and the shared reference to it both go, so that the next case's manager is
        // not treated as a second copy, which would remove itself. The frame then completes the
        // removal.
        pe::Destroy(object);
        ADManager::_instance = {};
        Frame();
    }
    // No request at all: nothing to pay.
    auto& m = MakeStarted();
    (void)m;
    host->Report("ADManager", "onVideoComplete");
    Frame();
    EXPECT_TRUE(log.Contains(none));
    EXPECT_EQ(host->CountCalls("androidToast"), 0);
}

TEST_F(Ads, DroppedReceiverGetsNothing) {
    auto& m = MakeStarted();
    std::vector<std::string> seen;
    auto receiver = std::make_shared<Recorder>(&seen);
    m.showVideo(receiver, 1);
    // The test held the only owning pointer, so this destroys the receiver while its video is
    // still pending. The manager must not keep it alive or call it; the toast still comes because
    // it does not depend on a receiver.
    receiver.reset();
    host->Report("ADManager", "onVideoComplete");
    Frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(host->CountCalls("androidToast"), 1);
}

TEST_F(Ads, CompletionWithoutAnActiveManagerObjectGrantsNothing) {
    auto& m = Make(gnhw::CN, 0);
    Frame();
    // Switched off after its first frame, so the manager is fully set up and only its inactive
    // object stands in the way. In mode 0 the completion happens inside showVideo, yet it reaches
    // no active object and neither reward nor toast follows.
    object->SetActive(false);
    int rewards = 0;
    m.showVideo([&] { ++rewards; }, nullptr);  // mode 0 completes at once
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(host->CountCalls("androidToast"), 0);
    EXPECT_EQ(log.sink().Lines().back(), "ADManager");
}

TEST_F(Ads, ReportsThatDoNotFitAreLoggedAndIgnored) {
    auto& m = MakeStarted();
    int rewards = 0;
    m.showVideo([&] { ++rewards; }, nullptr);
    std::optional<std::string> data = "unset";
    m.showNativeImageId([&](const std::optional<std::string>& d) { data = d; }, "id1");
    // A report with text it does not take is dropped without using up the request. The later one
    // with empty text counts as having none and pays, which makes exactly one reward out of the
    // two.
    host->Report("ADManager", "onVideoComplete", "surprise");
    host->Report("ADManager", "noSuchReport");
    host->Report("NoSuchObject", "onVideoComplete");
    host->Report("ADManager", "onVideoComplete", "");  // a Java host's "no data"
    // The text holds quotes, a colon and a space, and must reach the callback unchanged.
    host->Report("ADManager", "onRetrurnBtnStr", "{\"img\":\"a b\"}");
    Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(data, std::optional<std::string>("{\"img\":\"a b\"}"));
    EXPECT_TRUE(log.Contains("onVideoComplete takes no text"));
    EXPECT_TRUE(log.Contains("noSuchReport has no receiver"));
    EXPECT_TRUE(log.Contains("missing object \"NoSuchObject\""));
    // Reports that do not fit are logged below error level, so a host that sends something unknown
    // does not count as a fault in the game.
    EXPECT_EQ(log.sink().ErrorCount(), 0);
    Frame();
}

TEST_F(Ads, TimersCountRealTimeOnceEach) {
    auto& m = MakeStarted();
    std::vector<std::string> ran;
    m.setTimeOut([&] { ran.push_back("zero"); }, 0.0f);
    // The action is wrapped so that it has an identity: the manager can tell that the same one is
    // already waiting and refuse it. Plain lambdas, as passed above, have nothing to compare.
    auto later = pe::MakeTimerAction([&] {
        ran.push_back("later");
        m.setTimeOut([&] { ran.push_back("nested"); }, 0.0f);  // counted from the next tick
    });
    m.setTimeOut(later, 0.5f);
    // Still pending, so a second entry is refused with an exception instead of replacing the first
    // or running twice.
    EXPECT_THROW(m.setTimeOut(later, 0.1f), std::invalid_argument);
    engine.SetTimeScale(0);  // real time goes on
    Frame(0.01);
    EXPECT_EQ(ran, std::vector<std::string>{"zero"});
    // Real time is now about 0.51 s, so "later" falls due on the last frame of this run. The
    // nested timer it adds has a delay of zero but must wait for the next frame, so it is not in
    // the list yet.
    Run(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "later"}));
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "later", "nested"}));
    // A further second adds nothing: timers run once and leave the list, which ends empty.
    Run(1);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_TRUE(m.times.empty());
    m.setTimeOut(later, 0.0f);  // free again once it has run
}

TEST_F(Ads, FailingTimerActionIsLoggedAndDropped) {
    auto& m = MakeStarted();
    int runs = 0;
    m.setTimeOut(
        [&] {
            ++runs;
            throw pe::MissingReferenceError("gone");
        },
        0.0f);
    // 0.2 s is about twelve frames, and the action still runs once. It is taken off the list even
    // though it threw; otherwise it would fail and log on every frame.
    Run(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains("error in ADManager.setTimeOut on \"ADManager\": gone"));
}

TEST_F(Ads, GameCentreExitAndNativeData) {
    auto& m = MakeStarted();
    host->ClearCalls();
    int entered = 0, exits = 0;
    // Unlike a video reward, this callback stays registered: two reports run it twice. Anything
    // given here has to cope with being called again.
    m.enterLumoGameCenter([&] { ++entered; });
    m.reigstExitCb([&] { ++exits; });
    host->Report("ADManager", "enterLumoGameCenterSucccess");
    host->Report("ADManager", "enterLumoGameCenterSucccess");
    host->Report("ADManager", "nimbusExitGame");
    Frame();
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(log.Contains("==nimbusExitGame=="));
    // The exit request goes to the host at once, while the interstitial that goes with it waits a
    // second like other delayed requests.
    m.exitGame();
    EXPECT_EQ(host->Described().back(), "exitGame()");
    EXPECT_EQ(host->CountCalls("showInsert"), 0);
    Run(1.1);
    EXPECT_EQ(host->CountCalls("showInsert"), 1);
}

TEST_F(Ads, FailingHostCallEndsOnlyThatOperation) {
    auto& m = MakeStarted();
    host->FailMethod("showVideo");
    // The failing host call is logged and does not throw into the caller, so the manager can go on
    // to serve the next request.
    m.showVideo([] {}, nullptr);
    EXPECT_TRUE(log.Contains("host call com.game.common.NimbusMainActivity.showVideo failed"));
    m.more();
    EXPECT_EQ(host->Described().back(), "more()");
}

TEST_F(Ads, TestPanelAndLogo) {
    // The logo is shown only in a domestic build that is not an application, and it is gone again
    // 2.6 s later. Each of the other rows changes one of the two conditions and does not show it
    // at either check.
    struct Case {
        gnhw market;
        bool isApplication;
        bool logoShownAtStart;
        bool logoShownLater;
    } cases[] = {
        {gnhw::CN, false, true, false},
        {gnhw::EN, false, false, false},
        {gnhw::CN, true, false, false},  // left as authored (hidden)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.market) << c.isApplication);
        pe::Engine local;
        local.SetHost(std::make_unique<host::ScriptedHost>());
        auto* root = pe::CreateADManager({.Locale_area = c.market, .isApplication = c.isApplication});
        auto* m = root->GetComponent<ADManager>();
        local.Frame(1.0 / 60);
        ASSERT_TRUE(m->logoimg);
        EXPECT_EQ(m->logoimg->activeSelf(), c.logoShownAtStart);
        for (auto* ref : {&m->insertobj, &m->banerobj, &m->videoobj, &m->entergameCenter, &m->native,
                          &m->nativeImg, &m->fullScreenVideo})
            EXPECT_TRUE(*ref);
        // The banner's y is half its own height, so a banner 100 high would sit at 50.
        EXPECT_FLOAT_EQ(m->banerobj->position().y, m->banerobj->rectTransform()->size().y / 2);
        local.RunSeconds(2.6);
        EXPECT_EQ(m->logoimg->activeSelf(), c.logoShownLater);
    }
}

TEST_F(Ads, EachOperationMakesItsHostCall) {
    auto& m = MakeStarted(gnhw::CN, 1);
    for (const AdCallCase& c : AdCallCases()) {
        SCOPED_TRACE(c.name);
        // Reset before each case, so that an interstitial asked for by an earlier case cannot
        // affect the gate in a later one.
        m.insertTimeCount = 0;
        host->ClearCalls();
        // No frame runs between the call and the check, so the expected list holds just the host
        // calls the operation makes at once.
        c.run(m);
        EXPECT_EQ(host->Described(), c.calls);
        for (auto& call : host->calls())
            if (call.kind == HostCall::Kind::Static) {
                EXPECT_EQ(call.className, "com.game.common.NimbusMainActivity");
            }
    }
}

TEST_F(Ads, MissingTestPanelStillRequestsTheBanner) {
    host->SetActivityAnswer("getGGtype", 1);
    // The object is built by hand with the bare component and so has none of the panel that
    // CreateADManager adds. The mode answer is set first because the component asks for it when it
    // is added.
    pe::Object* root = pe::Object::Create("ADManager");
    root->AddComponent<ADManager>();
    Frame();
    EXPECT_EQ(host->CountCalls("showBanner"), 1);
    EXPECT_TRUE(log.Contains("no test panel"));
}

}  // namespace
}  // namespace adtest
