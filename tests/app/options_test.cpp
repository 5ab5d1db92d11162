// The executable's command line: every bad value exits with status 2 and one
// message naming the option and what it accepts, before anything is written;
// a save folder that cannot be written does not stop the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/shell_run.h"

namespace fs = std::filesystem;

namespace {

using GameRun = testsupport::ShellRun;

// Runs the game with the arguments (a shell word list) and waits for it.
GameRun Primordial(const std::string& args) {
    // The words reach the shell unquoted, so a value holding a blank, quote or other shell
    // character would be split or interpreted before the game saw it.
    return testsupport::Shell(std::string(PRIMORDIAL_BINARY) + " " + args);
}

// Gives each test a new folder of its own. dir_ exists from the start, while save_ is only a path
// inside it, so a test can tell whether the game created it or can put something else there first.
class Options : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pe-options-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        save_ = dir_ + "/save";
    }
    void TearDown() override {
        std::error_code ec;
        // Entries can be deleted only from a folder its owner may write and search, so those
        // rights are added back first. With ec a failure here does not throw, and the removal is
        // still tried.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }
    std::string dir_, save_;
};

}  // namespace

TEST_F(Options, EveryBadValueExitsWithTwoBeforeAnythingIsWritten) {
    struct Case {
        std::string args;
        std::string message;  // the first line, after "primordial: "
    };
    // Several values sit just past a limit: 101 for a maximum of 100, and 18446744073709551616,
    // which is 2^64 and one more than 64 bits hold. The 300 nines are echoed as the first 40, then
    // "..." and the full length, so the message stays short.
    const Case cases[] = {
        {"--seconds nan", "--seconds expects a number of seconds from 0.001 to 1000000, got \"nan\""},
        {"--seconds 1e300", "--seconds expects a number of seconds from 0.001 to 1000000, got \"1e300\""},
        {"--seconds -1", "--seconds expects a number of seconds from 0.001 to 1000000, got \"-1\""},
        {"--seconds " + std::string(300, '9'),
         "--seconds expects a number of seconds from 0.001 to 1000000, got \"" + std::string(40, '9') +
             "...\" (300 characters)"},
        {"--frames 0", "--frames expects a whole number from 1 to 100000000, got \"0\""},
        {"--frames 2.5", "--frames expects a whole number from 1 to 100000000, got \"2.5\""},
        {"--seed -5", "--seed expects a whole number from 0 to 18446744073709551615, got \"-5\""},
        {"--seed 18446744073709551616",
         "--seed expects a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        {"--ad-mode 101", "--ad-mode expects a whole number from 0 to 100, got \"101\""},
        {"--window 00x00",
         "--window expects WxH such as 1280x720, each side from 64 to 16384 pixels, got \"00x00\""},
        {"--window 1280x",
         "--window expects WxH such as 1280x720, each side from 64 to 16384 pixels, got \"1280x\""},
        {"--window 99999x720",
         "--window expects WxH such as 1280x720, each side from 64 to 16384 pixels, got \"99999x720\""},
        {"--date 2026-02-31",
         "--date expects a calendar date YYYY-MM-DD such as 2026-02-28, got \"2026-02-31\""},
        {"--date 2025-02-29",
         "--date expects a calendar date YYYY-MM-DD such as 2026-02-28, got \"2025-02-29\""},
        {"--screenshot shot.png@nan",
         "--screenshot expects a number of seconds after FILE@ from 0 to 1000000, got \"nan\""},
        {"--screenshot shot.png", "--screenshot expects FILE@SECONDS, got \"shot.png\""},
        {"--flavour abroad", "--flavour: abroad not in {overseas,domestic}"},
        {"--no-such-option", "The following argument was not expected: --no-such-option"},
        {"--seconds 1 --frames 2", "give either --seconds or --frames, not both"},
        {"--scene Nowhere", "no scene named \"Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r = Primordial("--headless --save-dir " + save_ + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        // The whole first line must match, so nothing may be printed ahead of the message; later
        // lines are not compared. Without a newline find gives npos and substr takes all the
        // output.
        EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "primordial: " + c.message);
        // All cases share save_, so each starts without the folder only because those before it
        // left none.
        EXPECT_FALSE(fs::exists(save_)) << "the save folder was made";
    }
    // Leap days that exist are fine.
    EXPECT_EQ(Primordial("--headless --frames 1 --save-dir " + save_ + " --date 2028-02-29").status, 0);
}

TEST_F(Options, ABadScenarioLineExitsWithTwoBeforeAnythingIsWritten) {
    struct Case {
        const char* line;
        const char* message;
    };
    // 1e300 and 5e7 are finite numbers above 86400, the seconds in a day. nan compares false with
    // both ends of a range, so a check that only looks for "too small" or "too large" would let it
    // through.
    const Case cases[] = {
        {"wait 1e300", "line 1: wait takes a number of seconds from 0 to 86400, got \"1e300\""},
        {"wait 5e7", "line 1: wait takes a number of seconds from 0 to 86400, got \"5e7\""},
        {"wait nan", "line 1: wait takes a number of seconds from 0 to 86400, got \"nan\""},
        {"expect \"x\" within 1e300",
         "line 1: expect takes \"TEXT\" within SECONDS, from 0 to 86400 seconds, got \"1e300\""},
        {"down 1e300 5", "line 1: down takes pixel coordinates X Y from -1000000 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string scn = dir_ + "/bad.scn";
        // Mode "w" empties the file the previous case left. The line goes in without a newline, so
        // an unterminated last line must be read too, and fclose has to flush it before the game
        // starts.
        FILE* f = std::fopen(scn.c_str(), "w");
        std::fputs(c.line, f);
        std::fclose(f);
        const GameRun r = Primordial("--headless --save-dir " + save_ + " --scenario " + scn);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "primordial: " + scn + ": " + c.message);
        EXPECT_FALSE(fs::exists(save_));
    }
}

// A plain file in the path makes creation fail for every user, root included, which permission
// bits would not do. The default log lies inside the save folder, so one obstacle causes both
// messages.
TEST_F(Options, AnUnwritableSaveFolderOrLogStillPlays) {
    // A file where the save folder should be: nothing can be made inside it.
    {
        std::FILE* f = std::fopen(save_.c_str(), "w");
        std::fclose(f);
    }
    GameRun r = Primordial("--headless --frames 30 --scene game --save-dir " + save_);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("primordial: cannot create the save folder " + save_), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("primordial: cannot write the log file " + save_ +
                            "/primordial.log (Not a directory); logging to standard error only"),
              std::string::npos);
    EXPECT_NE(r.output.find("progress will not be kept"), std::string::npos);
    EXPECT_NE(r.output.find("===Start=="), std::string::npos);  // the game ran

    // A log file that cannot be opened: the game runs and logs to standard error.
    fs::remove(save_);
    // With the file gone save_ can be created again, which leaves the log as the obstacle: dir_ is
    // an existing folder and cannot be opened for writing.
    r = Primordial("--headless --frames 30 --save-dir " + save_ + " --log " + dir_);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("primordial: cannot write the log file " + dir_ + " (Is a directory)"),
              std::string::npos)
        << r.output;
}
