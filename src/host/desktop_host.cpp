/*
 * Plays the part of the Java host on the desktop: it takes the game's calls, shows adverts, pages
 * and toasts on a canvas of its own, and answers through queued reports. CallStatic checks a call
 * against the declared methods, then acts on it; Tick runs the video countdown and the toast's
 * fade; the buttons and Back close what is open. The canvas is built when first needed and
 * possible, so code using its widgets must cope with their absence. Panels are looked up by the
 * names Build gives them, which have to match the names passed to Show.
 */
#include "host/desktop_host.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/bridge.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"

namespace host {

namespace {

constexpr const char* kHostClass = pe::kHostJavaClass;
// The object name put on each report, so the game's receiver has to carry exactly this name.
constexpr const char* kReportObject = "ADManager";

// The host's methods and the JNI signatures they accept, as the Java class declares them.
const std::map<std::string, std::string>& Methods() {
    // Built once, on the first call. CallStatic compares both name and signature, so a method
    // added here also needs a branch there, or the call is accepted and does nothing.
    static const std::map<std::string, std::string> m = {
        {"showBanner", "()V"},
        {"hideBanner", "()V"},
        {"showInsert", "()V"},
        {"showInsertId", "(Ljava/lang/String;)V"},
        {"showInsertSzie", "(I)V"},
        {"FullScreenVideo", "()V"},
        {"showVideo", "()V"},
        {"showNative", "(III)V"},
        {"hideNative", "()V"},
        {"showNativeImage_self", "()V"},
        {"showNativeImage_selfId", "(Ljava/lang/String;)V"},
        {"nativeImageBtnClicked_self", "()V"},
        {"more", "()V"},
        {"yszc", "()V"},
        {"slts", "(ILjava/lang/String;)V"},
        {"onEvent", "(Ljava/lang/String;)V"},
        {"androidToast", "(Ljava/lang/String;)V"},
        {"exitGame", "()V"},
        {"enterLumoGameCenter", "()V"},
    };
    return m;
}

// std::get throws when the argument holds another type, and the index is not checked. CallStatic
// compares the signature before using this, which settles both the count and the types.
const std::string& Str(const std::vector<pe::HostArg>& args, size_t i) {
    return std::get<std::string>(args[i]);
}
int32_t Int(const std::vector<pe::HostArg>& args, size_t i) {
    return std::get<int32_t>(args[i]);
}

// Palette of the overlay: a deep night blue with a warm accent, so the host's
// layer reads as separate from the game's own interface.
constexpr pe::Color kInk{0.07f, 0.09f, 0.14f, 1};
constexpr pe::Color kCard{0.12f, 0.15f, 0.22f, 1};
constexpr pe::Color kAccent{1.0f, 0.74f, 0.22f, 1};
constexpr pe::Color kSoft{0.80f, 0.85f, 0.93f, 1};

// The sprite is a square just large enough for its corners plus 8 pixels between them: radius 28
// gives 64 by 64. Slicing stretches that middle strip, so one small sprite serves panels of many
// sizes.
pe::SpritePtr Rounded(float radius, const pe::Color& fill, const pe::Color& top, const pe::Color& bottom,
                      const std::string& name) {
    pe::art::PanelStyle style;
    style.fill = fill;
    style.radius = radius;
    style.shadeTop = top;
    style.shadeBottom = bottom;
    const int size = static_cast<int>(radius * 2 + 8);
    return pe::art::RoundedPanel(size, size, style, name);
}

// The Sliced type keeps the rounded corners at their own size when the element is larger than the
// sprite.
pe::Image* Sliced(pe::Object* o, const pe::SpritePtr& sprite, pe::Color color) {
    pe::Image* img = pe::ui::AddImage(o, sprite, color);
    img->type = pe::Image::Type::Sliced;
    return img;
}

// The zero size given at creation does not matter, as the element then takes its parent's size.
pe::Object* Stretch(const std::string& name, pe::Object* parent) {
    pe::Object* o = pe::ui::CreateElement(name, parent, {0, 0}, {0, 0});
    o->rectTransform()->StretchToParent();
    return o;
}

}  // namespace

// The objects are held as Refs because the engine can destroy them on its own; readers go through
// TryGet and skip what has gone. The sprites are kept here so that several widgets can share them.
struct DesktopHost::Widgets {
    pe::SpritePtr roundCard, roundPill, roundButton, white;
    pe::Ref<pe::Object> banner, interstitial, video, native, page, toast, pageEnter, pageBack;
    pe::Ref<pe::Text> bannerText, interTitle, interDetail, videoTitle, videoCount, videoHint, nativeText,
        pageTitle, pageBody, toastLabel;
    pe::Ref<pe::Image> videoFill, toastBack;
};

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)) {}

DesktopHost::~DesktopHost() {
    // The overlay's buttons call back into this host: it goes with it.
    if (pe::Object* r = root_.TryGet(); r && pe::Engine::Exists()) pe::Destroy(r);
}

// --- calls --------------------------------------------------------------------------

void DesktopHost::CallStatic(const std::string& className, const std::string& method,
                             const std::vector<pe::HostArg>& args) {
    // Recorded before the checks, so a call refused below is in the list as well.
    calls_.push_back({HostCall::Kind::Static, className, method, args});
    if (className != kHostClass) throw pe::HostCallError("no Java class " + className);
    auto it = Methods().find(method);
    // An unknown name and a wrong argument list fail alike. showNative with three integers gives
    // (III)V and passes; with two it does not match and throws.
    if (it == Methods().end() || it->second != JniSignature(args))
        throw pe::HostCallError("no static method " + className + "." + method + JniSignature(args));
    EnsureOverlay();

    if (method == "showBanner") {
        Show("Banner", true);
    } else if (method == "hideBanner") {
        Show("Banner", false);
    } else if (method == "showInsert" || method == "showInsertSzie") {
        OpenInterstitial(Say("插屏广告", "Interstitial advert"),
                         Say("点击右上角关闭", "Close it with the button above"));
    } else if (method == "showInsertId") {
        OpenInterstitial(Say("插屏广告", "Interstitial advert"), Say("广告位 ", "Placement ") + Str(args, 0));
    } else if (method == "FullScreenVideo") {
        OpenInterstitial(Say("全屏视频", "Full-screen video"),
                         Say("可随时关闭", "You may close it at any time"));
    } else if (method == "showVideo") {
        // With videosFail set, no panel opens and no countdown starts: the failure report is the
        // whole answer.
        if (settings_.videosFail)
            reports().Push({kReportObject, "onVideoFailed", std::nullopt});
        else
            OpenVideo();
    } else if (method == "showNative") {
        if (w_ && w_->native) {
            // The host's units are canvas units from the bottom-left corner.
            auto* rt = w_->native->rectTransform();
            // The third argument is a scale held between 1 and 4: 2 gives a card of 520 by 300,
            // while 0 counts as 1 and 9 as 4.
            const float size = std::clamp(static_cast<float>(Int(args, 2)), 1.0f, 4.0f);
            rt->SetSizeDelta({260 * size, 150 * size});
            rt->SetAnchoredPosition({static_cast<float>(Int(args, 0)), static_cast<float>(Int(args, 1))});
        }
        Show("Native", true);
    } else if (method == "hideNative") {
        Show("Native", false);
    } else if (method == "showNativeImage_self" || method == "showNativeImage_selfId") {
        // The answer travels as a report and not as a return value. A fixed text from the settings
        // takes precedence over the rotating adverts, and then the picture server is not started
        // here.
        reports().Push({kReportObject, "onRetrurnBtnStr",
                        settings_.nativeImageData ? *settings_.nativeImageData : NextNativeAnswer()});
    } else if (method == "nativeImageBtnClicked_self") {
        ShowToast(Say("即将打开广告主页面", "Opening the advertiser's page"), settings_.toastSeconds);
    } else if (method == "more") {
        OpenPage(Say("更多游戏", "More games"),
                 Say("更多好玩的游戏即将上线。", "More games from us are on the way.\nCome back soon!"));
    } else if (method == "yszc") {
        OpenPage(Say("隐私政策", "Privacy policy"),
                 Say("本游戏只在本机保存游戏进度，不收集个人信息。",
                     "This game keeps its progress on this device only\nand collects no personal data."));
    } else if (method == "enterLumoGameCenter") {
        OpenPage(Say("游戏中心", "Game centre"),
                 Say("欢迎来到游戏中心！\n每天进入一次即可领取奖励。",
                     "Welcome to the game centre!\nEnter once a day for a reward."),
                 true);
    } else if (method == "slts") {
        // The number goes in front of the text, so 5 and "abc" read "5+  abc". This toast stays a
        // second longer than the plain ones.
        ShowToast(std::to_string(Int(args, 0)) + "+  " + Str(args, 1), settings_.toastSeconds + 1);
    } else if (method == "onEvent") {
        pe::Log::Info("host event: " + Str(args, 0));
    } else if (method == "androidToast") {
        ShowToast(Str(args, 0), settings_.toastSeconds);
    } else if (method == "exitGame") {
        // Without an exit handler the request is logged and the program keeps running.
        if (settings_.onExit)
            settings_.onExit();
        else
            pe::Log::Info("host: the game asked to exit");
    }
}

// Answers the activity's integer questions from the settings: the language type is 1 for domestic
// and 2 otherwise. The call is recorded with an empty class name, even when the method is unknown
// and this throws.
int32_t DesktopHost::CallActivityInt(const std::string& method) {
    calls_.push_back({HostCall::Kind::Activity, "", method, {}});
    if (method == "getGGtype") return settings_.adMode;
    if (method == "getLanguageType") return settings_.domestic ? 1 : 2;
    throw pe::HostCallError("the activity has no method int " + method + "()");
}

// --- time -------------------------------------------------------------------------------

void DesktopHost::Tick(float dt) {
    // The overlay may have been refused earlier, for example while a scene was being built, so
    // each tick tries again. Until it exists no time is counted, neither for a video nor for a
    // toast.
    EnsureOverlay();
    if (!w_) return;
    if (videoPlaying_) {
        videoLeft_ -= dt;
        if (videoLeft_ <= 0) {
            // The flag drops before the report goes out, and CloseVideo does nothing without it,
            // so a video that has completed cannot also be reported as closed.
            videoPlaying_ = false;
            videoLeft_ = 0;
            Show("RewardedVideo", false);
            reports().Push({kReportObject, "onVideoComplete", std::nullopt});
        } else {
            SetText(w_->videoCount.TryGet(), std::to_string(videoCountdown()));
            // The bar shows the part already watched: of 5 seconds with 2 left, it stands at 0.6.
            // The lower bound of 0.01 keeps a zero length from dividing by zero.
            if (auto* fill = w_->videoFill.TryGet())
                fill->SetFillAmount(1 - videoLeft_ / std::max(settings_.videoSeconds, 0.01f));
        }
    }
    if (toastLeft_ > 0) {
        toastLeft_ -= dt;
        // Full strength until the remaining time falls below toastFade_, then a straight fade.
        // With a fade of 0.5 seconds and 0.25 left, alpha is 0.5.
        const float alpha = toastLeft_ >= toastFade_ ? 1 : std::max(toastLeft_, 0.0f) / toastFade_;
        // The pill's full strength is 0.88, the value ShowToast sets, so it is scaled by the fade
        // while the label uses the fade alone.
        if (auto* b = w_->toastBack.TryGet()) b->color = b->color.WithAlpha(0.88f * alpha);
        if (auto* t = w_->toastLabel.TryGet()) t->color = t->color.WithAlpha(alpha);
        if (toastLeft_ <= 0) Show("Toast", false);
    }
}

// Counts the layers that take over the screen. The banner, the native card and the toast are left
// out, as the game stays visible around them. It looks at the widgets directly, so asking does not
// build the overlay.
bool DesktopHost::CoversGame() {
    if (!w_) return false;
    auto shown = [](const pe::Ref<pe::Object>& r) {
        const pe::Object* o = r.TryGet();
        return o && o->activeSelf();
    };
    return videoPlaying_ || shown(w_->interstitial) || shown(w_->video) || shown(w_->page);
}

// Closes one layer per press, with a running video first, then a page, then an interstitial. With
// none of them open, the press becomes an exit request to the game.
void DesktopHost::Back() {
    if (videoPlaying_) {
        CloseVideo();
    } else if (IsShown("Page")) {
        ClosePage();
    } else if (IsShown("Interstitial")) {
        CloseInterstitial();
    } else {
        pe::Log::Info("host: back key; the game is asked whether to leave");
        RequestExit();
    }
}

// --- player actions ------------------------------------------------------------------------

void DesktopHost::CloseVideo() {
    // The guard makes a second press harmless and limits onVideoClose to a video that is still
    // running; the reward report comes from Tick alone.
    if (!videoPlaying_) return;
    videoPlaying_ = false;
    Show("RewardedVideo", false);
    reports().Push({kReportObject, "onVideoClose", std::nullopt});
}

void DesktopHost::CloseInterstitial() {
    Show("Interstitial", false);
}
void DesktopHost::ClosePage() {
    Show("Page", false);
}
// Hides the page as ClosePage does, but also reports success, which the way back does not.
void DesktopHost::EnterGameCentre() {
    Show("Page", false);
    reports().Push({kReportObject, "enterLumoGameCenterSucccess", std::nullopt});
}

// The adverts and their picture server are made on the first request and kept, so a later change
// of the domestic setting does not alter them.
std::string DesktopHost::NextNativeAnswer() {
    if (!pictures_) {
        adverts_ = MakeNativeAdverts(settings_.domestic);
        pictures_ = std::make_unique<PictureServer>(adverts_.files);
    }
    // Takes the adverts in turn: with three of them the picks run 0, 1, 2, 0. The list must not be
    // empty, since the remainder is taken by its size.
    const NativeAdvert& ad = adverts_.adverts[nextAdvert_++ % adverts_.adverts.size()];
    // Without the server the advert still has its caption, and no pictures.
    if (!pictures_->running()) return "clickBnText," + ad.caption + ";logo,;img,;icon,";
    return NativeAdAnswer(ad, pictures_->base());
}

// Empty both before the first native request and when the server could not run.
std::string DesktopHost::pictureBase() const {
    return pictures_ && pictures_->running() ? pictures_->base() : "";
}
void DesktopHost::RequestExit() {
    // Only queues the question; nothing here ends the program. If the game agrees, it comes back
    // through exitGame.
    reports().Push({kReportObject, "nimbusExitGame", std::nullopt});
}

// --- overlay ---------------------------------------------------------------------------------

pe::Object* DesktopHost::overlay() {
    // Callers have to test the result, which is null when there is no engine or a scene is still
    // being built.
    EnsureOverlay();
    return root_.TryGet();
}

// Looks the panel up by name and builds the overlay first if it can. A misspelt name gives null,
// which Show and IsShown pass over silently.
pe::Object* DesktopHost::Panel(const std::string& name) {
    pe::Object* r = overlay();
    return r ? r->FindChild(name) : nullptr;
}

bool DesktopHost::IsShown(const std::string& panel) {
    pe::Object* p = Panel(panel);
    return p && p->activeSelf();
}

// Rounds up, so 4.2 seconds left reads 5 and the last part of a second reads 1. The small amount
// taken off first keeps 3.00005, left over from float subtraction, from reading 4.
int DesktopHost::videoCountdown() const {
    return videoPlaying_ ? static_cast<int>(std::ceil(videoLeft_ - 1e-4f)) : 0;
}

std::string DesktopHost::toastText() {
    if (!IsShown("Toast") || !w_) return "";
    auto* t = w_->toastLabel.TryGet();
    return t ? t->text : "";
}

// Does nothing while the root is alive, so it is cheap to call often. If the root has been
// destroyed, the next call builds a new overlay and a new set of widgets.
void DesktopHost::EnsureOverlay() {
    if (root_ || !pe::Engine::Exists()) return;
    pe::Engine& e = pe::Engine::Get();
    // Not while a scene is being built: the overlay belongs to no scene.
    if (&e.targetScene() != &e.activeScene()) return;
    Build();
}

void DesktopHost::Show(const std::string& panel, bool on) {
    if (pe::Object* p = Panel(panel)) p->SetActive(on);
}

void DesktopHost::SetText(pe::Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Serves the interstitial and the full-screen video with one panel, so a second request replaces
// the texts of the first. Moving it to the last sibling draws it above panels opened earlier.
void DesktopHost::OpenInterstitial(const std::string& title, const std::string& detail) {
    if (!w_) return;
    SetText(w_->interTitle.TryGet(), title);
    SetText(w_->interDetail.TryGet(), detail);
    Show("Interstitial", true);
    if (pe::Object* p = Panel("Interstitial")) p->SetAsLastSibling();
}

// A request during a running video starts the countdown again from the full length. The state is
// set and onVideoShow reported even with no overlay; Tick then holds the countdown until there is
// one.
void DesktopHost::OpenVideo() {
    videoPlaying_ = true;
    // A negative length becomes zero, and such a video completes on the next Tick that has an
    // overlay.
    videoLeft_ = std::max(settings_.videoSeconds, 0.0f);
    if (w_) {
        SetText(w_->videoCount.TryGet(), std::to_string(videoCountdown()));
        if (auto* fill = w_->videoFill.TryGet()) fill->SetFillAmount(0);
    }
    Show("RewardedVideo", true);
    if (pe::Object* p = Panel("RewardedVideo")) p->SetAsLastSibling();
    reports().Push({kReportObject, "onVideoShow", std::nullopt});
}

// One panel serves all host pages, so both the enter button and the place of the way back are set
// on every opening; otherwise a plain page after the game centre would keep its layout.
void DesktopHost::OpenPage(const std::string& title, const std::string& body, bool gameCentre) {
    if (!w_) return;
    SetText(w_->pageTitle.TryGet(), title);
    SetText(w_->pageBody.TryGet(), body);
    if (pe::Object* enter = w_->pageEnter.TryGet()) enter->SetActive(gameCentre);
    // Beside the enter button the way back moves to the left.
    if (pe::Object* back = w_->pageBack.TryGet())
        back->rectTransform()->SetAnchoredPosition({gameCentre ? -220.0f : 0.0f, 80});
    Show("Page", true);
    if (pe::Object* p = Panel("Page")) p->SetAsLastSibling();
}

// There is one toast and no queue: a new text replaces the old one and starts the time again. The
// alphas are restored because the previous toast may have left them partly faded.
void DesktopHost::ShowToast(const std::string& text, float seconds) {
    if (!w_) return;
    auto* label = w_->toastLabel.TryGet();
    auto* back = w_->toastBack.TryGet();
    if (!label || !back) return;
    label->text = text;
    label->color = label->color.WithAlpha(1);
    back->color = back->color.WithAlpha(0.88f);
    // Measured after the text is set, as the size belongs to the new text.
    const pe::Vec2 size = label->preferredSize();
    // Within the screen's width, whichever way it stands.
    const float across = std::min(1500.0f, root_->rectTransform()->size().x - 80);
    // Adds 96 to the text's width and 44 to its height as padding. On a canvas 1080 wide the limit
    // is 1000: text 700 wide gives a pill of 796, and text 1200 wide is held to 1000. The height
    // does not go below 96.
    w_->toast->rectTransform()->SetSizeDelta({std::min(size.x + 96, across), std::max(size.y + 44, 96.0f)});
    // The fade is added to the time asked for, so the text stands at full strength for all of it
    // before Tick starts to dim it.
    toastLeft_ = seconds + toastFade_;
    Show("Toast", true);
    w_->toast->SetAsLastSibling();  // toasts stay above everything else
}

// Creates every panel hidden, to be switched on by name later. The order here is the first drawing
// order, later siblings lying above earlier ones, until an opened panel moves itself to the front.
// Texts passed through Say are fixed at this point, except those rewritten on opening.
void DesktopHost::Build() {
    using pe::ui::AddButton;
    using pe::ui::AddImage;
    using pe::ui::AddText;
    using pe::ui::CreateElement;
    w_ = std::make_unique<Widgets>();
    Widgets& w = *w_;
    // The shared sprites are white or light grey, so the colour given to each image tints them,
    // and one sprite can serve widgets of different colours.
    w.white = pe::art::White();
    w.roundCard =
        Rounded(28, pe::Color::white(), pe::Color::white(), pe::Color(0.86f, 0.88f, 0.92f, 1), "host_card");
    w.roundPill = Rounded(40, pe::Color::white(), pe::Color::white(), pe::Color::white(), "host_pill");
    w.roundButton =
        Rounded(20, pe::Color::white(), pe::Color::white(), pe::Color(0.85f, 0.85f, 0.85f, 1), "host_button");

    pe::Object* root = pe::ui::CreateCanvas("HostOverlay", settings_.sortingOrder);
    // The overlay has to outlive scene changes: the game loads scenes while the host's panels and
    // buttons must stay usable.
    pe::DontDestroyOnLoad(root);
    root_ = root;

    // Anchor and pivot are both the parent's top right corner, so the button keeps its distance of
    // 36 units from that corner whatever the parent's size.
    auto closeButton = [&](pe::Object* parent, const std::string& label, std::function<void()> onClick) {
        pe::Object* b = CreateElement("Close", parent, {-36, -36}, {220, 84}, {1, 1}, {1, 1});
        Sliced(b, w.roundButton, kAccent);
        AddButton(b, std::move(onClick));
        pe::Object* t = Stretch("Label", b);
        AddText(t, label, 38, kInk, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        return b;
    };
    auto dim = [&](pe::Object* parent, float alpha) {
        pe::Object* d = Stretch("Dim", parent);
        AddImage(d, w.white, pe::Color(0, 0, 0, alpha));  // also keeps clicks off the game
        return d;
    };

    // Banner strip along the bottom edge; it does not take the pointer.
    {
        pe::Object* b = CreateElement("Banner", root, {0, 0}, {0, 150}, {0.5f, 0}, {0.5f, 0});
        // Anchored to both bottom corners, so the width in the size delta is added to the parent's
        // width: 0 means exactly as wide as the screen. The height stays 150.
        b->rectTransform()->SetAnchors({0, 0}, {1, 0});
        b->rectTransform()->SetSizeDelta({0, 150});
        // Every image of the strip gives up the pointer; one left out would block clicks on the
        // game beneath it.
        AddImage(b, w.white, kInk.WithAlpha(0.96f))->raycastTarget = false;
        pe::Object* edge = CreateElement("Edge", b, {0, 0}, {0, 4}, {0.5f, 1}, {0.5f, 1});
        edge->rectTransform()->SetAnchors({0, 1}, {1, 1});
        edge->rectTransform()->SetSizeDelta({0, 4});
        AddImage(edge, w.white, kAccent)->raycastTarget = false;
        pe::Object* tag = CreateElement("Tag", b, {40, 0}, {96, 56}, {0, 0.5f}, {0, 0.5f});
        Sliced(tag, w.roundButton, kAccent)->raycastTarget = false;
        AddText(Stretch("Label", tag), "AD", 32, kInk, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        pe::Object* text = CreateElement("Text", b, {0, 0}, {1400, 110});
        pe::ui::PlaceInPortrait(text, {50, 0}, pe::Vec2(860, 110), 0.8f);
        w.bannerText = AddText(
            text, Say("横幅广告 · 深海拼图，免费畅玩", "Banner advert  ·  Deep Sea Puzzles, free to play"),
            44, kSoft);
        b->SetActive(false);
        w.banner = b;
    }
    // Native advert card.
    {
        // Anchor and pivot are both the bottom left corner, so the position from showNative is
        // where the card's own lower left corner lands. The size here holds until the first such
        // call changes it.
        pe::Object* n = CreateElement("Native", root, {0, 0}, {520, 300}, {0, 0}, {0, 0});
        Sliced(n, w.roundCard, kCard);
        pe::Object* t = Stretch("Text", n);
        w.nativeText = AddText(t, Say("原生广告", "Native advert"), 40, kSoft);
        n->SetActive(false);
        w.native = n;
    }
    // Interstitial (and full-screen video): a card over a dimmed game.
    {
        pe::Object* p = Stretch("Interstitial", root);
        dim(p, 0.72f);
        pe::Object* card = CreateElement("Card", p, {0, 0}, {1150, 680});
        pe::ui::PlaceInPortrait(card, {0, 0}, pe::Vec2(1000, 680));
        Sliced(card, w.roundCard, pe::Color::white());
        // The title sits below the close button's row so the two never meet.
        pe::Object* title = CreateElement("Title", card, {0, -210}, {1000, 110}, {0.5f, 1}, {0.5f, 0.5f});
        w.interTitle = AddText(title, "", 72, kInk, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        pe::ui::PlaceInPortrait(title, {0, -210}, pe::Vec2(900, 110));
        pe::Object* detail = CreateElement("Detail", card, {0, -60}, {1000, 200});
        pe::ui::PlaceInPortrait(detail, {0, -60}, pe::Vec2(900, 200));
        w.interDetail = AddText(detail, "", 44, pe::Color(0.3f, 0.33f, 0.4f, 1));
        // The button fills the band from 36 to 120 units below the card's top edge. The title is
        // 110 high and centred 210 below it, so it begins at 155, which leaves 35 units between
        // them.
        closeButton(card, Say("关闭", "Close"), [this] { CloseInterstitial(); });
        p->SetActive(false);
        w.interstitial = p;
    }
    // Rewarded video: a full-screen card with a countdown and a progress bar.
    {
        pe::Object* p = Stretch("RewardedVideo", root);
        // An opaque backdrop takes the place of the dim layer, so the game is hidden entirely
        // while a video runs.
        AddImage(p, w.white, kInk);
        pe::Object* title = CreateElement("Title", p, {0, -150}, {1600, 120}, {0.5f, 1}, {0.5f, 0.5f});
        w.videoTitle = AddText(title, Say("激励视频", "Rewarded video"), 76, kSoft,
                               pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        pe::Object* ring = CreateElement("Ring", p, {0, 40}, {340, 340});
        AddImage(ring, pe::art::Ring(340, 14, kAccent, "host_ring"))->raycastTarget = false;
        // Same centre and size as the ring, so the number stays in its middle.
        pe::Object* count = CreateElement("Countdown", p, {0, 40}, {340, 340});
        w.videoCount =
            AddText(count, "", 170, pe::Color::white(), pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        pe::Object* hint = CreateElement("Hint", p, {0, -190}, {1600, 90});
        w.videoHint =
            AddText(hint, Say("看完视频即可获得奖励", "Watch to the end for your reward"), 44, kSoft);
        pe::Object* bar = CreateElement("Bar", p, {0, 120}, {1200, 26}, {0.5f, 0}, {0.5f, 0.5f});
        pe::ui::PlaceInPortrait(bar, {0, 260}, pe::Vec2(900, 26));
        Sliced(bar, w.roundButton, kCard);
        pe::Object* fill = Stretch("Fill", bar);
        pe::Image* f = AddImage(fill, w.white, kAccent);
        // The image keeps the bar's full width, and the fill amount decides how much of it is
        // drawn, starting from the left. Tick therefore changes one number and no sizes.
        f->type = pe::Image::Type::Filled;
        f->fillMethod = pe::Image::FillMethod::Horizontal;
        f->fillOrigin = pe::Image::Left;
        f->SetFillAmount(0);
        w.videoFill = f;
        closeButton(p, Say("关闭", "Close"), [this] { CloseVideo(); });
        p->SetActive(false);
        w.video = p;
    }
    // Host pages: "more", "yszc" and the game centre.
    {
        pe::Object* p = Stretch("Page", root);
        dim(p, 0.8f);
        pe::Object* card = CreateElement("Card", p, {0, 0}, {1400, 820});
        pe::ui::PlaceInPortrait(card, {0, 0}, pe::Vec2(1000, 900));
        Sliced(card, w.roundCard, kCard);
        pe::Object* title = CreateElement("Title", card, {0, -110}, {1200, 110}, {0.5f, 1}, {0.5f, 0.5f});
        pe::ui::PlaceInPortrait(title, {0, -110}, pe::Vec2(900, 110));
        w.pageTitle = AddText(title, "", 70, kAccent, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        pe::Object* body = CreateElement("Body", card, {0, -30}, {1200, 420});
        pe::ui::PlaceInPortrait(body, {0, -10}, pe::Vec2(900, 460), 0.9f);
        w.pageBody = AddText(body, "", 46, kSoft);
        // Centred at the bottom for plain pages. For the game centre OpenPage moves it to -220,
        // where its 360 units end at -40; the enter button, 400 wide and centred at 220, begins at
        // 20, so the two stay 60 apart.
        pe::Object* back = CreateElement("Back", card, {0, 80}, {360, 100}, {0.5f, 0}, {0.5f, 0});
        Sliced(back, w.roundButton, kAccent);
        AddButton(back, [this] { ClosePage(); });
        AddText(Stretch("Label", back), Say("返回游戏", "Back to the game"), 40, kInk,
                pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        w.pageBack = back;
        // The game centre's own button: entering it is the success the game waits for.
        pe::Object* enter = CreateElement("Enter", card, {220, 80}, {400, 100}, {0.5f, 0}, {0.5f, 0});
        Sliced(enter, w.roundButton, pe::Color(0.45f, 0.85f, 0.5f, 1));
        AddButton(enter, [this] { EnterGameCentre(); });
        AddText(Stretch("Label", enter), Say("进入游戏中心", "Enter the game centre"), 40, kInk,
                pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
        // Off by default; OpenPage turns it on for the game centre, so other pages cannot send its
        // success report.
        enter->SetActive(false);
        w.pageEnter = enter;
        p->SetActive(false);
        w.page = p;
    }
    // Toast: a pill above the banner; it does not take the pointer.
    {
        // Starts 175 units up, 25 above the top of the 150 high banner, so both can be read
        // together. The width and height are placeholders that ShowToast replaces to fit its text.
        pe::Object* t = CreateElement("Toast", root, {0, 175}, {600, 96}, {0.5f, 0}, {0.5f, 0});
        pe::Image* back = Sliced(t, w.roundPill, pe::Color(0.05f, 0.06f, 0.09f, 0.88f));
        back->raycastTarget = false;
        w.toastBack = back;
        w.toastLabel = AddText(Stretch("Label", t), "", 40, pe::Color::white());
        t->SetActive(false);
        w.toast = t;
    }
}

}  // namespace host
