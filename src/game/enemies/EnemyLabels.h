// EnemyLabels: which enemies' level labels the GUI pass shows, where, and how
// strongly. Each enemy still draws its own label (EnemyController::OnGUI); this
// decides, once per frame for all of them:
//   - a budget: at most kBudget labels at once, dangers first, then equals,
//     then food, then advert creatures, nearest to the player first within each
//     kind (a label already shown keeps its place against a slightly nearer rival,
//     so labels do not flicker when two enemies swap places);
//   - no label over the interface (the experience bar, buttons, joystick pad,
//     boost indicators, banner, dialogs, the host's adverts) or over another
//     label, the creature's own among them;
//   - a fade: labels fade in and out over kFadeSeconds, and those far from the
//     player are drawn fainter;
//   - the size: labels follow the interface scale (the look they were drawn for
//     is the 1280 x 720 window, where the canvas stands at 2/3).
// GUI rectangles here have their origin at the top-left, y down.
#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_types.h"

namespace pe {

class EnemyController;
class PlayerController;

class EnemyLabels {
  public:
    /// Labels on screen at once, at most.
    static constexpr int kBudget = 6;
    /// Seconds a label takes to fade fully in or out.
    static constexpr float kFadeSeconds = 0.25f;
    /// Opacity of a label at the take-back distance (nearer ones are brighter, down to full at half of it).
    static constexpr float kFarAlpha = 0.35f;
    /// Pixels kept between a label and the interface or another label.
    static constexpr float kGap = 3;

    /// Where a level label is drawn: its background picture and its text, and both together.
    struct Box {
        Rect background;
        Rect text;
        /// The smallest rectangle holding both.
        Rect bounds() const;
    };
    /// The enemy label at a scale: `anchor` is the projected anchor (GUI pixels), `content`
    /// the size the label style gives the background picture, `pictureWidth` its width.
    /// At scale 1 this is the game's own placement of the label.
    static Box EnemyBox(Vec2 anchor, Vec2 content, float pictureWidth, float scale);
    /// The label scale of the current screen: the interface's scale over its scale in a
    /// 1280 x 720 window (1 there; 1 without an interface).
    static float LabelScale();
    /// The label font size at a scale (25 pixels at 1).
    static int FontSize(float scale);
    /// The rectangles (GUI pixels, top-left origin) the interface covers now, over every
    /// active canvas: every drawn element except the flying orbs and gain labels, and
    /// except see-through full-screen effects (the hit vignette).
    static std::vector<Rect> InterfaceRects();
    /// True when two rectangles overlap once `a` is grown by `gap` on each side.
    static bool Overlap(const Rect& a, const Rect& b, float gap = 0);

    /// Lays out this frame's labels, once a frame: every live enemy's working values
    /// (anchor, background size), its label scale and its opacity (0: not drawn).
    /// `enemy` is laid out with the others even when the population does not list it.
    static void LayOut(EnemyController& enemy);

  private:
    static void LayOutAll(EnemyController* extra);
};

}  // namespace pe
