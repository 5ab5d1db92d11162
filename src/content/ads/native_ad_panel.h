// The game's native advert panel as the scenes place it: a root carrying
// Native_Selfad and ADGGType, and under it the advert body "bg" (the main
// picture, clickable) holding an "AD" tag, the logo and the caption button.
// Hiding "bg" hides the whole advert; the root stays active so that its
// downloads keep running.
#pragma once
#include <string>

#include "engine/core/object.h"

namespace pe {
class Native_Selfad;
}

namespace pe::content {

struct NativeAdPanelSettings {
    std::string posid;     ///< The placement id sent to the host.
    bool isDelay = false;  ///< Ask 0.01 s after activation.
    Vec2 position{0};      ///< Anchored position of the panel, canvas units.
    Vec2 size{480, 240};   ///< The main picture's size (2:1 suits the host's pictures).
    Vec2 anchor{0.5f};     ///< Anchor and pivot.
};

/// Builds the panel "name" under `parent` and returns its Native_Selfad.
Native_Selfad* BuildNativeAdPanel(Object* parent, const std::string& name, const NativeAdPanelSettings& s);

}  // namespace pe::content
