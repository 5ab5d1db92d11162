/*
 * Sends the game's advert, toast and event requests to static methods of the host and routes its
 * reports back to the stored actions. Awake fetches the advert mode, Start derives the
 * interstitial cooldown from it, and Update runs the banner, interstitial and one-shot timers. A
 * rewarded video occupies a single slot: showVideo fills it, and an accepted completion, failure
 * or close report empties it before running callbacks. Callbacks may therefore start a new request
 * at once.
 */
#include "game/ads/ADManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace pe {

using pe::Log;

pe::Ref<ADManager> ADManager::_instance;

namespace {

pe::HostBridge& Host() {
    return pe::Engine::Get().host();
}

// A float in its shortest decimal form that reads back as the same value.
std::string ShortestDecimal(float value) {
    // 0.1f gives "0.1" here, where std::to_string would give "0.100000".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

}  // namespace

gnhw MarketOfFlavour(std::string_view flavour) {
    // Any name other than exactly "domestic", an empty one included, counts as overseas; APP does
    // not come from here.
    return flavour == "domestic" ? gnhw::CN : gnhw::EN;
}

// --- hooks ----------------------------------------------------------------------

void ADManager::Awake() {
    Log::Info("===awake==");
    if (!_instance) {
        _instance = pe::Ref<ADManager>(this);
    } else {
        // A copy brought by a later scene goes away, but still asks the host below.
        pe::Destroy(gameObject());
    }
    pe::DontDestroyOnLoad(gameObject());
    // Must be set before getGGType, which puts the mode to 3 while isGuoNei is false.
    isGuoNei = Locale_area != gnhw::EN;
    ggtype = getGGType();
}

void ADManager::Start() {
    // A surplus copy destroyed in Awake stops here, so it neither handles the logo nor asks for a
    // banner.
    if (IsBeingDestroyed()) return;
    Log::Info("===Start==");
    // Cooldown seconds by advert mode. Overseas builds run in mode 3 once the host has answered,
    // so theirs is 1 second. Mode 0 keeps the old value, which does not matter because the gate
    // refuses that mode first.
    if (ggtype == 1)
        insertTimeLimit = 60;
    else if (ggtype == 2)
        insertTimeLimit = 30;
    else if (ggtype == 3)
        insertTimeLimit = 1;
    // Fills banerobj and logoimg, which the blocks below depend on and skip when they are missing.
    FindTestPanel();
    if (banerobj) {
        // The banner placeholder sits on the bottom edge: its centre half its height up.
        pe::Object* b = banerobj.Get();
        // Without a rect transform the height counts as 0 and the object lands at y = 0; a height
        // of 120 gives y = 60.
        const float height = b->rectTransform() ? b->rectTransform()->size().y : 0.0f;
        pe::Vec3 p = b->position();
        p.y = height / 2;
        b->SetPosition(p);
    }
    if (!isApplication && logoimg) {
        if (isGuoNei) {
            logoimg->SetActive(true);
            Invoke("logo", 2.5f, [this] { logo(); });
        } else {
            logoimg->SetActive(false);
        }
    }
    showBanner();
}

// Looks the panel's objects up by name. The logo is taken before "ADTest" is needed, so a panel
// without the test objects still has its logo. An early return leaves the remaining references as
// they were.
void ADManager::FindTestPanel() {
    pe::Object* canvas = gameObject()->FindChild("Canvas_AD");
    if (!canvas) {
        Log::Warning("ADManager: no test panel \"Canvas_AD\" under \"" + gameObject()->name() + "\"");
        return;
    }
    logoimg = canvas->FindChild("Image");
    pe::Object* test = canvas->FindChild("ADTest");
    if (!test) {
        Log::Warning("ADManager: no \"ADTest\" under \"Canvas_AD\"");
        return;
    }
    native = test->FindChild("native");
    nativeImg = test->FindChild("nativeImg");
    insertobj = test->FindChild("InsertTest");
    banerobj = test->FindChild("bannerTest");
    videoobj = test->FindChild("videoTest");
    fullScreenVideo = test->FindChild("InsertVideo");
    entergameCenter = test->FindChild("gameCenterDialog");
}

void ADManager::Update() {
    if (IsBeingDestroyed()) return;
    const float dt = pe::Time::unscaledDeltaTime();
    // May end slightly below zero, which the gate treats as expired.
    if (insertTimeCount > 0) insertTimeCount -= dt;

    bjgcount += dt;
    if (bjgcount >= bannertimejg) {
        // Restarting from 0 drops the excess: a count of 15.01 does not carry 0.01 over, so the
        // interval is bannertimejg plus up to one frame.
        bjgcount = 0;
        showBanner();
    }

    if (!isGuoNei && hasInsert_Seconds) {
        insertcount += dt;
        if (insertcount >= inserttime) {
            insertcount = 0;
            // This is only a request: showInsert adds its one-second delay, and the cooldown gate
            // may still refuse it.
            showInsert();
        }
    }

    // Over a snapshot: a timer entered by one of these actions counts from the next tick.
    std::vector<TimerAction> snapshot;
    snapshot.reserve(times.size());
    for (auto& [a, t] : times) snapshot.push_back(a);
    for (const TimerAction& a : snapshot) {
        // Looked up again for each action, because an earlier one in this loop may have changed
        // `times`.
        auto it = std::find_if(times.begin(), times.end(), [&](auto& e) { return e.first == a; });
        if (it == times.end()) continue;
        it->second -= dt;
        if (it->second > 0) continue;
        // A failing action is logged and still removed, so it cannot fire every frame.
        pe::Engine::Get().Guard(this, "setTimeOut", [&] { (*a)(); });
        // Removed by identity rather than through `it`, which is invalid if the action added a
        // timer and the vector grew.
        std::erase_if(times, [&](auto& e) { return e.first == a; });
    }
}

// True means the name is known here, even when the report is then ignored; false means it is not.
bool ADManager::ReceiveReport(std::string_view method, const std::optional<std::string>& argument) {
    // Java hosts pass an empty string for "no data".
    const bool hasText = argument.has_value() && !argument->empty();
    using Handler = void (ADManager::*)();
    // Reports are matched against these strings exactly, odd spellings included, so renaming a
    // method must leave its string alone.
    static const std::pair<std::string_view, Handler> kPlain[] = {
        {"onVideoComplete", &ADManager::onVideoComplete},
        {"onVideoFailed", &ADManager::onVideoFailed},
        {"onVideoClose", &ADManager::onVideoClose},
        {"onVideoShow", &ADManager::onVideoShow},
        {"enterLumoGameCenterSucccess", &ADManager::enterLumoGameCenterSucccess},
        {"nimbusExitGame", &ADManager::nimbusExitGame},
    };
    // Handled apart from the table because it carries data. The argument passes through unchanged:
    // an empty string reaches the receiver as an empty string, not as absent.
    if (method == "onRetrurnBtnStr") {
        onRetrurnBtnStr(argument);
        return true;
    }
    for (auto& [name, handler] : kPlain) {
        if (method != name) continue;
        if (hasText) {
            Log::Warning("host report " + std::string(method) + " takes no text, got \"" + *argument +
                         "\"; ignored");
            return true;
        }
        (this->*handler)();
        return true;
    }
    return false;
}

// --- host calls -------------------------------------------------------------------

bool ADManager::CallHost(const std::string& method, const std::vector<pe::HostArg>& args) {
    try {
        Host().CallStatic(calssl, method, args);
        return true;
    } catch (const std::exception& e) {
        Log::Error("host call " + calssl + "." + method + " failed: " + e.what());
        return false;
    }
}

int ADManager::getGGType() {
    try {
        ggtype = Host().CallActivityInt("getGGtype");
    } catch (const std::exception& e) {
        // Without an answer the game runs without adverts, overseas builds too.
        Log::Error(std::string("host query getGGtype failed: ") + e.what());
        ggtype = 0;
        return ggtype;
    }
    // Overrides any answer overseas: a 0 from the host still becomes 3 there, while domestic
    // builds keep the number they were given.
    if (!isGuoNei) ggtype = 3;
    Log::Info("==ggtype==" + std::to_string(ggtype));
    return ggtype;
}

void ADManager::showBanner() {
    if (ggtype == 0) {
        Log::Info("==ggtype=0=");
        return;
    }
    Log::Info("==showBanner==");
    CallHost("showBanner");
}

void ADManager::hideBanner() {
    Log::Info("====unit=====hideBanner");
    CallHost("hideBanner");
}

void ADManager::showInsert() {
    // Each call makes its own delayed request; the gate sorts them out.
    Invoke("showInsertB", 1.0f, [this] { showInsertB(); });
}

// Passing restarts the cooldown, so call it once per request and send right after. The cooldown
// counts from the request, whatever the host then shows. In mode 2, a request 0.2 seconds after an
// accepted one is refused with about 29.8 seconds left.
bool ADManager::PassInsertGate() {
    if (ggtype == 0) {
        Log::Info("==ggtype == 0==");
        return false;
    }
    if (insertTimeCount > 0) {
        Log::Info("==插屏间隔未到==" + ShortestDecimal(insertTimeCount));
        return false;
    }
    insertTimeCount = static_cast<float>(insertTimeLimit);
    return true;
}

void ADManager::showInsertB() {
    if (!PassInsertGate()) return;
    Log::Info("==showInsert==");
    CallHost("showInsert");
}

void ADManager::showInsertId(const std::string& id) {
    if (!PassInsertGate()) return;
    Log::Info("==showInsertId==" + id);
    CallHost("showInsertId", {id});
}

void ADManager::showInsertCloseSize(int size) {
    if (!PassInsertGate()) return;
    Log::Info("==showInsert==");
    // The method name goes to the host as a string, so changing its spelling changes which method
    // is called.
    CallHost("showInsertSzie", {static_cast<int32_t>(size)});
}

// Stands outside the interstitial cooldown: it neither checks nor restarts it.
void ADManager::showFullScreenVideo() {
    if (ggtype == 0) {
        Log::Info("==ggtype == 0==");
        return;
    }
    Log::Info("====unit=====showFullScreenVideo");
    CallHost("FullScreenVideo");
}

void ADManager::BeginVideoRequest() {
    videoPending_ = true;
    videoScene_ = pe::Engine::Get().sceneLoads();
}

// Callers must take out the receivers they still need first, as these are cleared here. ADIndex
// stays.
void ADManager::EndVideoRequest() {
    videoPending_ = false;
    action = nullptr;
    falsecb = nullptr;
    adcallback.reset();
}

// Catches late or repeated reports: a close that follows an accepted completion finds no request,
// so no failure action runs and no toast shows.
bool ADManager::VideoPending(const char* report) {
    if (videoPending_) return true;
    Log::Warning(std::string("ADManager: ") + report + " with no rewarded video asked for; ignored");
    return false;
}

// Any change of sceneLoads() since BeginVideoRequest counts as the scene having gone; the report
// handlers then skip both callbacks and toast.
bool ADManager::VideoSceneLives(const char* report) const {
    if (videoScene_ == pe::Engine::Get().sceneLoads()) return true;
    Log::Warning(std::string("ADManager: ") + report +
                 " for a rewarded video asked for in a scene that has gone; ignored");
    return false;
}

void ADManager::showVideo(AdAction action1, AdAction failure) {
    // Stored before the mode check, because in mode 0 onVideoComplete runs inside this call and
    // takes the reward from the field. A request made while another is pending replaces its
    // actions.
    action = std::move(action1);
    falsecb = std::move(failure);
    BeginVideoRequest();
    if (ggtype == 0) {
        onVideoComplete();
        return;
    }
    Log::Info("==showVideo==");
    CallHost("showVideo");
}

void ADManager::showVideo(std::shared_ptr<ADCallback> adc, int index) {
    // Cleared because onVideoComplete prefers an action to the receiver.
    action = nullptr;
    Log::Info("==showVideo==");
    // Held weakly: the caller must keep the receiver alive until the outcome, or its events are
    // skipped and only the toast shows.
    adcallback = adc;
    ADIndex = index;
    BeginVideoRequest();
    if (ggtype == 0) {
        Log::Info("==ggtype=0=");
        onVideoComplete();
        return;
    }
    CallHost("showVideo");
}

void ADManager::showNative(int x, int y, int size) {
    if (ggtype == 0) {
        Log::Info("==ggtype == 0==");
        return;
    }
    Log::Info("====unit=====showNative");
    CallHost("showNative", {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(size)});
}

void ADManager::hideNative() {
    Log::Info("====unit=====hideNative");
    CallHost("hideNative");
}

void ADManager::showNativeImage(AdDataAction rcb) {
    snircb = std::move(rcb);
    if (ggtype == 0) {
        // Without adverts the receiver is answered at once, inside this call, with no data.
        if (snircb) snircb(std::nullopt);
        Log::Info("==ggtype == 0==");
        return;
    }
    Log::Info("====unit=====showNativeImage");
    CallHost("showNativeImage_self");
}

void ADManager::showNativeImageId(AdDataAction rcb, const std::string& id) {
    // Shares one slot with showNativeImage, so the later request of either form gets the reports.
    snircb = std::move(rcb);
    if (ggtype == 0) {
        if (snircb) snircb(std::nullopt);
        Log::Info("==ggtype == 0==");
        return;
    }
    Log::Info("====unit=====showNativeImage");
    CallHost("showNativeImage_selfId", {id});
}

void ADManager::nativeImageBtnClicked() {
    Log::Info("====unit=====nativeImageBtnClicked");
    CallHost("nativeImageBtnClicked_self");
}

void ADManager::more() {
    Log::Info("==more==");
    CallHost("more");
}

void ADManager::yizc() {
    Log::Info("==yszc==");
    CallHost("yszc");
}

void ADManager::showslts(int age, const std::string& content) {
    CallHost("slts", {static_cast<int32_t>(age), content});
}

void ADManager::onEvent(const std::string& str) {
    Log::Info("====unit=====onEvent:" + str);
    CallHost("onEvent", {str});
}

void ADManager::androidToast(const std::string& str) {
    CallHost("androidToast", {str});
}

void ADManager::exitGame() {
    showInsert();
    CallHost("exitGame");
}

void ADManager::reigstExitCb(AdAction ecb) {
    exitcb = std::move(ecb);
}

void ADManager::enterLumoGameCenter(AdAction succcb) {
    // Stored before the host call, so a report arriving during that call already finds it.
    evgcsuccb = std::move(succcb);
    CallHost("enterLumoGameCenter");
}

// Handles compare by pointer, so two handles made from the same function are two timers. An action
// cannot re-enter its own handle while it runs, since Update removes it only afterwards. A time of
// zero or less fires at the next Update that counts it.
void ADManager::setTimeOut(TimerAction acb, float time) {
    if (!acb) throw std::invalid_argument("setTimeOut: no action given");
    if (std::any_of(times.begin(), times.end(), [&](auto& e) { return e.first == acb; }))
        throw std::invalid_argument("setTimeOut: this action already has a pending timer");
    times.emplace_back(std::move(acb), time);
}

void ADManager::logo() {
    if (logoimg) logoimg->SetActive(false);
}

// --- host reports -------------------------------------------------------------------

void ADManager::Toast(const char* domestic, const char* overseas) {
    androidToast(isGuoNei ? domestic : overseas);
}

void ADManager::onVideoComplete() {
    if (!pe::Find("ADManager")) {
        Log::Info("ADManager");
        return;
    }
    Log::Info("==onVideoComplete==");
    if (!VideoPending("onVideoComplete")) return;
    // Tested here but acted on only after EndVideoRequest, so a video from a scene that has gone
    // still frees the slot without paying.
    const bool sceneLives = VideoSceneLives("onVideoComplete");
    // The request is over before the reward runs: a reward that asks for
    // another video starts a request of its own.
    AdAction reward = std::move(action);
    // The locked pointer keeps the receiver alive through its own callback.
    std::shared_ptr<ADCallback> cb = adcallback.lock();
    const int index = ADIndex;
    EndVideoRequest();
    if (!sceneLives) return;
    // Only one of the two is told here, whereas EndVideoWithoutReward calls both the receiver and
    // the failure action if set.
    if (reward) {
        reward();
    } else if (cb) {
        cb->onVideoComplete(index);
    }
    Toast("成功获得奖励", "Reward for success");
}

// `event` picks the ADCallback method to call. As in onVideoComplete, the receivers are taken out
// and the request closed before anything runs, so a failure action may ask for another video.
void ADManager::EndVideoWithoutReward(const char* report, void (ADCallback::*event)(int),
                                      const char* domestic, const char* overseas) {
    if (!VideoPending(report)) return;
    const bool sceneLives = VideoSceneLives(report);
    AdAction failure = std::move(falsecb);
    std::shared_ptr<ADCallback> cb = adcallback.lock();
    const int index = ADIndex;
    EndVideoRequest();
    if (!sceneLives) return;
    if (cb) ((*cb).*event)(index);
    if (failure) failure();
    Toast(domestic, overseas);
}

void ADManager::onVideoFailed() {
    Log::Info("==onVideoFailed==");
    EndVideoWithoutReward("onVideoFailed", &ADCallback::onVideoFailed, "暂时无广告",
                          "No advertising for the time being");
}

void ADManager::onVideoClose() {
    Log::Info("==onVideoClose==");
    EndVideoWithoutReward("onVideoClose", &ADCallback::onVideoClose, "未观看完整视频无法获得奖励",
                          "No reward for not watching full video");
}

void ADManager::onVideoShow() {
    Log::Info("==onVideoShow==");
    // The video goes on: the request stays open for its outcome.
    if (!VideoPending("onVideoShow") || !VideoSceneLives("onVideoShow")) return;
    // Only the interface form is told of the start; the action form gets just the toast.
    if (auto cb = adcallback.lock()) cb->onVideoShow(ADIndex);
    Toast("观看完整视频可获得奖励", "Watch the full video for a reward");
}

void ADManager::onRetrurnBtnStr(const std::optional<std::string>& str) {
    // The action stays stored, so further reports reach it until another native image request
    // replaces it.
    if (snircb) snircb(str);
}

void ADManager::enterLumoGameCenterSucccess() {
    if (evgcsuccb) evgcsuccb();
}

void ADManager::nimbusExitGame() {
    Log::Info("==nimbusExitGame==");
    // Not cleared after running, so each such report runs it again.
    if (exitcb) exitcb();
}

}  // namespace pe
