// AdDemo: the advert demonstration scene's component. Each of its calls is one
// advert call of the bridge (banner, interstitials, videos, native adverts, game
// centre, pages, toast, notice, event, exit, mode query); a button per call is
// laid out by the scene. What the bridge logs and what the host answers (its
// reports, and what the reward, failure, data and success actions receive) is
// shown as it arrives in a readout text, newest line last. This is how a person
// checks a host.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace pe {

class Native_Selfad;
class MemoryLogSink;

class AdDemo : public Behaviour<AdDemo> {
    PE_COMPONENT(AdDemo)
  public:
    /// One button of the scene: its caption and the call it makes.
    struct Call {
        const char* name;     ///< Button object name.
        const char* caption;  ///< Button caption.
        std::function<void(AdDemo&)> run;
    };
    /// Every call, in button order.
    static const std::vector<Call>& Calls();

    /// The readout of log lines and answers.
    Ref<Text> readout;
    /// The advert mode and flavour as the bridge settled them.
    Ref<Text> status;
    /// The scene's own native advert panel.
    Ref<Native_Selfad> nativeAd;
    /// Lines kept on screen.
    int maxLines = 16;
    /// Longer lines are cut to this many characters (so none wraps).
    int maxColumns = 60;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Logs a line of the demo's own (an answer the host gave); it shows on the readout.
    void Note(const std::string& line);
    /// The lines shown now, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }

  private:
    void Show(const std::string& line);
    void Refresh();
    std::shared_ptr<MemoryLogSink> sink_;
    std::deque<std::string> lines_;
    size_t seen_ = 0;
};

}  // namespace pe
