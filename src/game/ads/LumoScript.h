// LumoScript: the store's game-centre entry. Once a day (by the day of the
// month of the last successful entry, saved under "lumo_gamecenter_day") an
// entry button shows; it opens a dialog whose button enters the game centre
// through the host, and the host's success report brings a toast and hides the
// entry until another day.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class LumoScript : public Behaviour<LumoScript> {
    PE_COMPONENT(LumoScript)
  public:
    /// The saved day of the month (1 to 31) of the last successful entry; 0 when never.
    static constexpr const char* kDayKey = "lumo_gamecenter_day";

    /// The game-centre dialog layer, shown by the entry button.
    Ref<Object> gamecenterLayer;
    /// The daily entry button.
    Ref<Object> btn1;
    /// The dialog's button that enters the game centre.
    Ref<Object> btn2;

    void Start() override;
    /// The entry button: shows the dialog.
    void clickbtn();
    /// The dialog's button: asks the host to enter the game centre.
    void open();
};

}  // namespace pe
