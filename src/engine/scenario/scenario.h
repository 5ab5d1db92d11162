// Scenarios: a line script that drives the game like a person, in simulated
// time (a fixed frame step), headless or in a window.
//
//   # a comment (also after a command)
//   wait 1.5                      let 1.5 s of frames pass
//   down 640 360                  pointer down at pixels, origin bottom-left
//   move 700 360                  (the engine's input convention: x right, y up)
//   up 700 360
//   key down space                key down|up: space escape enter left right up
//                                 down w a s d m minus equals
//   focus out                     the window goes to the background (out) or
//                                 comes back (in): the game pauses meanwhile
//   click ShowcaseButton          press and release at the centre of an active
//                                 interface object (by name or path "a/b")
//   report ADManager onVideoComplete "argument"    a host report (argument optional)
//   expect "text" within 2        a log line containing the text appears within
//                                 2 s; lines are searched from just after the
//                                 line the previous expect matched
//   screenshot shots/start.png    a PNG of the window (skipped headless)
//   print currentLev              prints a saved settings key and its value
//   save currentLev 3             saves a settings key: a whole number, a
//                                 decimal number, or a "text"
//   expect-saved getExpValue > 0  the saved number under the key compares so
//                                 (>, >=, <, <=, ==, !=) at once; a missing key
//                                 or a text fails
//   scene game                    switches scene (at the end of the next frame)
//   expect-scene game within 4    the active scene is "game" within 4 s
//   expect-text Canvas/Title "Primordial"   the text of an active interface
//                                 object (its own, else its first in its
//                                 children) contains the words, at once
//
// Pointer, key, focus, click and scene commands take one frame each (a click two:
// down, then up); reports, expects that already hold, screenshots, prints,
// saves, saved-value and text checks take none. Words with spaces go in double quotes (\" and \\ inside).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace pe {

class Engine;
class MemoryLogSink;

/// One line of a scenario.
struct ScenarioCommand {
    /// The command: wait, pointer down/move/up, key, click, report, expect, screenshot, print, scene, save,
    /// the expect-saved/scene/text checks.
    enum class Op {
        Wait,
        Down,
        Move,
        Up,
        Key,
        Focus,
        Click,
        Report,
        Expect,
        Screenshot,
        Print,
        Scene,
        Save,
        ExpectSaved,
        ExpectScene,
        ExpectText
    };
    /// Which command.
    Op op = Op::Wait;
    /// Line number in the scenario (for messages).
    int line = 0;
    /// Wait and expect: seconds of game time.
    double seconds = 0;
    /// Pointer commands: pixels, origin bottom-left.
    Vec2 position{0};
    /// Key command: down (true) or up.
    bool keyDown = false;
    /// Key command: the key.
    Key key = Key::Space;
    std::string text;    ///< Object, expected text, file, key or scene name.
    std::string method;  ///< Report method.
    /// Report argument, when given.
    std::optional<std::string> argument;
    std::string compare;  ///< Comparison of expect-saved (">", ">=", ...).
    double number = 0;    ///< Number of save and expect-saved.
    enum class ValueKind { Int, Float, Text } valueKind = ValueKind::Int;  ///< What save writes.
};

/// A parsed scenario.
struct Scenario {
    /// Name for messages (the file name).
    std::string name;
    /// The commands, in order.
    std::vector<ScenarioCommand> commands;
};

/// How a scenario ended.
struct ScenarioResult {
    /// True when every command passed.
    bool ok = true;
    std::string message;  ///< The failure, naming the line; empty on success.
    int line = 0;         ///< Line of the failing command.
    int64_t frames = 0;   ///< Frames run.
    /// True when a command failed.
    bool failed() const { return !ok; }
};

/// Parses a scenario; on error returns nullopt and sets `error` ("line N: ...").
std::optional<Scenario> ParseScenario(std::string_view text, std::string& error,
                                      std::string name = "scenario");
/// Reads and parses a scenario file.
std::optional<Scenario> LoadScenario(const std::string& path, std::string& error);

/// Plays a scenario frame by frame. The owner runs the frames:
///   while (player.BeforeFrame()) { engine.Frame(player.frameStep()); player.AfterFrame(); }
class ScenarioPlayer {
  public:
    /// A player of `scenario` on `engine`, running frames of `frameStep` seconds.
    ScenarioPlayer(Engine& engine, Scenario scenario, double frameStep = 1.0 / 60);
    ~ScenarioPlayer();

    /// Writes a screenshot of the last drawn frame; unset in headless runs.
    std::function<bool(const std::string& path)> screenshot;
    /// Receives the output of `print` (defaults to standard output).
    std::function<void(const std::string& line)> output;

    /// Runs the commands due before the next frame; false once finished
    /// (all commands done, or failed): run no further frame for the scenario.
    bool BeforeFrame();
    void AfterFrame() { ++frames_; }
    bool done() const { return done_; }
    double frameStep() const { return step_; }
    const ScenarioResult& result() const { return result_; }

  private:
    void Fail(const ScenarioCommand& c, const std::string& what);
    bool SeenSinceCursor(const std::string& text);
    int64_t FramesFor(double seconds) const;

    Engine& engine_;
    Scenario scenario_;
    double step_;
    size_t pc_ = 0;
    int64_t framesLeft_ = -1;  ///< Frames the current command still waits (-1: not started).
    int phase_ = 0;
    Vec2 clickAt_{0};
    bool done_ = false;
    int64_t frames_ = 0;
    size_t logCursor_ = 0;
    std::shared_ptr<MemoryLogSink> sink_;
    ScenarioResult result_;
};

/// Runs a whole scenario headless at a fixed step and returns how it went.
ScenarioResult RunScenario(Engine& engine, const Scenario& scenario, double frameStep = 1.0 / 60);

}  // namespace pe
