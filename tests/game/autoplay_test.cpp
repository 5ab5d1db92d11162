// The autoplay driver plays the whole chain headless, from a fresh save to the
// completion panel and back to the start scene.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_scene.h"
#include "content/scenes/start_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "host/desktop_host.h"
#include "host/scripted_host.h"

namespace {

using namespace pe;

struct ChainRun {
    bool spawned = false;  ///< The game scene made a player creature.
    std::vector<autoplay::LevelRecord> records;
    bool finished = false;
    int savedLevel = -1;
    std::string scene;
    double gameSeconds = 0;
};

enum class HostKind { Scripted, Desktop };

struct ChainStart {
    /// The scripted host answers advert mode 0 (no adverts); the desktop host
    /// shows what a player meets by default: banners, interstitials, videos, toasts.
    HostKind host = HostKind::Scripted;
    int level = 0;               ///< Saved level before the game scene opens.
    bool enemiesStill = false;   ///< The pause flag already set, as after touching a pufferfish.
    size_t stopAfterLevels = 0;  ///< Stop once this many levels are done (0: play on).
};

ChainRun PlayChain(uint64_t seed, double maxGameSeconds, const ChainStart& start = {}) {
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
    EngineSettings s;
    s.seed = seed;
    s.screenWidth = 1280;
    s.screenHeight = 720;
    ScopedLogCapture log;
    Engine engine(s);
    if (start.host == HostKind::Desktop) {
        host::DesktopHostSettings hs;
        hs.adMode = 1;
        hs.domestic = true;
        engine.SetHost(std::make_unique<host::DesktopHost>(hs));
    } else {
        auto host = std::make_unique<host::ScriptedHost>();
        host->SetActivityAnswer("getGGtype", 0);
        engine.SetHost(std::move(host));
    }
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    content::RegisterGameScene(engine);
    content::RegisterStartScene(engine);
    if (start.level > 0) DataSave::getInstance().SetCurrentLevel(start.level);
    GameUtil::GetInstance().isStopGame = start.enemiesStill;
    engine.LoadSceneNow("game");
    autoplay::Options o;
    o.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    AutoPlayer* player = autoplay::Install(engine, o);
    Ref<AutoPlayer> handle = player;
    engine.RunFrames(30, 1.0 / 30);
    ChainRun r;
    if (Object* pool = Find("PlayerPool"))
        for (const auto& c : pool->children()) r.spawned = r.spawned || c->activeInHierarchy();
    if (!r.spawned) return r;
    while (engine.time() < maxGameSeconds && !handle->finished &&
           (start.stopAfterLevels == 0 || handle->records.size() < start.stopAfterLevels))
        engine.RunFrames(30, 1.0 / 30);
    r.records = handle->records;
    r.finished = handle->finished;
    r.savedLevel = DataSave::getInstance().GetCurrentLevel();
    r.scene = engine.activeScene().name();
    r.gameSeconds = engine.time();
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
    return r;
}

struct ChainCase {
    HostKind host;
    uint64_t seed;
};

class AutoplayChain : public ::testing::TestWithParam<ChainCase> {};

// Each seed is its own case so that they can run side by side.
TEST_P(AutoplayChain, PlaysEveryLevelToTheCompletionPanel) {
    ChainStart start;
    start.host = GetParam().host;
    const ChainRun r = PlayChain(GetParam().seed, 19 * 240.0, start);
    if (!r.spawned) GTEST_SKIP() << "the game scene spawns no player creature in this build";
    EXPECT_TRUE(r.finished) << "stopped after " << r.records.size() << " levels, " << r.gameSeconds << " s";
    EXPECT_EQ(r.scene, "StartScene");
    EXPECT_EQ(r.savedLevel, 19);
    ASSERT_EQ(r.records.size(), 19u);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(r.records[static_cast<size_t>(i)].level, i);
}

// Touching a pufferfish or squid stops every enemy where it is until the species
// dialog closes. The creature must neither stay pressed against the still
// pufferfish nor chase prey that stands behind the arena's wall.
TEST(AutoplayTest, FinishesASeaLevelWhileTheEnemiesStandStill) {
    for (int level : {9, 16}) {
        SCOPED_TRACE(level);
        const ChainRun r = PlayChain(11, 400.0, {HostKind::Scripted, level, true, 1});
        if (!r.spawned) GTEST_SKIP() << "the game scene spawns no player creature in this build";
        ASSERT_EQ(r.records.size(), 1u) << "no evolution in " << r.gameSeconds << " s";
        EXPECT_EQ(r.records[0].level, level);
        EXPECT_EQ(r.savedLevel, level + 1);
    }
}

// A driver that cannot get on (here the joystick pad is gone) says every ten
// minutes what it sees, so that a stuck run tells where it stuck.
TEST(AutoplayTest, SaysWhatItSeesWhenALevelGoesOnFarTooLong) {
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
    ScopedLogCapture log;
    Engine engine(EngineSettings{.seed = 3});
    auto host = std::make_unique<host::ScriptedHost>();
    host->SetActivityAnswer("getGGtype", 0);
    engine.SetHost(std::move(host));
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    content::RegisterGameScene(engine);
    engine.LoadSceneNow("game");
    std::vector<std::string> lines;
    autoplay::Options o;
    o.print = [&](const std::string& line) { lines.push_back(line); };
    autoplay::Install(engine, o);
    engine.RunFrames(30, 1.0 / 30);
    Object* pad = Find("rockerBg");
    ASSERT_NE(pad, nullptr);
    pad->SetActive(false);
    engine.RunFrames(30 * 590, 1.0 / 30);
    EXPECT_TRUE(lines.empty()) << lines.front();
    engine.RunFrames(30 * 630, 1.0 / 30);
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind(i == 0 ? "autoplay: level 0 still going after 600 s"
                                        : "autoplay: level 0 still going after 1200 s",
                                 0),
                  0u);
        EXPECT_NE(
            lines[i].find("scene game; open: nothing; host shows: nothing; a creature in play; hand free"),
            std::string::npos);
    }
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, AutoplayChain,
    ::testing::Values(ChainCase{HostKind::Scripted, 11}, ChainCase{HostKind::Scripted, 23},
                      ChainCase{HostKind::Scripted, 37}, ChainCase{HostKind::Scripted, 2},
                      ChainCase{HostKind::Desktop, 1}, ChainCase{HostKind::Desktop, 3},
                      ChainCase{HostKind::Desktop, 11}, ChainCase{HostKind::Desktop, 29},
                      ChainCase{HostKind::Desktop, 44}),
    [](const ::testing::TestParamInfo<ChainCase>& info) {
        return std::string(info.param.host == HostKind::Desktop ? "desktopHost" : "scriptedHost") + "_seed" +
               std::to_string(info.param.seed);
    });

}  // namespace

namespace {

// Reads one line from `fd` (without its newline); false at the end.
bool ReadLine(int fd, std::string& line) {
    line.clear();
    char ch;
    while (read(fd, &ch, 1) == 1) {
        if (ch == '\n') return true;
        line += ch;
    }
    return !line.empty();
}

TEST(AutoplayExecutable, EachLevelLineReachesAPipeWhileTheRunGoesOn) {
    // A watcher of a piped run sees each level as it ends, not all at the exit.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pe-autoplay-XXXXXX").string();
    const std::string saveDir = mkdtemp(tmpl.data());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        execl(PRIMORDIAL_BINARY, PRIMORDIAL_BINARY, "--headless", "--autoplay", "--seed", "5", "--ad-mode",
              "0", "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string line;
    ASSERT_TRUE(ReadLine(fds[0], line));
    EXPECT_EQ(line.rfind("autoplay: level 0 done in ", 0), 0u) << line;
    // The next level is still being played: its line is not there yet.
    pollfd next{fds[0], POLLIN, 0};
    EXPECT_EQ(poll(&next, 1, 0), 0) << "the lines came all at once";
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the first line came only when the run ended";
    int levels = 1;
    while (ReadLine(fds[0], line))
        if (line.rfind("autoplay: level ", 0) == 0) ++levels;
    close(fds[0]);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(levels, 19);
    std::filesystem::remove_all(saveDir);
}

}  // namespace
