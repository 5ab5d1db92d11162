/*
 * Drives a test bench for the advert bridge: a static table pairs each button with a function that
 * makes one bridge call. Answers come back through callbacks into Note, which writes them to the
 * log. While the component is enabled, a memory sink collects log lines, and Update moves the new
 * ones through Show, which shortens them, drops the oldest and rebuilds the readout. Callbacks may
 * arrive after the demo has gone, so they hold a Ref and test it before use.
 */
#include "game/ads/AdDemo.h"

#include "engine/core/log.h"
#include "game/ads/ADManager.h"
#include "game/ads/Native_Selfad.h"

namespace pe {

namespace {

// Dereferences the instance without a test, so a manager must exist when a button runs. Update,
// which also copes with having none, uses TryGet instead.
ADManager& Bridge() {
    return *ADManager::_instance;
}

// The four events of a rewarded video, each noted on the demo's readout.
class DemoVideoEvents : public ADCallback {
  public:
    explicit DemoVideoEvents(Ref<AdDemo> demo) : demo_(std::move(demo)) {}
    void onVideoComplete(int i) override { Note("onVideoComplete", i); }
    void onVideoFailed(int i) override { Note("onVideoFailed", i); }
    void onVideoClose(int i) override { Note("onVideoClose", i); }
    void onVideoShow(int i) override { Note("onVideoShow", i); }

  private:
    void Note(const char* event, int i) {
        // The static holder below can outlive the demo, so an event arriving after the demo has
        // gone is dropped here.
        if (AdDemo* d = demo_.TryGet())
            d->Note(std::string("-> ADCallback.") + event + "(" + std::to_string(i) + ")");
    }
    Ref<AdDemo> demo_;
};

// The bridge keeps the callback weakly: the demo keeps it alive for the run.
std::shared_ptr<ADCallback>& VideoEvents() {
    // One slot for the whole program: pressing the button again replaces the previous callback and
    // gives up this hold on it.
    static std::shared_ptr<ADCallback> events;
    return events;
}

// The line cut to `columns` characters (not bytes: the log has Chinese lines), ending in "...".
std::string Shortened(const std::string& line, size_t columns) {
    // `cut` remembers the byte offset where the last three columns begin, so the dots fit inside
    // the limit. With 60 columns and a line of 70 characters, it is the start of character 58: 57
    // characters are kept and "..." makes 60. A line of exactly 60 is returned whole.
    size_t chars = 0, at = 0, cut = std::string::npos;
    while (at < line.size()) {
        if (chars == columns - 3) cut = at;
        const unsigned char c = static_cast<unsigned char>(line[at]);
        // The lead byte of a UTF-8 sequence gives its length, so `at` steps over whole characters
        // and the cut cannot split one.
        at += c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        ++chars;
    }
    if (chars <= columns || cut == std::string::npos) return line;
    return line.substr(0, cut) + "...";
}

}  // namespace

const std::vector<AdDemo::Call>& AdDemo::Calls() {
    // Built once on first use. The functions receive the demo as an argument instead of capturing
    // it, so the same table serves any AdDemo.
    static const std::vector<Call> calls = {
        {"ShowBannerBtn", "Show banner", [](AdDemo&) { Bridge().showBanner(); }},
        {"HideBannerBtn", "Hide banner", [](AdDemo&) { Bridge().hideBanner(); }},
        {"InsertBtn", "Interstitial 1 s", [](AdDemo&) { Bridge().showInsert(); }},
        {"InsertNowBtn", "Interstitial now", [](AdDemo&) { Bridge().showInsertB(); }},
        {"InsertIdBtn", "Interstitial id", [](AdDemo&) { Bridge().showInsertId("demo_insert"); }},
        {"InsertSizeBtn", "Interstitial size", [](AdDemo&) { Bridge().showInsertCloseSize(2); }},
        {"FullScreenVideoBtn", "Full-screen video", [](AdDemo&) { Bridge().showFullScreenVideo(); }},
        {"VideoBtn", "Rewarded video",
         [](AdDemo& d) {
             Ref<AdDemo> self = &d;
             Bridge().showVideo(
                 [self] {
                     if (AdDemo* s = self.TryGet()) s->Note("-> reward action ran");
                 },
                 [self] {
                     if (AdDemo* s = self.TryGet()) s->Note("-> failure action ran");
                 });
         }},
        {"VideoEventsBtn", "Video events",
         [](AdDemo& d) {
             // Stored before the call, because a temporary pointer would die when the call returns
             // and take the callback with it.
             VideoEvents() = std::make_shared<DemoVideoEvents>(Ref<AdDemo>(&d));
             Bridge().showVideo(VideoEvents(), 7);
         }},
        {"HostNativeBtn", "Host native", [](AdDemo&) { Bridge().showNative(60, 200, 1); }},
        {"HideHostNativeBtn", "Hide host native", [](AdDemo&) { Bridge().hideNative(); }},
        {"NativeAdBtn", "Native advert",
         [](AdDemo& d) {
             // The panel's own request, with the answer also noted on the readout.
             Ref<AdDemo> self = &d;
             // Held as a Ref because the answer may outlive the panel. The panel must still be set
             // when the button is pressed, since its posid is read at once.
             Ref<Native_Selfad> panel = d.nativeAd;
             Bridge().showNativeImageId(
                 [self, panel](const std::optional<std::string>& data) {
                     if (AdDemo* s = self.TryGet())
                         s->Note("-> advert data: " + (data ? "\"" + *data + "\"" : "none"));
                     if (Native_Selfad* p = panel.TryGet()) p->OnAdData(data);
                 },
                 panel->posid);
         }},
        {"NativeClickBtn", "Native click", [](AdDemo& d) { d.nativeAd->onAdClick(); }},
        {"GameCentreBtn", "Game centre",
         [](AdDemo& d) {
             Ref<AdDemo> self = &d;
             Bridge().enterLumoGameCenter([self] {
                 if (AdDemo* s = self.TryGet()) s->Note("-> game centre entered");
             });
         }},
        {"MoreBtn", "More", [](AdDemo&) { Bridge().more(); }},
        {"YszcBtn", "Privacy (yszc)", [](AdDemo&) { Bridge().yizc(); }},
        {"ToastBtn", "Toast", [](AdDemo&) { Bridge().androidToast("Hello from the advert demo"); }},
        {"NoticeBtn", "Age notice", [](AdDemo&) { Bridge().showslts(12, "Suitable for players aged 12+"); }},
        {"EventBtn", "Event", [](AdDemo&) { Bridge().onEvent("ad_demo"); }},
        {"ModeBtn", "Mode query",
         [](AdDemo& d) { d.Note("-> advert mode " + std::to_string(Bridge().getGGType())); }},
        {"ExitBtn", "Exit",
         [](AdDemo& d) {
             Ref<AdDemo> self = &d;
             // Registered before exitGame, so the action is already in place when the exit is
             // requested.
             Bridge().reigstExitCb([self] {
                 if (AdDemo* s = self.TryGet()) s->Note("-> exit action ran");
             });
             Bridge().exitGame();
         }},
    };
    return calls;
}

void AdDemo::OnEnable() {
    sink_ = std::make_shared<MemoryLogSink>();
    // A new sink starts empty, so the reading position has to start at zero with it.
    seen_ = 0;
    Log::AddSink(sink_);
}

void AdDemo::OnDisable() {
    if (sink_) Log::RemoveSink(sink_);
    // Without a sink, Note falls back to writing straight to the readout.
    sink_.reset();
}

void AdDemo::Note(const std::string& line) {
    // Through the log, so that the readout shows it in order with the bridge's lines.
    if (sink_) {
        Log::Info(line);
        return;
    }
    Show(line);
}

void AdDemo::Show(const std::string& line) {
    // The lower bound of 4 keeps `columns - 3` in Shortened from wrapping below zero, as the type
    // is unsigned.
    lines_.push_back(Shortened(line, static_cast<size_t>(std::max(maxColumns, 4))));
    while (lines_.size() > static_cast<size_t>(std::max(maxLines, 1))) lines_.pop_front();
    Refresh();
}

void AdDemo::Update() {
    if (sink_) {
        const std::vector<std::string> all = sink_->Lines();
        for (; seen_ < all.size(); ++seen_) Show(all[seen_]);
        // Keeps the sink from growing without end. Everything in the snapshot has been shown by
        // now, and `seen_` must return to 0 with the clear, or the next lines would lie below the
        // reading position and be passed over.
        if (all.size() > 256) {
            sink_->Clear();
            seen_ = 0;
        }
    }
    if (Text* s = status.TryGet()) {
        const ADManager* m = ADManager::_instance.TryGet();
        s->text = m ? "advert mode " + std::to_string(m->ggtype) +
                          (m->isGuoNei ? "  ·  domestic" : "  ·  overseas") + "  ·  cooldown " +
                          std::to_string(m->insertTimeLimit) + " s"
                    : "no advert manager";
    }
}

void AdDemo::Refresh() {
    Text* t = readout.TryGet();
    // The lines stay in `lines_` without a readout, so a later refresh with one assigned still
    // shows them.
    if (!t) return;
    std::string text;
    for (const std::string& line : lines_) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    t->text = text;
}

}  // namespace pe
