#include "content/ads/game_adverts.h"

#include "content/ads/native_ad_panel.h"
#include "game/ads/InertEnable.h"
#include "game/ui/UIManager.h"

namespace pe::content {

void AddGameAdverts(UIManager& m) {
    Object* fail = m.FailPanel.Get();
    fail->AddComponent<InertEnable>()->isdelay = true;
    // Right of the 860-unit dialog, in the room every screen shape leaves there.
    BuildNativeAdPanel(fail, "NativeAd",
                       {.posid = "fail_native",
                        .isDelay = true,
                        .position = Vec2(-255, 0),
                        .size = Vec2(440, 220),
                        .anchor = Vec2(1, 0.5f)});
}

}  // namespace pe::content
