// The game scene's interface, laid out for a phone held sideways (1920 x 1080
// canvas units, scaled to the window): the experience bar "ExpBg" with its
// species pictures and numbers, the species button and banner, the joystick
// pad, the speed and advert buttons with the boost indicators, the injury
// overlay, the praise expressions, and the evolution, failure and species
// dialogs (each background at scale 0 so that it grows in). Every reference of
// the interface controller is set here and its buttons are bound.
#pragma once
#include "engine/core/object.h"

namespace pe {
class UIManager;
}

namespace pe::content {

struct GameInterface {
    Object* canvas = nullptr;
    Object* gamePanel = nullptr;
    /// Parent of the orbs and gain labels ("ExpParent").
    Object* expParent = nullptr;
    /// The experience bar ("ExpBg"), the orbs' target.
    Object* expBg = nullptr;
    /// The joystick pad ("rockerBg") and its knob ("rocker").
    Object* rockerBg = nullptr;
    Object* rocker = nullptr;
    /// Templates: one orb (with ExpPointFly) and one gain label (with ExpShow).
    Object* expPointTemplate = nullptr;
    Object* gainLabelTemplate = nullptr;
};

/// Builds the interface into the scene being built and wires `uim` to it.
GameInterface BuildGameInterface(UIManager* uim);

/// The gain label template: "+" and up to three digit pictures, with ExpShow.
Object* BuildExpShowTemplate(const char* name = "ExpShow");
/// The orb template, with ExpPointFly.
Object* BuildExpPointTemplate(const char* name = "ExpPoint");

}  // namespace pe::content
