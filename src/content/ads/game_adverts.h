// The game scene's advert pieces, added to the interface once it is built: a
// native advert beside the failure dialog, and an interstitial on activation
// (InertEnable) on the failure panel, which opens often.
#pragma once

namespace pe {
class UIManager;
}

namespace pe::content {

/// Adds the pieces to the panels the interface controller holds.
void AddGameAdverts(UIManager& m);

}  // namespace pe::content
