// Scenario scripts: parsing and playing them against a small scene.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/host/bridge.h"
#include "engine/scenario/scenario.h"
#include "engine/store/settings_store.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"

using namespace pe;

namespace {

// Answers one host report by logging it; logs key presses.
class Listener : public Behaviour<Listener> {
    PE_COMPONENT(Listener)
  public:
    // A report without an argument is logged with "-" in its place, so the line still has three
    // parts after a command that gives none.
    bool ReceiveReport(std::string_view method, const std::optional<std::string>& arg) override {
        Log::Info("report " + std::string(method) + " " + arg.value_or("-"));
        return true;
    }
    // Polled once per frame. The frame number comes last in the text, so a script can expect the
    // fixed start "space pressed" without knowing on which frame the key arrived.
    void Update() override {
        if (Input::GetKeyDown(Key::Space))
            Log::Info("space pressed at frame " + std::to_string(Time::frameCount()));
    }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and a
// freshly loaded menu scene.
struct ScenarioTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.RegisterScene("menu", [] {
            Object* canvas = ui::CreateCanvas("Canvas");
            // The position is an offset from the centre of the canvas and the size is in canvas
            // units. PointerCommandsUseBottomLeftPixels depends on these numbers, so moving the
            // button means working out its pixels again.
            Object* b = ui::CreateElement("PlayButton", canvas, Vec2(300, -200), Vec2(240, 100));
            ui::AddImage(b, art::White());
            ui::AddButton(b, [] { Log::Info("play button clicked"); });
            // A plain object with no interface element: it receives the reports, and it also
            // serves as the wrong kind of target for a click in FailuresNameTheLine.
            Object::Create("ADManager")->AddComponent<Listener>();
        });
        engine.RegisterScene("other", [] { Object::Create("Other"); });
        // Loaded before any script runs, because the first command may already look for an object
        // by name.
        engine.LoadSceneNow("menu");
    }
    // A parse error is recorded as a test failure and also comes back as a failed result, so the
    // empty scenario is never dereferenced and the caller can go on checking.
    ScenarioResult Run(const std::string& text) {
        std::string error;
        auto sc = ParseScenario(text, error);
        EXPECT_TRUE(sc) << error;
        return sc ? RunScenario(engine, *sc) : ScenarioResult{false, error};
    }
};

TEST_F(ScenarioTest, ClickReportKeyAndSceneSwitch) {
    const auto r = Run(R"(# a person plays the menu
wait 0.5
click PlayButton
expect "play button clicked" within 0.1
report ADManager onVideoComplete "watched to the end"
expect "report onVideoComplete watched to the end" within 0.1
key down space        # trailing comment
key up space
expect "space pressed" within 0.1
screenshot shot.png
scene other
)");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(engine.activeScene().name(), "other");
    // The wait makes up the 30: 0.5 s at 60 frames a second. The other 6 frames belong to the
    // commands after it, 36 in all. A command that starts to take more or fewer frames changes
    // this sum.
    EXPECT_EQ(r.frames, 30 + 2 + 1 + 1 + 1 + 1);
}

TEST_F(ScenarioTest, PointerCommandsUseBottomLeftPixels) {
    ScopedLogCapture capture;
    // The button sits 300 units right of and 200 below the centre: at 1280 x 720, (840, 226.7).
    EXPECT_TRUE(Run("down 840 227\nup 840 227\nexpect \"play button clicked\" within 0").ok);
    // 493 is 720 - 227, the same point counted from the top edge. At 1280 x 720 a canvas unit is
    // 2/3 of a pixel, so the button covers y from about 193 to 260 and this press misses it. If
    // the player measured y from the top, this run would pass and the one before it would fail.
    EXPECT_FALSE(Run("down 840 493\nup 840 493\nexpect \"play button clicked\" within 0.2").ok);
}

TEST_F(ScenarioTest, FailuresNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"wait 0.1\nexpect \"never\" within 0.5", 2, "expected a log line containing \"never\" within 0.5 s"},
        {"click NoSuchButton", 1, "no active object named \"NoSuchButton\""},
        {"\n\nclick ADManager", 3, "is not an interface object"},
        {"scene nowhere", 1, "no scene named \"nowhere\""},
    };
    // All cases run on the fixture's one engine, so each must leave the menu scene in place for
    // those that follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Declared inside the loop so that "scenario failed" has to come from this case and not
        // from an earlier one.
        ScopedLogCapture capture;
        const auto r = Run(c.script);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.line, c.line);
        // Searched for as a part of the message, since some cases give only its tail.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_TRUE(capture.Contains("scenario failed"));
    }
    // An expect waits its full time in frames: 0.5 s is 30 frames after the 6 of the wait.
    EXPECT_EQ(Run("wait 0.1\nexpect \"never\" within 0.5").frames, 36);
}

TEST_F(ScenarioTest, EachExpectConsumesTheLineItMatched) {
    ScopedLogCapture capture;
    // One click logs one line: the second expect must not match it again.
    const auto r =
        Run("click PlayButton\nexpect \"play button clicked\" within 0.1\nexpect \"play button clicked\" "
            "within 0.1");
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.line, 3);
}

TEST_F(ScenarioTest, PrintShowsSavedValuesByKind) {
    engine.settings().SetInt("currentLev", 7);
    engine.settings().SetFloat("volume", 0.5f);
    engine.settings().SetString("sceneName", "game");
    std::string error;
    // The last key is never set above, which covers the output for a missing value.
    auto sc = ParseScenario("print currentLev\nprint volume\nprint sceneName\nprint levelUnLock", error);
    ASSERT_TRUE(sc) << error;
    // Driven by hand instead of through Run, because the output hook has to be in place before the
    // first command is played.
    ScenarioPlayer player(engine, *sc);
    std::vector<std::string> printed;
    // The loop below asks BeforeFrame whether another frame is wanted, runs it with the player's
    // own step, and stops at the first false. Only then is the result read.
    player.output = [&](const std::string& line) { printed.push_back(line); };
    while (player.BeforeFrame()) engine.Frame(player.frameStep());
    EXPECT_TRUE(player.result().ok);
    // Text is printed in quotes and numbers are not, so the kind of a saved value can be told from
    // the output.
    EXPECT_EQ(printed, (std::vector<std::string>{"currentLev = 7", "volume = 0.5", "sceneName = \"game\"",
                                                 "levelUnLock = (not set)"}));
}

TEST_F(ScenarioTest, SaveWritesByKindAndExpectSavedCompares) {
    // The way a value is written picks its kind: 3 is stored as an int, 0.25 as a float and "12"
    // in quotes as a string.
    const auto r =
        Run("save currentLev 3\nsave volume 0.25\nsave sceneName \"12\"\n"
            "expect-saved currentLev == 3\nexpect-saved currentLev > 2\nexpect-saved volume < 0.5\n"
            "expect-saved volume >= 0.25\nexpect-saved currentLev != 4");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.frames, 0);  // neither takes a frame
    EXPECT_EQ(engine.settings().KindOf("currentLev"), SettingsStore::Kind::Int);
    EXPECT_EQ(engine.settings().GetInt("currentLev"), 3);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("volume"), 0.25f);
    // A quoted number is text.
    EXPECT_EQ(engine.settings().GetString("sceneName"), "12");

    // An unset key fails even against >= 0, although reading it as an int would give 0, and text
    // never equals a number. An unquoted word such as game is saved as text.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"save getExpValue 0\nexpect-saved getExpValue > 0", "expected saved \"getExpValue\" > 0; it is 0"},
        {"expect-saved nothingHere >= 0", "it is (not set)"},
        {"save sceneName game\nexpect-saved sceneName == 0", "it is \"game\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScopedLogCapture capture;
        const auto f = Run(c.script);
        EXPECT_TRUE(f.failed());
        EXPECT_EQ(f.line, 2 - (c.script[0] == 'e'));
        EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
    }
}

TEST(ScenarioParse, RejectsMalformedLines) {
    // Between them these cover missing arguments, negative or non-numeric numbers, an unknown
    // command, key action, key name or operator, a wrong word in place of within, and a quote that
    // is never closed.
    const char* bad[] = {"wait",
                         "wait -1",
                         "wait soon",
                         "down 10",
                         "move a b",
                         "key press space",
                         "key down tab",
                         "expect \"x\" in 2",
                         "expect \"unterminated within 2",
                         "report ADManager",
                         "jump 3",
                         "click",
                         "save currentLev",
                         "expect-saved getExpValue 0",
                         "expect-saved getExpValue => 0",
                         "expect-saved getExpValue > many"};
    for (const char* line : bad) {
        std::string error;
        // A valid line goes first, so the error must carry the number of the bad line and not just
        // a constant 1.
        EXPECT_FALSE(ParseScenario(std::string("wait 1\n") + line, error)) << line;
        // With a start position of 0, rfind can match only at the beginning, so 0 means that the
        // message starts with this prefix.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
    std::string error;
    // Quotes allow a space in an object name, and \" inside them stands for a plain quote. The
    // trailing remark and the blank lines yield no command, which leaves two.
    auto sc =
        ParseScenario("click \"Panel/Close Button\"  # quoted\nreport A b \"say \\\"hi\\\"\"\n\n", error);
    ASSERT_TRUE(sc) << error;
    ASSERT_EQ(sc->commands.size(), 2u);
    EXPECT_EQ(sc->commands[0].text, "Panel/Close Button");
    // Compared as an optional, so a missing argument fails the check instead of being
    // dereferenced.
    EXPECT_EQ(sc->commands[1].argument, std::optional<std::string>("say \"hi\""));
}

}  // namespace
