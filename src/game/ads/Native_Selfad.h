// Native_Selfad: a native advert drawn by the game itself. When its panel is
// activated it asks the host for the data of its placement (`posid`), parses
// the answer ("key,value;key,value;..." with the keys clickBnText, logo, img
// and icon), downloads the pictures and shows them; a click is reported to the
// host. Of all panels ever activated, only the one answered last shows.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace pe {

class Native_Selfad : public Behaviour<Native_Selfad> {
    PE_COMPONENT(Native_Selfad)
  public:
    /// The caption of the advert's button; receives "clickBnText".
    Ref<Text> adtext;
    /// Receives the picture at "logo".
    Ref<Image> logo;
    /// The main picture and visible body; receives "img" (else "icon"). Hidden while there is no advert.
    Ref<Image> bg;
    /// Ask 0.01 seconds after activation instead of at once (editor).
    bool isDelay = false;
    /// Placement id sent with each request (editor).
    std::string posid;
    /// Every panel ever activated, by its scene object, in the order first seen.
    /// Entries are never removed; those whose panel is gone are skipped.
    static std::vector<std::pair<Ref<Object>, Ref<Native_Selfad>>> allAd;

    void OnEnable() override;
    /// Asks the host for the advert again (a refresh button).
    void flushAd();
    /// The panel was clicked: tells the host, then hides the advert.
    void onAdClick();
    /// The receiver of the host's answer (absent or empty: no advert).
    void OnAdData(const std::optional<std::string>& data);

    /// The answer as key -> value: entries split at ";", key and value at ","
    /// (later pieces ignored), ".short.webp" taken out of a value ending in it.
    /// Entries without a key are skipped; an entry without a value, a repeated
    /// key (the first one stays) and a missing one of the four keys (read as
    /// empty) are logged.
    static std::map<std::string, std::string> ParseAdData(const std::string& data);

  private:
    void Request();
    /// Downloads `url` and sets the picture as `target`'s sprite when it arrives.
    void LoadPicture(Ref<Image> target, const std::string& url);
};

}  // namespace pe
