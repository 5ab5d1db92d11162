// AutoPlayer: plays the game as a person would, only through input. It looks
// at what a player sees: its own creature in the middle of the screen, the
// creatures around it with their size tags, the interface's panels and
// pictures. It steers with the joystick pad by pointer events (press on the
// pad, drag towards where it wants to go): towards the nearest prey
// ("Enemy_Little"), away from larger creatures ("Enemy_Larger") and from the
// arena's edge; it clicks the evolution and failure buttons when their panels
// have grown in, and the start button of the start scene. It prints one line
// per level reached: level, seconds of game time, eats and bumps.
//
// What the host lays over the game it treats as a person does: it closes an
// interstitial and a host page with their buttons, watches a rewarded video to
// its end (closing it only when it never ends) and lets toasts fade. The game
// is paused under those, so this part looks at the screen at the start of
// every frame, outside the game's own hooks. A click that a panel did not
// answer (an advert came over it) is tried again.
//
// It lives on a persistent object so that it follows the player through scene
// changes. Entry point: pe::autoplay::Install(engine, options).
#pragma once
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"

namespace pe {

namespace autoplay {

struct Options {
    /// Where progress lines go (standard output when empty).
    std::function<void(const std::string&)> print;
    /// Stop playing once the completion panel has led back to the start scene.
    bool stopAfterCompletion = true;
    /// Seconds a person takes to react to a panel that has opened.
    float reactionSeconds = 0.4f;
};

/// One finished level as the driver saw it.
struct LevelRecord {
    /// The level finished.
    int level = 0;
    double seconds = 0;  ///< Game time spent on the level.
    /// Creatures eaten on it.
    int eats = 0;
    /// Hits taken on it (screen flashes and failures).
    int bumps = 0;
};

}  // namespace autoplay

class AutoPlayer : public Behaviour<AutoPlayer> {
    PE_COMPONENT(AutoPlayer)
  public:
    /// How the driver plays.
    autoplay::Options options;
    /// Levels finished so far, in order.
    std::vector<autoplay::LevelRecord> records;
    /// True once the completion panel was closed and the start scene is showing.
    bool finished = false;

    void Update() override;
    /// At the start of every frame, paused or not: deals with the host's layer.
    /// True while the hand is busy with it.
    bool LookAtHostLayer();
    /// At the start of every frame: a level lasting far longer than any does
    /// makes the driver say what it sees (every ten minutes of real time), so
    /// that a run that got stuck tells where.
    void ReportIfStuck();

  private:
    enum class Hand { Free, Steering, Clicking };
    void Steer();
    Vec2 ChooseHeading(Object* me);
    void LearnArena();
    void ReleaseSteer();
    bool ClickWhenOpen(const char* panel, const char* background, const char* button);
    void Click(Object* button);
    void Watch();
    void EndLevel(int nextLevel);
    /// Starts counting a level: its time, eats and bumps.
    void BeginLevel(int level);
    /// One line of what the driver sees: panels open, the host's layer, its hand.
    std::string DescribeView();
    void Print(const std::string& line) const;
    int LevelShown();
    /// The active object of that name, as far as the driver can see it.
    Object* FindActive(const char* name);

    Hand hand_ = Hand::Free;
    Vec2 padCentre_{0};
    Vec2 clickAt_{0};
    int clickFrames_ = 0;
    double panelSeenAt_ = -1;
    std::string panelSeen_;
    double levelStart_ = -1;
    int level_ = -1;
    int eats_ = 0, bumps_ = 0;
    /// Real seconds into the level after which the driver says what it sees.
    double reportAfter_ = 600;
    double levelStartReal_ = -1;
    std::vector<Ref<Object>> labelsSeen_;
    bool injuredShown_ = false, failShown_ = false;
    double nextThink_ = 0;
    Vec2 steerOffset_{0};
    std::string sceneName_;
    bool arenaKnown_ = false;
    Vec2 arenaLo_{0}, arenaHi_{0};
    /// Where each creature in sight was at the last look, to judge its motion.
    struct Seen {
        Vec2 at{0};
        Vec2 velocity{0};
        double when = 0;
    };
    std::unordered_map<const Object*, Seen> seen_;
    // Getting unstuck: where the creature was a second ago, and a sidestep in progress.
    Vec2 stuckCheckAt_{0};
    double stuckCheckTime_ = -1;
    Vec2 detour_{0};
    double detourUntil_ = -1;
    struct Sight {
        Ref<Object> object;
        double nextSearch = -1;
    };
    std::unordered_map<const char*, Sight> sights_;  /// by the name literal
    Ref<Object> hostLayer_;
    double nextHostSearch_ = 0;
    double hostPanelSince_ = -1;  ///< Real time the current host panel was first seen.
    Vec2 hostClickAt_{0};
    int hostClickFrames_ = -1;  ///< Frames into a click on the host's layer (-1: none).
    std::minstd_rand rng_{7};   ///< The driver's own dice: the game's random stream stays untouched.
};

namespace autoplay {

/// Puts an AutoPlayer on a persistent object of the engine's scenes and returns it.
AutoPlayer* Install(Engine& engine, const Options& options = {});

}  // namespace autoplay
}  // namespace pe
