/*
 * Parses a line-based script into commands and plays them against the engine, one simulated frame
 * at a time. Parsing checks each command's shape up front and stops at the first error. The player
 * is then asked before each frame: it runs commands until one needs a frame to pass, and reports
 * through its return value whether to go on. Expectations read log lines that a memory sink
 * collects from the player's construction onwards, as well as saved settings, the active scene and
 * on-screen text. The first failure ends the run and fixes the result.
 */
#include "engine/scenario/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/bridge.h"
#include "engine/net/web_download.h"
#include "engine/scenario/scenario_settings.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace {

// Splits a line into words; double-quoted words may hold spaces, \" and \\.
// `quoted` tells, word by word, whether it was written in quotes.
bool Tokenize(std::string_view line, std::vector<std::string>& out, std::vector<bool>& quoted,
              std::string& error) {
    // Fills `out` and `quoted` in step, one entry per word. Carriage returns count as blanks, so
    // files with Windows line ends parse the same.
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A # opens a comment only where a word would start; in a#b it is an ordinary character.
        if (line[i] == '#') break;
        std::string word;
        quoted.push_back(line[i] == '"');
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash before any other character is kept as it stands, so "a\b" holds
                // three characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    word += line[i++];
                else if (c == '"') {
                    closed = true;
                    break;
                } else
                    word += c;
            }
            // The line ran out before the closing quote; quoted words cannot span lines.
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

// Longest wait or expectation a scenario can ask for: a day of game time.
constexpr double kMaxSeconds = 86400;
// Pointer positions beyond this are no place on any screen.
constexpr double kMaxPixels = 1000000;

// A word as given, in quotes, cut after a readable length.
std::string Shown(const std::string& word) {
    constexpr size_t kMax = 40;
    return "\"" + (word.size() <= kMax ? word : word.substr(0, kMax) + "...") + "\"";
}

bool Number(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    // The number must use up the whole word, so 1.5s is refused, and so is a leading plus sign.
    // The final test turns away inf and nan, which from_chars accepts.
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end && std::isfinite(v);
}

std::optional<Key> KeyNamed(const std::string& s) {
    if (s == "space") return Key::Space;
    if (s == "escape") return Key::Escape;
    if (s == "enter") return Key::Enter;
    if (s == "left") return Key::Left;
    if (s == "right") return Key::Right;
    if (s == "up") return Key::Up;
    if (s == "down") return Key::Down;
    if (s == "w") return Key::W;
    if (s == "a") return Key::A;
    if (s == "s") return Key::S;
    if (s == "d") return Key::D;
    if (s == "m") return Key::M;
    if (s == "minus") return Key::Minus;
    if (s == "equals") return Key::Equals;
    return std::nullopt;
}

}  // namespace

std::optional<Scenario> ParseScenario(std::string_view text, std::string& error, std::string name) {
    Scenario sc;
    sc.name = std::move(name);
    int lineNo = 0;
    size_t start = 0;
    // The <= lets empty text and an empty last line go through once as blank lines. On the last
    // line start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        ++lineNo;
        std::vector<std::string> w;
        std::vector<bool> quoted;
        std::string why;
        // Prefixes the line number and returns an empty optional, so each check can report and
        // leave in a single statement.
        auto fail = [&](const std::string& msg) {
            error = "line " + std::to_string(lineNo) + ": " + msg;
            return std::nullopt;
        };
        if (!Tokenize(line, w, quoted, why)) return fail(why);
        if (w.empty()) continue;
        ScenarioCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        const size_t n = w.size();
        if (op == "wait") {
            if (n != 2) return fail("wait takes a number of seconds");
            if (!Number(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxSeconds)
                return fail("wait takes a number of seconds from 0 to 86400, got " + Shown(w[1]));
            c.op = ScenarioCommand::Op::Wait;
        } else if (op == "down" || op == "move" || op == "up") {
            double x, y;
            if (n != 3 || !Number(w[1], x) || !Number(w[2], y))
                return fail(op + " takes pixel coordinates X Y");
            // Checked while still double, before the narrowing to float below.
            if (std::fabs(x) > kMaxPixels || std::fabs(y) > kMaxPixels)
                return fail(op + " takes pixel coordinates X Y from -1000000 to 1000000");
            c.op = op == "down"   ? ScenarioCommand::Op::Down
                   : op == "move" ? ScenarioCommand::Op::Move
                                  : ScenarioCommand::Op::Up;
            c.position = Vec2(static_cast<float>(x), static_cast<float>(y));
        } else if (op == "key") {
            // The word count is tested first because w[2] does not exist on a shorter line.
            std::optional<Key> k = n == 3 ? KeyNamed(w[2]) : std::nullopt;
            if (n != 3 || (w[1] != "down" && w[1] != "up") || !k)
                return fail(
                    "key takes down|up and one of space, escape, enter, left, right, up, down, w, a, s, d, "
                    "m, "
                    "minus, equals");
            c.op = ScenarioCommand::Op::Key;
            c.keyDown = w[1] == "down";
            c.key = *k;
        } else if (op == "focus") {
            if (n != 2 || (w[1] != "out" && w[1] != "in")) return fail("focus takes out|in");
            c.op = ScenarioCommand::Op::Focus;
            // Focus borrows the key flag: true means the game comes to the foreground.
            c.keyDown = w[1] == "in";
        } else if (op == "click") {
            if (n != 2) return fail("click takes an object name");
            c.op = ScenarioCommand::Op::Click;
            c.text = w[1];
        } else if (op == "report") {
            if (n != 3 && n != 4) return fail("report takes OBJECT METHOD [ARGUMENT]");
            c.op = ScenarioCommand::Op::Report;
            c.text = w[1];
            c.method = w[2];
            if (n == 4) c.argument = w[3];
        } else if (op == "expect") {
            if (n != 4 || w[2] != "within") return fail("expect takes \"TEXT\" within SECONDS");
            if (!Number(w[3], c.seconds) || c.seconds < 0 || c.seconds > kMaxSeconds)
                return fail("expect takes \"TEXT\" within SECONDS, from 0 to 86400 seconds, got " +
                            Shown(w[3]));
            c.op = ScenarioCommand::Op::Expect;
            c.text = w[1];
        } else if (op == "screenshot") {
            if (n != 2) return fail("screenshot takes a file name");
            c.op = ScenarioCommand::Op::Screenshot;
            c.text = w[1];
        } else if (op == "print") {
            if (n != 2) return fail("print takes a settings key");
            c.op = ScenarioCommand::Op::Print;
            c.text = w[1];
        } else if (op == "save") {
            if (n != 3) return fail("save takes KEY VALUE");
            c.op = ScenarioCommand::Op::Save;
            c.text = w[1];
            // An unquoted number is saved as a number, anything else as text. So 5 is an Int, 5.0
            // and 1e3 are Floats, and "5" in quotes is Text. Whole numbers of 2147483648 or more
            // in size become Floats because they may not fit an int.
            if (!quoted[2] && Number(w[2], c.number)) {
                const bool whole =
                    w[2].find_first_of(".eE") == std::string::npos && std::fabs(c.number) < 2147483648.0;
                c.valueKind = whole ? ScenarioCommand::ValueKind::Int : ScenarioCommand::ValueKind::Float;
            } else {
                c.valueKind = ScenarioCommand::ValueKind::Text;
                // The text value travels in `method`, and the player reads it back from there.
                c.method = w[2];
            }
        } else if (op == "expect-saved") {
            static const char* const kCompares[] = {">", ">=", "<", "<=", "==", "!="};
            // Testing n first keeps w[2] from being read on a short line. The list also guarantees
            // the player one of six operators.
            const bool known =
                n == 4 && std::find(std::begin(kCompares), std::end(kCompares), w[2]) != std::end(kCompares);
            if (!known || !Number(w[3], c.number))
                return fail("expect-saved takes KEY >|>=|<|<=|==|!= NUMBER");
            c.op = ScenarioCommand::Op::ExpectSaved;
            c.text = w[1];
            c.compare = w[2];
        } else if (op == "expect-scene") {
            if (n != 4 || w[2] != "within" || !Number(w[3], c.seconds) || c.seconds < 0)
                return fail("expect-scene takes NAME within SECONDS");
            c.op = ScenarioCommand::Op::ExpectScene;
            c.text = w[1];
        } else if (op == "expect-text") {
            if (n != 3) return fail("expect-text takes OBJECT \"TEXT\"");
            c.op = ScenarioCommand::Op::ExpectText;
            c.text = w[1];
            // As with save, `method` carries the second word, here the text to look for.
            c.method = w[2];
        } else if (op == "scene") {
            if (n != 2) return fail("scene takes a scene name");
            c.op = ScenarioCommand::Op::Scene;
            c.text = w[1];
        } else {
            return fail("unknown command \"" + op + "\"");
        }
        sc.commands.push_back(std::move(c));
        if (nl == text.size()) break;
    }
    return sc;
}

// Reads the whole file in one go and uses its path as the scenario's name, so both parse errors
// and later failure messages say where they come from.
std::optional<Scenario> LoadScenario(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto sc = ParseScenario(ss.str(), error, path);
    if (!sc) error = path + ": " + error;
    return sc;
}

ScenarioPlayer::ScenarioPlayer(Engine& engine, Scenario scenario, double frameStep)
    : engine_(engine),
      scenario_(std::move(scenario)),
      step_(frameStep > 0 ? frameStep : 1.0 / 60),
      sink_(std::make_shared<MemoryLogSink>()) {
    // From here on log lines are collected, so an expectation can also match what was logged
    // before the first command ran.
    Log::AddSink(sink_);
    output = [](const std::string& line) {
        // Flushed line by line so that output is visible at once, even through a pipe or if the
        // run dies later.
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

ScenarioPlayer::~ScenarioPlayer() {
    // Pairs with AddSink in the constructor; without it the log would keep feeding a sink nobody
    // reads.
    Log::RemoveSink(sink_);
}

// Rounds up so that a wait is never shorter than asked: 0.05 s at 0.02 s a frame is 2.5, giving 3
// frames. The small subtraction absorbs floating-point noise, so a quotient of 6.0000000000001
// stays 6 instead of becoming 7.
int64_t ScenarioPlayer::FramesFor(double seconds) const {
    // Seconds are bounded when parsed; the cap keeps a player built by hand sane too.
    const double frames = std::ceil(seconds / step_ - 1e-9);
    return frames > 1e12 ? int64_t(1e12) : frames < 0 ? 0 : static_cast<int64_t>(frames);
}

// Records the failure and sets done_, but does not leave BeforeFrame by itself; each caller
// returns false right after.
void ScenarioPlayer::Fail(const ScenarioCommand& c, const std::string& what) {
    result_.ok = false;
    result_.line = c.line;
    result_.message = scenario_.name + " line " + std::to_string(c.line) + ": " + what;
    result_.frames = frames_;
    done_ = true;
    Log::Error("scenario failed: " + result_.message);
}

bool ScenarioPlayer::SeenSinceCursor(const std::string& text) {
    const auto lines = sink_->Lines();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) {
            logCursor_ = i + 1;
            return true;
        }
    return false;
}

// Returns true when the caller should run a frame and ask again, false when the scenario has
// ended. Within the loop, `continue` goes straight to the next command in the same frame, while
// `return true` lets a frame pass first.
bool ScenarioPlayer::BeforeFrame() {
    using Op = ScenarioCommand::Op;
    // In simulated time the network is instant: downloads started by the last
    // frame have ended before the next one, so a run goes the same every time.
    engine_.web().WaitUntilIdle(engine_.web().limits().timeoutSeconds + 1);
    while (!done_) {
        // Running out of commands is the only way to pass; an empty scenario passes on the first
        // call.
        if (pc_ >= scenario_.commands.size()) {
            done_ = true;
            result_.frames = frames_;
            Log::Info("scenario passed: " + scenario_.name);
            return false;
        }
        const ScenarioCommand& c = scenario_.commands[pc_];
        // Resets the per-command state. A framesLeft_ of -1 means the countdown has not been set
        // yet, which 0 could not express because it means time is up.
        auto next = [&] {
            ++pc_;
            framesLeft_ = -1;
            phase_ = 0;
        };
        Input& in = engine_.input();
        switch (c.op) {
            case Op::Wait:
                // A wait of 3 frames returns true three times, counting 2, 1, 0, and the fourth
                // call moves on without using a frame. A wait of 0 costs none.
                if (framesLeft_ < 0) framesLeft_ = FramesFor(c.seconds);
                if (framesLeft_ == 0) {
                    next();
                    continue;
                }
                --framesLeft_;
                return true;
            case Op::Down:
            case Op::Move:
            case Op::Up:
            case Op::Key:
            case Op::Focus:
            case Op::Scene:
                // These commands advance first and then give up a frame, so a press and a release
                // written on adjacent lines reach the engine in different frames.
                if (c.op == Op::Down)
                    in.PointerDown(c.position);
                else if (c.op == Op::Move)
                    in.PointerMove(c.position);
                else if (c.op == Op::Up)
                    in.PointerUp(c.position);
                else if (c.op == Op::Key)
                    c.keyDown ? in.KeyDown(c.key) : in.KeyUp(c.key);
                else if (c.op == Op::Focus)
                    engine_.SetInForeground(c.keyDown);
                else {
                    if (!engine_.HasScene(c.text)) {
                        Fail(c, "no scene named \"" + c.text + "\"");
                        return false;
                    }
                    engine_.LoadScene(c.text);
                }
                next();
                return true;
            case Op::Click: {
                // A click takes two frames: press in phase 0, release in phase 1. The command
                // stays current in between because next() is not called after the press.
                if (phase_ == 0) {
                    Object* o = engine_.FindLive(c.text);
                    if (!o) {
                        Fail(c, "click: no active object named \"" + c.text + "\"");
                        return false;
                    }
                    if (!o->rectTransform()) {
                        Fail(c, "click: \"" + c.text + "\" is not an interface object");
                        return false;
                    }
                    // The point is remembered so that the release lands where the press did, even
                    // if the object has moved or gone by then.
                    clickAt_ = o->rectTransform()->GetWorldRect().center();
                    in.PointerDown(clickAt_);
                    phase_ = 1;
                    return true;
                }
                in.PointerUp(clickAt_);
                next();
                return true;
            }
            case Op::Report:
                engine_.host().reports().Push(HostReport{c.text, c.method, c.argument});
                next();
                // Takes no frame, so several reports in a row are all queued before the next one
                // runs.
                continue;
            case Op::Expect:
                // The log is searched before the countdown is looked at. So "within 0" passes if
                // the line is already there, and a line logged during the last allowed frame still
                // counts.
                if (SeenSinceCursor(c.text)) {
                    next();
                    continue;
                }
                if (framesLeft_ < 0) framesLeft_ = FramesFor(c.seconds);
                if (framesLeft_ == 0) {
                    std::ostringstream s;
                    s << "expected a log line containing \"" << c.text << "\" within " << c.seconds
                      << " s; none came";
                    Fail(c, s.str());
                    return false;
                }
                --framesLeft_;
                return true;
            case Op::Screenshot:
                if (screenshot) {
                    if (!screenshot(c.text)) {
                        Fail(c, "could not write the screenshot " + c.text);
                        return false;
                    }
                } else {
                    Log::Info("scenario: screenshot " + c.text + " skipped (no window)");
                }
                next();
                continue;
            case Op::Save: {
                SettingsStore& store = engine_.settings();
                bool saved = false;
                switch (c.valueKind) {
                    case ScenarioCommand::ValueKind::Int:
                        // The cast fits because the parser picks Int only for whole numbers below
                        // 2147483648 in size.
                        saved = store.SetInt(c.text, static_cast<int>(c.number));
                        break;
                    case ScenarioCommand::ValueKind::Float:
                        saved = store.SetFloat(c.text, static_cast<float>(c.number));
                        break;
                    case ScenarioCommand::ValueKind::Text:
                        saved = store.SetString(c.text, c.method);
                        break;
                }
                if (!saved) {
                    Fail(c, "could not save \"" + c.text + "\"");
                    return false;
                }
                next();
                continue;
            }
            case Op::ExpectSaved: {
                SettingsStore& store = engine_.settings();
                double value = 0;
                switch (store.KindOf(c.text)) {
                    case SettingsStore::Kind::Int:
                        value = store.GetInt(c.text);
                        break;
                    case SettingsStore::Kind::Float:
                        value = store.GetFloat(c.text);
                        break;
                    // A key of any other kind, such as text, cannot be compared with a number, so
                    // the failure shows what is there instead.
                    default: {
                        std::string shown;
                        DescribeSetting(engine_, c.text, shown);
                        Fail(c, "expected a saved number under \"" + c.text + "\"; it is " + shown);
                        return false;
                    }
                }
                const std::string& op = c.compare;
                // Compared as doubles, though save narrows fractions to float first. After saving
                // 0.1, == 0.1 can fail because the two roundings differ, while 0.5 is exact in
                // both; a pair of bounds suits such values better.
                const bool holds = op == ">"    ? value > c.number
                                   : op == ">=" ? value >= c.number
                                   : op == "<"  ? value < c.number
                                   : op == "<=" ? value <= c.number
                                   : op == "==" ? value == c.number
                                                : value != c.number;
                if (!holds) {
                    std::ostringstream s;
                    s << "expected saved \"" << c.text << "\" " << op << " " << c.number << "; it is "
                      << value;
                    Fail(c, s.str());
                    return false;
                }
                next();
                continue;
            }
            case Op::ExpectScene:
                // Tests the state as it is now, without a log cursor, so a scene that is already
                // active passes at once and the same check may be repeated.
                if (engine_.activeScene().name() == c.text) {
                    next();
                    continue;
                }
                if (framesLeft_ < 0) framesLeft_ = FramesFor(c.seconds);
                if (framesLeft_ == 0) {
                    Fail(c, "expected the scene \"" + c.text + "\" within " + std::to_string(c.seconds) +
                                " s; the scene is \"" + engine_.activeScene().name() + "\"");
                    return false;
                }
                --framesLeft_;
                return true;
            case Op::ExpectText: {
                // Checked once with no countdown, so a script must wait first if the text takes
                // time to appear.
                Object* o = engine_.FindLive(c.text);
                const Text* t = o ? o->GetComponent<Text>() : nullptr;
                // The object's own text wins; otherwise a child's is used, so a button can be
                // named to check its label.
                if (o && !t) t = o->GetComponentInChildren<Text>();
                if (!t) {
                    Fail(c, o ? "expect-text: \"" + c.text + "\" has no text"
                              : "expect-text: no active object named \"" + c.text + "\"");
                    return false;
                }
                if (t->text.find(c.method) == std::string::npos) {
                    Fail(c, "expected the text of \"" + c.text + "\" to contain \"" + c.method +
                                "\"; it is \"" + t->text + "\"");
                    return false;
                }
                next();
                continue;
            }
            case Op::Print: {
                std::string value;
                // On failure `value` holds the reason rather than a setting, and it becomes the
                // message.
                if (!DescribeSetting(engine_, c.text, value)) {
                    Fail(c, value);
                    return false;
                }
                // `output` can be replaced, or emptied to silence printing.
                if (output) output(c.text + " = " + value);
                next();
                continue;
            }
        }
    }
    // Reached when a caller asks again after the end; the stored result stays as it was.
    return false;
}

// Plays a private copy of the scenario to its end. BeforeFrame must come ahead of Frame so that
// input is in place when the frame runs, and a frame is run only when it returned true.
ScenarioResult RunScenario(Engine& engine, const Scenario& scenario, double frameStep) {
    ScenarioPlayer player(engine, scenario, frameStep);
    while (player.BeforeFrame()) {
        engine.Frame(player.frameStep());
        player.AfterFrame();
    }
    return player.result();
}

}  // namespace pe
