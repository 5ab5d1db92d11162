// Gamepads through SDL's game controller API, plugged in and out while the
// game runs: the left stick (and the d-pad) steer as the arrow keys do, the
// south button (A on most pads) is the Space key, the east button (B) and Back
// are the Escape key, the phone's back key.
#pragma once
#include <SDL.h>

#include <map>

namespace pe {
class Input;
}

namespace pe::desktop {

class Gamepads {
  public:
    /// Starts SDL's game controller subsystem; false (with a log line) when it cannot.
    bool Init();
    ~Gamepads();
    /// Feeds one SDL event to the input; returns true when it was a gamepad's.
    bool HandleEvent(const SDL_Event& e, Input& input);
    /// Pads open now.
    size_t count() const { return pads_.size(); }

  private:
    void UpdateStick(Input& input);
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_JoystickID stickOwner_ = -1;  ///< The pad whose stick steers (the last one moved).
};

}  // namespace pe::desktop
