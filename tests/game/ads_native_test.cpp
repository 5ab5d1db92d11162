// The native advert panel as the scenes build it, against the scripted host and
// a loopback server in this process serving real PNG pictures (decoded by the
// desktop runtime's decoder, as every run installs it): the answer's parsing,
// the pictures arriving as sprites, every kind of failed download leaving the
// picture as it was, the newest answered panel being the only one showing,
// clicks, and panels that go while their pictures travel.
#include <chrono>
#include <thread>

#include "../support/loopback_server.h"
#include "ads_fixture.h"
#include "content/ads/native_ad_panel.h"
#include "desktop/ui_renderer.h"
#include "engine/net/web_download.h"
#include "engine/ui/png_encoder.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/Native_Selfad.h"

using pe::Native_Selfad;

namespace adtest {
namespace {

std::string Png(int w, int h, uint8_t red) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = 40;
        rgba[i + 2] = 90;
        rgba[i + 3] = 255;
    }
    const auto png = pe::EncodePng(w, h, rgba.data());
    return std::string(png.begin(), png.end());
}

class NativeAd : public AdsFixture {
  protected:
    NativeAd() {
        pe::desktop::InstallImageDecoder(engine);
        auto& s = server.server;
        auto serve = [&s](const char* path, std::string body) {
            s.Get(path, [body](const httplib::Request&, httplib::Response& r) {
                r.set_content(body, "image/png");
            });
        };
        serve("/main.png", Png(32, 16, 200));
        serve("/logo.png", Png(8, 8, 10));
        serve("/icon.png", Png(12, 12, 120));
        serve("/huge.png", Png(300, 300, 1));  // over the byte limit set below
        s.Get("/gone.png", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/page.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>not a picture</html>", "text/html");
        });
        s.Get("/slow.png", [this](const httplib::Request&, httplib::Response& r) {
            server.WaitUnlessClosing(5);
            r.set_content(Png(4, 4, 4), "image/png");
        });
        s.Get("/loop.png",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop.png"); });
        engine.web().limits().maxBytes = 64 * 1024;
        engine.web().limits().timeoutSeconds = 0.4;
        manager = &MakeStarted(pe::gnhw::CN, 1);
        canvas = pe::ui::CreateCanvas("Canvas");
    }

    /// A panel built as the scenes build it, activated at once unless `active` is false.
    Native_Selfad* Panel(const std::string& name, bool active = true) {
        Native_Selfad* ad = pe::content::BuildNativeAdPanel(canvas, name, {.posid = name});
        if (!active) ad->gameObject()->SetActive(false);
        return ad;
    }
    /// Runs frames until the engine has no download left (pictures arrive), a few seconds at most.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (engine.web().pending() > 0 && std::chrono::steady_clock::now() < end);
        Frame();
    }
    std::string Answer(const std::string& caption, const std::string& logo, const std::string& img,
                       const std::string& icon) {
        auto url = [&](const std::string& p) {
            return p.empty() || p.find(':') != std::string::npos ? p : server.Url(p);
        };
        return "clickBnText," + caption + ";logo," + url(logo) + ";img," + url(img) + ";icon," + url(icon);
    }
    static bool Showing(Native_Selfad* ad) { return ad->bg->gameObject()->activeSelf(); }

    testsupport::LoopbackServer server;
    pe::ADManager* manager = nullptr;
    pe::Object* canvas = nullptr;
};

TEST(NativeAdData, ParsesTheHostsFormatAndReportsBreaks) {
    struct Case {
        const char* answer;
        std::map<std::string, std::string> parsed;
        std::vector<const char*> warnings;  // parts of the log lines, in order
    } cases[] = {
        {"clickBnText,Play;logo,;img,a.short.webp;icon,",
         {{"clickBnText", "Play"}, {"logo", ""}, {"img", "a"}, {"icon", ""}},
         {}},
        {"clickBnText,Play;logo,;img,;icon,;",
         {{"clickBnText", "Play"}, {"logo", ""}, {"img", ""}, {"icon", ""}},
         {}},
        // Only a value that ends in the suffix loses it, wherever it occurs.
        {"clickBnText,Go;logo,x.short.webp.png;img,b.short.webp.short.webp;icon,",
         {{"clickBnText", "Go"}, {"logo", "x.short.webp.png"}, {"img", "b"}, {"icon", ""}},
         {}},
        // Only the first two comma-separated pieces count; an empty key is skipped quietly.
        {"clickBnText,Play,now;,stray;logo,l,x;img,i;icon,c",
         {{"clickBnText", "Play"}, {"logo", "l"}, {"img", "i"}, {"icon", "c"}},
         {}},
        {"clickBnText,Play;logo;img,i;icon,",
         {{"clickBnText", "Play"}, {"img", "i"}, {"icon", ""}},
         {"entry \"logo\" has no value", "no \"logo\""}},
        {"clickBnText,First;clickBnText,Second;logo,;img,;icon,",
         {{"clickBnText", "First"}, {"logo", ""}, {"img", ""}, {"icon", ""}},
         {"key \"clickBnText\" given twice"}},
        {"clickBnText,Play", {{"clickBnText", "Play"}}, {"no \"logo\"", "no \"img\"", "no \"icon\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        pe::ScopedLogCapture log;
        EXPECT_EQ(Native_Selfad::ParseAdData(c.answer), c.parsed);
        const auto lines = log.sink().Lines();
        ASSERT_EQ(lines.size(), c.warnings.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
    }
}

TEST_F(NativeAd, PicturesDownloadAndBecomeTheSprites) {
    host->AnswerNativeImage(Answer("Play", "/logo.png", "/main.png.short.webp", ""));
    Native_Selfad* ad = Panel("StartAd");
    EXPECT_FALSE(Showing(ad));  // hidden until the host answers
    EXPECT_EQ(host->Described().back(), "showNativeImage_selfId(String:StartAd)");
    const pe::SpritePtr waiting = ad->bg->sprite;
    Frame();  // the answer arrives
    EXPECT_TRUE(Showing(ad));
    EXPECT_EQ(ad->adtext->text, "Play");
    EXPECT_EQ(ad->bg->sprite, waiting);  // kept until its picture has arrived
    Settle();
    ASSERT_NE(ad->bg->sprite, waiting);
    ASSERT_TRUE(ad->bg->sprite->texture);
    EXPECT_EQ(ad->bg->sprite->texture->width(), 32);
    EXPECT_EQ(ad->bg->sprite->texture->height(), 16);
    EXPECT_EQ(ad->bg->sprite->rect.width, 32);
    EXPECT_NEAR(ad->bg->sprite->texture->GetPixel(5, 5).r, 200 / 255.0f, 0.01f);
    ASSERT_TRUE(ad->logo->sprite->texture);
    EXPECT_EQ(ad->logo->sprite->texture->width(), 8);
    EXPECT_TRUE(log.Contains("img：" + server.Url("/main.png")));
    EXPECT_TRUE(log.Contains(server.Url("/logo.png")));
    EXPECT_TRUE(log.Contains("sprite main.png 32x16"));
    EXPECT_FALSE(log.Contains("web download"));
}

TEST_F(NativeAd, MainPictureFromTheIconOrNone) {
    // No main picture: the icon takes its place.
    host->AnswerNativeImage(Answer("Open", "", "", "/icon.png"));
    Native_Selfad* ad = Panel("IconAd");
    const pe::SpritePtr logoBefore = ad->logo->sprite;
    Settle();
    EXPECT_TRUE(log.Contains("icon:" + server.Url("/icon.png")));
    EXPECT_FALSE(log.Contains("img："));
    ASSERT_TRUE(ad->bg->sprite->texture);
    EXPECT_EQ(ad->bg->sprite->texture->width(), 12);
    EXPECT_EQ(ad->logo->sprite, logoBefore);  // no logo address: nothing loaded

    // Neither: the panel shows its previous picture, with the new caption and logo.
    const pe::SpritePtr iconSprite = ad->bg->sprite;
    host->AnswerNativeImage(Answer("Again", "/logo.png", "", ""));
    ad->flushAd();
    Settle();
    EXPECT_TRUE(Showing(ad));
    EXPECT_EQ(ad->adtext->text, "Again");
    EXPECT_EQ(ad->bg->sprite, iconSprite);
    ASSERT_TRUE(ad->logo->sprite->texture);
    EXPECT_EQ(ad->logo->sprite->texture->width(), 8);
}

TEST_F(NativeAd, FailedDownloadsLeaveThePictureAsItWas) {
    const std::string cases[] = {server.Url("/gone.png"),   server.Url("/page.png"), server.Url("/huge.png"),
                                 server.Url("/slow.png"),   server.Url("/loop.png"), "file:///etc/hostname",
                                 "ftp://127.0.0.1/main.png"};
    Native_Selfad* ad = Panel("FailAd", false);
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        log.sink().Clear();
        host->AnswerNativeImage(Answer("Play", "", url, ""));
        ad->gameObject()->SetActive(true);
        const pe::SpritePtr before = ad->bg->sprite;
        Settle();
        EXPECT_TRUE(Showing(ad));
        EXPECT_EQ(ad->adtext->text, "Play");
        EXPECT_EQ(ad->bg->sprite, before);
        EXPECT_EQ(log.Count("web download of " + url + " failed"), 1);
        EXPECT_EQ(log.sink().ErrorCount(), 0);
        ad->gameObject()->SetActive(false);
    }
}

TEST_F(NativeAd, NoAnswerOrAnEmptyOneKeepsThePanelHidden) {
    Native_Selfad* ad = Panel("QuietAd");
    Settle();  // the scripted host has not been told to answer
    EXPECT_FALSE(Showing(ad));
    log.sink().Clear();
    host->Report("ADManager", "onRetrurnBtnStr", "");
    Settle();
    EXPECT_FALSE(Showing(ad));
    EXPECT_EQ(log.sink().Lines().size(), 0u);
}

TEST_F(NativeAd, NewestAnsweredPanelIsTheOnlyOneShowing) {
    host->AnswerNativeImage(Answer("A", "", "", ""));
    Native_Selfad* a = Panel("A");
    Frame();
    EXPECT_TRUE(Showing(a));
    host->AnswerNativeImage(Answer("B", "", "", ""));
    Native_Selfad* b = Panel("B");
    Frame();
    EXPECT_TRUE(Showing(b));
    EXPECT_FALSE(Showing(a));
    // A refresh of the first brings it back over the second.
    a->flushAd();
    Frame();
    EXPECT_TRUE(Showing(a));
    EXPECT_FALSE(Showing(b));
    EXPECT_EQ(a->adtext->text, "B");  // the host answered with its current advert

    // A panel destroyed since is skipped; one not yet activated is not known.
    pe::Destroy(a->gameObject());
    pe::Object* closed = pe::ui::CreateElement("Closed", canvas, pe::Vec2(0), pe::Vec2(0));
    closed->SetActive(false);
    Native_Selfad* c = pe::content::BuildNativeAdPanel(closed, "C", {.posid = "C"});
    Frame();
    b->flushAd();
    Frame();
    EXPECT_TRUE(Showing(b));
    EXPECT_EQ(log.sink().ErrorCount(), 0);
    size_t known = 0;
    for (auto& entry : Native_Selfad::allAd)
        if (entry.second.TryGet() == c) ++known;
    EXPECT_EQ(known, 0u);
}

TEST_F(NativeAd, ClickTellsTheHostAndHides) {
    host->AnswerNativeImage(Answer("Play", "", "", ""));
    Native_Selfad* ad = Panel("ClickAd");
    Frame();
    ASSERT_TRUE(Showing(ad));
    ad->bg->gameObject()->GetComponent<pe::Button>()->Press();
    EXPECT_FALSE(Showing(ad));
    EXPECT_EQ(host->CountCalls("nativeImageBtnClicked_self"), 1);
    // Its caption button reports the same; a hidden advert's click still reaches the host.
    ad->onAdClick();
    EXPECT_EQ(host->CountCalls("nativeImageBtnClicked_self"), 2);
}

TEST_F(NativeAd, DelayedPanelAsksAHundredthOfASecondLater) {
    Native_Selfad* ad = pe::content::BuildNativeAdPanel(canvas, "Later", {.posid = "later", .isDelay = true});
    EXPECT_EQ(host->CountCalls("showNativeImage_selfId"), 0);
    Frame();
    EXPECT_EQ(host->CountCalls("showNativeImage_selfId"), 1);
    EXPECT_FALSE(Showing(ad));
}

TEST_F(NativeAd, PanelThatGoesWhilePicturesTravelDropsThem) {
    engine.web().limits().timeoutSeconds = 10;
    host->AnswerNativeImage(Answer("Play", "/slow.png", "/slow.png", ""));
    Native_Selfad* ad = Panel("Leaving");
    Frame();
    Frame();
    ASSERT_EQ(engine.web().pending(), 2u);
    pe::Destroy(ad->gameObject());
    const auto start = std::chrono::steady_clock::now();
    Settle();
    EXPECT_EQ(engine.web().pending(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(log.Contains("web download"));
    EXPECT_EQ(log.sink().ErrorCount(), 0);
}

TEST_F(NativeAd, AnswerForAPanelGoneMeanwhileIsIgnored) {
    Native_Selfad* ad = Panel("Gone");
    pe::Destroy(ad->gameObject());
    Frame();
    host->Report("ADManager", "onRetrurnBtnStr", Answer("Play", "", "/main.png", ""));
    Settle();
    EXPECT_EQ(log.sink().ErrorCount(), 0);
    EXPECT_FALSE(log.Contains("img："));
}

class NativeAdWithoutAdverts : public AdsFixture {};

TEST_F(NativeAdWithoutAdverts, ModeZeroAnswersNothingAndHidesThePanel) {
    MakeStarted(pe::gnhw::CN, 0);
    host->AnswerNativeImage("clickBnText,Play;logo,;img,;icon,");  // never asked
    pe::Object* canvas = pe::ui::CreateCanvas("Canvas");
    Native_Selfad* ad = pe::content::BuildNativeAdPanel(canvas, "ZeroAd", {.posid = "zero"});
    EXPECT_EQ(host->CountCalls("showNativeImage_selfId"), 0);
    EXPECT_TRUE(ad->gameObject()->activeSelf());
    Run(0.05);
    // ADGGType on the panel hides it as a whole.
    EXPECT_FALSE(ad->gameObject()->activeSelf());
    EXPECT_FALSE(ad->bg->gameObject()->activeSelf());
}

}  // namespace
}  // namespace adtest
