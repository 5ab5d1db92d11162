#include "content/ads/game_adverts.h"

#include "content/ads/native_ad_panel.h"
#include "game/ads/InertEnable.h"
#include "game/ui/UIManager.h"

namespace pe::content {

void AddGameAdverts(UIManager& m) {
    Object* fail = m.FailPanel.Get();
    fail->AddComponent<InertEnable>()->isdelay = true;
    // By the right edge, clear of the dialog in the middle on every screen shape.
    BuildNativeAdPanel(fail, "NativeAd",
                       {.posid = "fail_native",
                        .isDelay = true,
                        .position = Vec2(-40, 0),
                        .size = Vec2(440, 220),
                        .anchor = Vec2(1, 0.5f)});
}

}  // namespace pe::content
