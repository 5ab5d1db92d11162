// The desktop host, headless: its overlay objects, the rewarded video card and
// its countdown, toasts, pages and the reports it sends to the advert manager.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../game/ads_fixture.h"
#include "desktop/ui_renderer.h"
#include "engine/net/web_download.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "host/desktop_host.h"

using pe::ADManager;
using pe::gnhw;

namespace adtest {
namespace {

// Exercises the desktop host from both ends: an ADManager made by MakeStarted requests adverts,
// and the tests then press overlay buttons or let time pass. What the player would see is read
// from the host's panels, and what the game would learn from the callbacks. Tests run at least one
// frame between an action and the check of its callback. The constructor takes settings so that a
// derived fixture can change how the host behaves.
class Desktop : public ::testing::Test {
  protected:
    explicit Desktop(host::DesktopHostSettings s = {}) {
        auto h = std::make_unique<host::DesktopHost>(std::move(s));
        // Borrowed pointer: the engine owns the host after the next line.
        desk = h.get();
        engine.SetHost(std::move(h));
    }
    ADManager& MakeStarted(gnhw market) {
        auto* m = pe::CreateADManager({.Locale_area = market})->GetComponent<ADManager>();
        // Gives the manager one frame to start, after which the banner is up and operations can be
        // called on it.
        engine.Frame(1.0 / 60);
        return *m;
    }
    void Run(double seconds) { engine.RunSeconds(seconds, 1.0 / 60); }
    /// Presses the "Close" button of a panel as the player would.
    void PressClose(const std::string& panel) {
        pe::Object* p = desk->Panel(panel);
        // A fatal assertion in a helper returns only from the helper, so the calling test carries
        // on and its own checks fail as well.
        ASSERT_NE(p, nullptr);
        pe::Object* close = p->FindChild("Close");
        // Some panels hold the button directly and others inside their card, so both places are
        // tried.
        if (!close) close = p->FindChild("Card/Close");
        ASSERT_NE(close, nullptr);
        close->GetComponent<pe::Button>()->Press();
    }

    pe::ScopedLogCapture log;
    pe::Engine engine;
    host::DesktopHost* desk = nullptr;
};

TEST_F(Desktop, RewardedVideoWatchedToTheEndRewards) {
    auto& m = MakeStarted(gnhw::EN);
    EXPECT_TRUE(desk->IsShown("Banner"));
    auto* canvas = desk->overlay()->GetComponent<pe::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The host's overlay must draw above the manager's own advert canvas, or that canvas would
    // cover the video card.
    EXPECT_GT(canvas->sortingOrder,
              m.gameObject()->FindChild("Canvas_AD")->GetComponent<pe::Canvas>()->sortingOrder);

    int rewards = 0;
    m.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_TRUE(desk->IsShown("RewardedVideo"));
    EXPECT_EQ(desk->videoCountdown(), 5);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(desk->toastText(), "Watch the full video for a reward");
    Run(2.5);
    // The countdown rounds up: about 2.5 s into a 5 s video, just under 2.5 s remain and 3 is
    // shown. The second run passes the 5 s mark, and only then does the reward arrive.
    EXPECT_EQ(desk->videoCountdown(), 3);
    EXPECT_EQ(desk->Panel("RewardedVideo")->FindChild("Countdown")->GetComponent<pe::Text>()->text, "3");
    EXPECT_EQ(rewards, 0);
    Run(2.6);
    EXPECT_FALSE(desk->IsShown("RewardedVideo"));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(desk->toastText(), "Reward for success");
}

// Closing after one second must call the failure callback once and the reward callback not at all.
// The later wait is twice the length of the video, so a countdown left running would show up as a
// reward.
TEST_F(Desktop, ClosingTheVideoEarlyToastsAndGrantsNothing) {
    auto& m = MakeStarted(gnhw::CN);
    int rewards = 0, failures = 0;
    m.showVideo([&] { ++rewards; }, [&] { ++failures; });
    Run(1);
    PressClose("RewardedVideo");
    EXPECT_FALSE(desk->IsShown("RewardedVideo"));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(desk->toastText(), "未观看完整视频无法获得奖励");
    Run(10);  // a closed video never completes later
    EXPECT_EQ(rewards, 0);
}

TEST_F(Desktop, ToastFadesAfterTwoSeconds) {
    auto& m = MakeStarted(gnhw::EN);
    m.androidToast("hello");
    EXPECT_TRUE(desk->IsShown("Toast"));
    auto* label = desk->Panel("Toast")->FindChild("Label")->GetComponent<pe::Text>();
    // The three checks bracket the fade: opaque at 1.9 s, partly transparent but still shown at
    // 2.15 s, hidden by 2.35 s.
    Run(1.9);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    Run(0.25);
    EXPECT_TRUE(desk->IsShown("Toast"));
    EXPECT_LT(label->color.a, 1.0f);
    Run(0.2);
    EXPECT_FALSE(desk->IsShown("Toast"));
}

TEST_F(Desktop, InterstitialPagesAndGameCentre) {
    // Set before any page opens, because the titles checked below are the Chinese ones.
    desk->settings().domestic = true;  // the host's own pages follow its language
    auto& m = MakeStarted(gnhw::CN);
    m.showInsertB();
    EXPECT_TRUE(desk->IsShown("Interstitial"));
    PressClose("Interstitial");
    EXPECT_FALSE(desk->IsShown("Interstitial"));

    // The game centre waits for the player to enter it on its page.
    int entered = 0;
    m.enterLumoGameCenter([&] { ++entered; });
    EXPECT_TRUE(desk->IsShown("Page"));
    EXPECT_EQ(desk->Panel("Page")->FindChild("Card/Title")->GetComponent<pe::Text>()->text, "游戏中心");
    // This pointer is used again after the privacy page opens, so the test relies on the host
    // reusing one Page object and only switching the button off.
    pe::Object* enter = desk->Panel("Page")->FindChild("Card/Enter");
    ASSERT_NE(enter, nullptr);
    EXPECT_TRUE(enter->activeSelf());
    Run(1);
    EXPECT_EQ(entered, 0);
    enter->GetComponent<pe::Button>()->Press();
    EXPECT_FALSE(desk->IsShown("Page"));
    // The press closes the page at once, but the callback is checked only after a frame has
    // passed.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(entered, 1);
    // Leaving by the way back is no entry.
    m.enterLumoGameCenter([&] { ++entered; });
    desk->Panel("Page")->FindChild("Card/Back")->GetComponent<pe::Button>()->Press();
    EXPECT_FALSE(desk->IsShown("Page"));
    Run(0.5);
    EXPECT_EQ(entered, 1);
    m.yizc();
    EXPECT_EQ(desk->Panel("Page")->FindChild("Card/Title")->GetComponent<pe::Text>()->text, "隐私政策");
    EXPECT_FALSE(enter->activeSelf());  // other pages cannot be "entered"
    m.hideBanner();
    EXPECT_FALSE(desk->IsShown("Banner"));
}

TEST_F(Desktop, OverlaySurvivesSceneLoadsAndSitsOnTop) {
    // Both scenes create an advert manager of their own, so the change from one to the other
    // replaces the manager while the host's overlay has to stay the same object.
    engine.RegisterScene("a", [] { pe::CreateADManager(); });
    engine.RegisterScene("b", [] { pe::CreateADManager(); });
    engine.LoadSceneNow("a");
    engine.Frame(1.0 / 60);
    pe::Object* overlay = desk->overlay();
    ASSERT_NE(overlay, nullptr);
    engine.LoadScene("b");
    Run(0.5);
    EXPECT_EQ(desk->overlay(), overlay);
    EXPECT_TRUE(desk->IsShown("Banner"));
    // The video card takes the pointer from whatever lies below it.
    ADManager::_instance->showVideo([] {}, nullptr);
    // No frame has run since the video card appeared, so the layout is brought up to date by hand;
    // otherwise the raycast could test old rectangles.
    engine.ui().LayOut();
    pe::Object* hit = engine.ui().Raycast({640, 360});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->root(), overlay);
}

TEST_F(Desktop, NativeAdvertsNamePicturesServedOnLoopback) {
    // Needed for the downloads at the end, which must produce textures and not just bytes.
    pe::desktop::InstallImageDecoder(engine);
    auto& m = MakeStarted(gnhw::EN);
    EXPECT_EQ(desk->pictureBase(), "");  // no server until the first request
    std::vector<std::string> answers;
    for (int i = 0; i < 4; ++i) {
        m.showNativeImageId([&](const std::optional<std::string>& d) { answers.push_back(d.value_or("?")); },
                            "slot");
        // A frame after each request lets its answer arrive before the next one, which keeps the
        // answers in request order.
        engine.Frame(1.0 / 60);
    }
    const std::string base = desk->pictureBase();
    // rfind with position 0 tests for a prefix. It is a fatal assertion because the expected
    // answers and download addresses below are built from this base.
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    ASSERT_EQ(answers.size(), 4u);
    // The host's adverts take turns; the fourth is the first again.
    EXPECT_EQ(answers[0], "clickBnText,Play now;logo," + base + "/native/deep-sea-logo.png;img," + base +
                              "/native/deep-sea.png;icon,");
    EXPECT_NE(answers[1].find("img," + base + "/native/star-garden.png.short.webp;"), std::string::npos);
    EXPECT_NE(answers[2].find(";img,;icon," + base + "/native/coral-racers.png"), std::string::npos);
    EXPECT_EQ(answers[3], answers[0]);

    // Every picture named is really served, and decodes.
    struct Want {
        // A width of 0 marks a picture that must not exist; its download has to finish without a
        // texture.
        std::string path;
        int width, height;
    } wants[] = {{"/native/deep-sea.png", 720, 360},
                 {"/native/star-garden-logo.png", 160, 160},
                 {"/native/coral-racers.png", 720, 360},
                 {"/native/nothing.png", 0, 0}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.path);
        auto op = engine.web().DownloadPicture(base + w.path);
        // The download takes real time while Frame advances only the engine's clock, so each pass
        // also sleeps 2 ms. The 500 passes allow at least one second before the test gives up.
        for (int i = 0; i < 500 && !op->isDone(); ++i) {
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(op->isDone());
        if (!w.width) {
            EXPECT_EQ(op->texture(), nullptr);
            continue;
        }
        ASSERT_NE(op->texture(), nullptr) << op->error();
        EXPECT_EQ(op->texture()->width(), w.width);
        EXPECT_EQ(op->texture()->height(), w.height);
        // Painted, not blank: the picture's middle is opaque.
        EXPECT_GT(op->texture()->GetPixel(w.width / 2, w.height / 2).a, 0.9f);
    }
}

TEST_F(Desktop, SetNativeDataAndUnknownCalls) {
    // Data given in the settings is passed on unchanged, and the picture server is never started,
    // so the base stays empty.
    desk->settings().nativeImageData = "clickBnText,Play now;logo,;img,;icon,";
    auto& m = MakeStarted(gnhw::EN);
    std::optional<std::string> data;
    m.showNativeImageId([&](const std::optional<std::string>& d) { data = d; }, "slot");
    engine.Frame(1.0 / 60);
    EXPECT_EQ(data, std::optional<std::string>("clickBnText,Play now;logo,;img,;icon,"));
    EXPECT_EQ(desk->pictureBase(), "");
    // A wrong argument list, an unknown class and an unknown activity query must each throw, so a
    // misspelt call cannot pass unnoticed.
    EXPECT_THROW(desk->CallStatic(ADManager::kDefaultClass, "showNative", {std::string("x")}),
                 pe::HostCallError);
    EXPECT_THROW(desk->CallStatic("other.Class", "more", {}), pe::HostCallError);
    EXPECT_THROW(desk->CallActivityInt("nothing"), pe::HostCallError);
    EXPECT_EQ(desk->CallActivityInt("getLanguageType"), 2);
}

TEST_F(Desktop, CardsFitAnUprightScreen) {
    // The overlay is built while the game runs, not with a scene.
    engine.SetScreenSize(720, 1280);
    auto& m = MakeStarted(gnhw::EN);
    m.showInsertB();
    m.enterLumoGameCenter([] {});
    struct Want {
        const char* path;
        pe::Vec2 size;
    } wants[] = {{"Interstitial/Card", {1000, 680}}, {"Page/Card", {1000, 900}}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.path);
        pe::Object* card = desk->overlay()->FindChild(w.path);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->rectTransform()->sizeDelta(), w.size);
    }
    // The title keeps its place at the top of the card.
    pe::Object* title = desk->overlay()->FindChild("Interstitial/Card/Title");
    EXPECT_EQ(title->rectTransform()->anchorMin(), pe::Vec2(0.5f, 1));
    EXPECT_EQ(title->rectTransform()->sizeDelta(), pe::Vec2(900, 110));
    // The game centre's two buttons stay on its card.
    for (const char* button : {"Page/Card/Enter", "Page/Card/Back"}) {
        pe::Object* b = desk->overlay()->FindChild(button);
        const float x = b->rectTransform()->anchoredPosition().x,
                    half = b->rectTransform()->sizeDelta().x / 2;
        // 500 is half the card's width of 1000. A button 400 wide placed 250 from the centre would
        // reach 450 and fit; at 320 it would reach 520 and stick out.
        EXPECT_LE(std::abs(x) + half, 500.0f) << button;
    }
}

class FailingVideos : public Desktop {
  protected:
    // Only these two settings differ from the defaults; the advert mode comes back as ggtype once
    // the manager has started.
    FailingVideos() : Desktop({.adMode = 2, .videosFail = true}) {}
};

TEST_F(FailingVideos, FailedVideoShowsNoCardAndToasts) {
    auto& m = MakeStarted(gnhw::CN);
    EXPECT_EQ(m.ggtype, 2);
    int rewards = 0;
    // The failure callback is null here, so a failed video must cope without one and still show
    // its toast.
    m.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_FALSE(desk->IsShown("RewardedVideo"));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(desk->toastText(), "暂时无广告");
}

}  // namespace
}  // namespace adtest
