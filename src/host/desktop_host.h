// The desktop host: what a player on a desktop sees in place of the phone's
// advert layer, drawn over the game on a persistent canvas that sorts above
// every other: a banner strip at the bottom, interstitials and full-screen
// videos with a close button, a rewarded video as a full-screen card with a
// countdown (watched to the end it reports onVideoShow then onVideoComplete,
// closed early onVideoClose; with videosFail set it reports onVideoFailed),
// toasts that fade after two seconds, a native advert card, and the game-centre,
// "more" and "yszc" pages. The game centre is entered (reporting success) by
// its page's button. The native image advert is answered with adverts whose
// pictures this host serves itself over a loopback-only HTTP server, started
// on the first request. Timing counts real time (Tick).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/host/bridge.h"
#include "engine/ui/ui_system.h"
#include "host/host_call.h"
#include "host/native_ad_art.h"
#include "host/picture_server.h"

namespace pe {
class Object;
class Text;
class Image;
}  // namespace pe

namespace host {

struct DesktopHostSettings {
    int32_t adMode = 1;       ///< Answer to "getGGtype" (0: no adverts).
    bool domestic = false;    ///< Chinese pages and getLanguageType 1; else English and 2.
    float videoSeconds = 5;   ///< Length of a rewarded video.
    bool videosFail = false;  ///< Every rewarded video fails to load.
    float toastSeconds = 2;   ///< How long a toast stays before it fades.
    int sortingOrder =
        pe::UISystem::kHostOverlayOrder;  ///< The overlay canvas's order (drawn above every other canvas).
    /// The native image advert's data sent for "showNativeImage_self(Id)"; when
    /// unset, the host's own adverts, one after the other, with served pictures.
    std::optional<std::string> nativeImageData;
    /// Runs when the game asks the host to exit (nothing when empty).
    std::function<void()> onExit;
};

class DesktopHost : public pe::HostBridge {
  public:
    /// A desktop host with these answers and timings.
    explicit DesktopHost(DesktopHostSettings settings = {});
    ~DesktopHost() override;

    /// Records the call and acts as the Android application would (adverts, pages, toasts).
    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<pe::HostArg>& args) override;
    /// Answers the activity's queries (advert mode and language from the settings).
    int32_t CallActivityInt(const std::string& method) override;
    /// Advances the overlay: countdowns, toasts, the interstitial's close button.
    void Tick(float realDeltaSeconds) override;
    /// An interstitial, a rewarded video or a host page covers the game.
    bool CoversGame() override;
    /// Closes the video (early), the interstitial or the page shown; with
    /// nothing shown, the player asks to leave (RequestExit).
    void Back() override;

    DesktopHostSettings& settings() { return settings_; }
    /// Every call so far (for the log and tests).
    const std::vector<HostCall>& calls() const { return calls_; }

    // What the player does (the overlay's buttons call these).
    /// Closes the rewarded video before its end (onVideoClose) or the open page / interstitial.
    void CloseVideo();
    /// Closes the interstitial.
    void CloseInterstitial();
    /// Closes the open host page (game centre, more, policy).
    void ClosePage();
    /// The player enters the game centre on its page: reports enterLumoGameCenterSucccess.
    void EnterGameCentre();
    /// The player leaves the game through the host (back key): reports nimbusExitGame.
    void RequestExit();

    // What is on screen.
    /// The overlay's canvas object (created on first need; nullptr before an engine runs).
    pe::Object* overlay();
    /// A panel of the overlay by name: "Banner", "Interstitial", "RewardedVideo", "Native", "Page", "Toast".
    pe::Object* Panel(const std::string& name);
    /// True while the panel of that name is on screen.
    bool IsShown(const std::string& panel);
    /// Whole seconds left on the rewarded video's countdown as shown (0 when none).
    int videoCountdown() const;
    /// The toast text shown now ("" when none).
    std::string toastText();
    /// The address the pictures are served from ("" before the first native request).
    std::string pictureBase() const;

  private:
    struct Widgets;
    void EnsureOverlay();
    void Build();
    void Show(const std::string& panel, bool on);
    void OpenInterstitial(const std::string& title, const std::string& detail);
    void OpenVideo();
    void OpenPage(const std::string& title, const std::string& body, bool gameCentre = false);
    /// The next of the host's own adverts as an answer (starts the picture server).
    std::string NextNativeAnswer();
    void ShowToast(const std::string& text, float seconds);
    void SetText(pe::Text* t, const std::string& s);
    std::string Say(const char* chinese, const char* english) const {
        return settings_.domestic ? chinese : english;
    }

    DesktopHostSettings settings_;
    std::vector<HostCall> calls_;
    pe::Ref<pe::Object> root_;
    std::unique_ptr<Widgets> w_;
    bool videoPlaying_ = false;
    float videoLeft_ = 0;
    float toastLeft_ = 0, toastFade_ = 0.3f;
    std::unique_ptr<PictureServer> pictures_;
    NativeAdverts adverts_;
    size_t nextAdvert_ = 0;
};

}  // namespace host
