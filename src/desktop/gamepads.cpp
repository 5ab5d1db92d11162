/*
 * Turns SDL controller events into key presses and one stick vector for the input. Pads are kept
 * open in a map by instance id, and stickOwner_ names the one that steers. Connecting, moving or
 * unplugging a pad may change the owner, and UpdateStick then reads the owner's state afresh. Init
 * must succeed before SDL sends controller events.
 */
#include "desktop/gamepads.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace pe::desktop {

namespace {
// Full deflection, 32767, becomes 1.0.
float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}
}  // namespace

bool Gamepads::Init() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("desktop: gamepads cannot be used (") + SDL_GetError() + ")");
        return false;
    }
    started_ = true;
    return true;
}

Gamepads::~Gamepads() {
    // The pads are closed first, while the subsystem they belong to is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::UpdateStick(Input& input) {
    auto it = pads_.find(stickOwner_);
    // With no owner left the stick is centred, so a pad pulled out in mid-turn does not go on
    // steering.
    if (it == pads_.end()) {
        input.SetStick(Vec2(0));
        return;
    }
    SDL_GameController* c = it->second;
    // SDL counts downwards as positive, so y is negated to make up positive.
    Vec2 stick(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
    // The d-pad, when pressed, steers in its eight directions.
    const Vec2 pad(static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                       SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                       SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    if (pad != Vec2(0)) stick = pad;
    input.SetStick(stick);
}

bool Gamepads::HandleEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index; the other events carry the instance id,
            // which is why the map is keyed by the latter.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning(std::string("desktop: a gamepad cannot be opened: ") + SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // Opening a pad twice raises SDL's reference count, so the extra reference is closed
            // again.
            if (pads_.count(id)) {
                SDL_GameControllerClose(c);
                return true;
            }
            pads_[id] = c;
            if (stickOwner_ < 0) stickOwner_ = id;
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::Info("gamepad disconnected");
            if (stickOwner_ == e.cdevice.which) {
                // The remaining pad with the lowest id takes over, or -1 marks that there is none.
                stickOwner_ = pads_.empty() ? -1 : pads_.begin()->first;
                UpdateStick(input);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            stickOwner_ = e.caxis.which;
            UpdateStick(input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    down ? input.KeyDown(Key::Space, InputSource::Gamepad) : input.KeyUp(Key::Space);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    down ? input.KeyDown(Key::Escape, InputSource::Gamepad) : input.KeyUp(Key::Escape);
                    break;
                default:
                    // The d-pad arrives here too: its buttons steer through UpdateStick and press
                    // no key.
                    stickOwner_ = e.cbutton.which;
                    UpdateStick(input);
                    if (down) input.NoteSource(InputSource::Gamepad);
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace pe::desktop
