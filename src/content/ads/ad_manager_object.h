// The scene object "ADManager" with its advert test panel "Canvas_AD", as every
// scene that talks to the host holds it. The first one created lives for the
// rest of the run; later ones remove themselves.
#pragma once
#include <string>

#include "engine/host/bridge.h"
#include "game/ads/ADCallback.h"

namespace pe {
class Object;
}

namespace pe {

/// The values the scene sets on the advert manager.
struct ADManagerSettings {
    gnhw Locale_area = gnhw::EN;          ///< Market of the build.
    bool hasMore = false;                 ///< The host offers its "more" page.
    bool isApplication = false;           ///< Leave the start logo alone, hide "more".
    bool hasInsert_Seconds = true;        ///< Periodic interstitial of overseas builds.
    int startAdtime = 3;                  ///< Activations before on-activation interstitials.
    std::string calssl = kHostJavaClass;  ///< The host's Java class.
};

/// The settings CreateADManager uses when given none (the executable sets the flavour here).
ADManagerSettings& DefaultADManagerSettings();

/// Creates the "ADManager" object with its test panel in the scene being built
/// (or the active scene) and returns it.
pe::Object* CreateADManager(const ADManagerSettings& settings = DefaultADManagerSettings());

}  // namespace pe
