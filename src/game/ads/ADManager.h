// ADManager: the one component through which the game asks the host
// application for adverts, toasts, event reports, the store's game centre and
// its information pages, and through which the host reports back. It also owns
// the advert timing rules: the banner refresh, the interstitial cooldown and the
// periodic interstitial of overseas builds. All timers count real time.
//
// Lives on the scene object "ADManager", which survives scene loads; the rest
// of the game reaches it through `ADManager::_instance`.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/host/bridge.h"
#include "game/ads/ADCallback.h"

namespace pe {

/// An action without arguments or result; empty means none.
using AdAction = std::function<void()>;
/// Receiver of the native image advert's data (absent when there is none).
using AdDataAction = std::function<void(const std::optional<std::string>&)>;
/// An action with an identity, for one-shot timers: copies of one handle are
/// the same action, so it can have at most one pending timer.
using TimerAction = std::shared_ptr<const std::function<void()>>;
/// Wraps a function into a timer action of its own.
inline TimerAction MakeTimerAction(std::function<void()> fn) {
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

class ADManager : public pe::Behaviour<ADManager> {
    PE_COMPONENT(ADManager)
  public:
    /// The default Java class of the host.
    static constexpr const char* kDefaultClass = kHostJavaClass;

    // --- fields ------------------------------------------------------------
    /// Pending one-shot timers: remaining real seconds per action, in the order entered.
    std::vector<std::pair<TimerAction, float>> times;
    /// Java class whose static methods are called (editor).
    std::string calssl = kDefaultClass;
    /// The host offers its "more" page (editor).
    bool hasMore = false;
    /// Leaves the start logo alone; hides the "more" button (editor).
    bool isApplication = false;
    /// Enables the periodic interstitial of overseas builds (editor).
    bool hasInsert_Seconds = true;
    /// Advert mode: 0 no adverts, 1..3 adverts on; 0 until the host has answered.
    int ggtype = 0;
    /// Activations after which the interstitial-on-activation component starts asking (editor).
    int startAdtime = 0;
    /// Market of the build (editor).
    gnhw Locale_area = gnhw::EN;
    /// Domestic build (`Locale_area` is not `EN`); set when created.
    bool isGuoNei = false;
    /// The one live instance (reads as missing once destroyed).
    static pe::Ref<ADManager> _instance;
    /// Reward action of the pending rewarded video.
    AdAction action;
    /// Failure action of the pending rewarded video.
    AdAction falsecb;
    /// Remaining interstitial cooldown, real seconds.
    float insertTimeCount = 0;
    /// Length of the interstitial cooldown in seconds; set from the advert mode on the first frame.
    int insertTimeLimit = 0;
    /// The start logo image.
    pe::Ref<pe::Object> logoimg;
    /// Banner request interval, seconds.
    float bannertimejg = 15;
    /// Seconds since the last timed banner request.
    float bjgcount = 0;
    /// Interval of the periodic interstitial of overseas builds, seconds.
    float inserttime = 60;
    /// Seconds since the last periodic interstitial.
    float insertcount = 0;
    /// Placeholders of the advert test panel; only `banerobj` is acted on.
    pe::Ref<pe::Object> insertobj, banerobj, videoobj, entergameCenter, native, nativeImg, fullScreenVideo;
    /// Runs when the host reports a successful game-centre entry.
    AdAction evgcsuccb;
    /// Receiver of the self-promotion native advert's data.
    AdDataAction snircb;
    /// Receiver of the pending rewarded video's events in the interface form (not kept alive).
    std::weak_ptr<ADCallback> adcallback;
    /// Index handed back to `adcallback`.
    int ADIndex = 0;
    /// Runs when the host reports that the game is to exit.
    AdAction exitcb;

    // --- hooks ---------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    bool ReceiveReport(std::string_view method, const std::optional<std::string>& argument) override;

    // --- operations ------------------------------------------------------------
    /// Asks the host's activity for the advert mode; overseas builds then use 3.
    int getGGType();
    /// Shows the host's banner (not in advert mode 0).
    void showBanner();
    /// Hides the host's banner.
    void hideBanner();
    /// Asks for an interstitial one second later (a delayed `showInsertB`).
    void showInsert();
    /// Asks for an interstitial now, through the cooldown gate.
    void showInsertB();
    /// Asks for the interstitial of a placement id now, through the cooldown gate.
    void showInsertId(const std::string& id);
    /// Asks for an interstitial with a close button of `size`, through the cooldown gate.
    void showInsertCloseSize(int size);
    /// Asks for a full-screen video (not in advert mode 0).
    void showFullScreenVideo();
    /// Rewarded video: `action1` runs on completion, `falsecb` (may be empty) on
    /// failure or early close. A request ends with its first completion,
    /// failure or close report: it pays at most one reward, and nothing runs
    /// once the scene that asked for it has gone.
    void showVideo(AdAction action1, AdAction falsecb);
    /// Rewarded video whose four events go to `adc` with `index`.
    void showVideo(std::shared_ptr<ADCallback> adc, int index);
    /// Shows a native advert at (x, y) of `size` (not in advert mode 0).
    void showNative(int x, int y, int size);
    /// Hides the native advert.
    void hideNative();
    /// Asks for the native image advert's data; they arrive later in `rcb`.
    void showNativeImage(AdDataAction rcb);
    /// As showNativeImage, for a placement id.
    void showNativeImageId(AdDataAction rcb, const std::string& id);
    /// Tells the host the native image advert was clicked.
    void nativeImageBtnClicked();
    /// Opens the host's "more games" page.
    void more();
    /// Opens the host's privacy policy page ("yszc").
    void yizc();
    /// Shows the host's age notice with its text.
    void showslts(int age, const std::string& content);
    /// Sends an analytics event to the host.
    void onEvent(const std::string& str);
    /// Shows a toast through the host.
    void androidToast(const std::string& str);
    /// Asks for an interstitial (as `showInsert`) and tells the host to exit.
    void exitGame();
    /// Sets what runs when the host reports the exit ("nimbusExitGame").
    void reigstExitCb(AdAction ecb);
    /// Enters the store's game centre; `succcb` runs when the host reports success.
    void enterLumoGameCenter(AdAction succcb);
    /// Runs `acb` once after `time` real seconds. Throws std::invalid_argument
    /// when `acb` already has a pending timer (that timer is left as it was).
    void setTimeOut(TimerAction acb, float time);
    /// Same, for a fresh action.
    void setTimeOut(std::function<void()> acb, float time) {
        setTimeOut(MakeTimerAction(std::move(acb)), time);
    }
    /// Hides the start logo.
    void logo();

    // --- host reports ------------------------------------------------------------
    /// Host report: the rewarded video was watched to the end; its reward runs.
    void onVideoComplete();
    /// Host report: the rewarded video failed; its failure action runs.
    void onVideoFailed();
    /// Host report: the rewarded video was closed early; its failure action runs.
    void onVideoClose();
    /// Host report: the rewarded video started; a toast says to watch it to the end.
    void onVideoShow();
    /// Host report: the native image advert's data (or none) for showNativeImage's action.
    void onRetrurnBtnStr(const std::optional<std::string>& str);
    /// Host report: the game centre opened; enterLumoGameCenter's action runs.
    void enterLumoGameCenterSucccess();
    /// Host report: the player confirmed leaving; the exit action runs.
    void nimbusExitGame();

  private:
    /// Calls a static method of `calssl`; a failing call is logged and ends there.
    bool CallHost(const std::string& method, const std::vector<pe::HostArg>& args = {});
    /// The cooldown gate shared by the interstitial requests; true when the request may go.
    bool PassInsertGate();
    /// The toast text of the build's flavour.
    void Toast(const char* domestic, const char* overseas);
    void FindTestPanel();
    /// True when a rewarded video request waits for its outcome; otherwise
    /// logs that the report is ignored.
    bool VideoPending(const char* report);
    /// True when the scene that asked for the pending video is still the
    /// active one; otherwise logs that the report is ignored.
    bool VideoSceneLives(const char* report) const;
    /// Forgets the pending request and its receivers.
    void EndVideoRequest();
    void BeginVideoRequest();
    /// A failure or early close: the request ends; the interface receiver's
    /// `event` and the failure action run, and the toast shows.
    void EndVideoWithoutReward(const char* report, void (ADCallback::*event)(int), const char* domestic,
                               const char* overseas);

    bool videoPending_ = false;
    uint64_t videoScene_ = 0;  ///< Engine::sceneLoads() when the video was asked for.
};

/// The advert manager's market of the flavour name ("domestic" or "overseas").
gnhw MarketOfFlavour(std::string_view flavour);

}  // namespace pe
