// The sound settings through the executable: M mutes and the volume keys step
// the volume; both are kept in the settings store, so a restart brings them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program twice as separate processes on one save directory, so the second run can
// learn the mute state and volume only from what the first one stored. Each run writes its
// scenario to a file, passes it on the command line and gives back the exit status with the
// captured output.
struct RunResult {
    int status;
    std::string output;
};

RunResult Play(const fs::path& dir, const std::string& name, const std::string& scenario) {
    const fs::path file = dir / (name + ".scn"), out = dir / (name + ".out");
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(file) << scenario;
    const std::string cmd = std::string(PRIMORDIAL_BINARY) +
                            " --headless --scene game --ad-mode 0 --save-dir " + (dir / "save").string() +
                            " --scenario " + file.string() + " > " + out.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    // The exit code has a meaning only after a normal exit; a run ended by a signal becomes -1,
    // which cannot pass for success.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, text.str()};
}

TEST(SoundSettingsTest, MuteAndVolumeSurviveARestart) {
    const fs::path dir = fs::temp_directory_path() / ("pe_sound_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const RunResult first = Play(dir, "first",
                                 "wait 0.5\n"
                                 "key down minus\nkey up minus\nkey down minus\nkey up minus\n"
                                 "expect \"volume 80%\" within 0.5\n"
                                 "key down m\nkey up m\n"
                                 "expect \"sound muted\" within 0.5\n"
                                 "expect-saved soundMuted == 1\n");
    // The second run reads what this one saved, so going on after a failure would only add a
    // misleading second one.
    ASSERT_EQ(first.status, 0) << first.output;
    const RunResult second = Play(dir, "second",
                                  "wait 0.2\n"
                                  "expect-saved soundMuted == 1\n"
                                  "key down m\nkey up m\n"
                                  "expect \"sound on, volume 80%\" within 0.5\n"
                                  "expect-saved soundMuted == 0\n");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("sound is muted"), std::string::npos) << second.output;
    fs::remove_all(dir);
}

}  // namespace
