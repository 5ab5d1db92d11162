// primordial: the game's executable. Picks the backends and the host, opens the
// first scene and runs the loop (in a window, or headless at a fixed step).
#include <cstdio>
#include <memory>
#include <optional>

#include "app/configuration.h"
#include "app/desktop_link.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scenario/scenario.h"
#include "game/autoplay/AutoPlayer.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;

long FrameBudget(const app::Options& o, long fallback) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<long>(*o.seconds / kHeadlessStep + 0.5);
    return fallback;
}

// The runner has logged how the scenario went.
int Finish(const pe::ScenarioPlayer& player) {
    return player.result().failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    auto options = app::ParseOptions(argc, argv, code);
    if (!options) return code;
    const app::Options& o = *options;
    if (o.headless && !o.screenshots.empty()) {
        // A screenshot asked for and never written would look like a success.
        for (const auto& [file, seconds] : o.screenshots)
            std::fprintf(stderr,
                         "primordial: screenshot %s cannot be written: a headless run has no window\n",
                         file.c_str());
        return 2;
    }

    pe::EngineSettings settings;
    settings.seed = o.seed;
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
    pe::Engine engine(settings);

    // Everything the command line names is checked before anything is
    // written (the save folder, the log file).
    app::RegisterScenes(engine);
    const std::string first = o.scene.empty() ? app::DefaultFirstScene() : o.scene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "primordial: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    std::optional<pe::Scenario> parsed;
    if (!o.scenario.empty()) {
        std::string error;
        parsed = pe::LoadScenario(o.scenario, error);
        if (!parsed) {
            std::fprintf(stderr, "primordial: %s\n", error.c_str());
            return 2;
        }
    }

    if (!app::ConfigureEngine(engine, o)) return 1;
    std::unique_ptr<pe::ScenarioPlayer> scenario;
    if (parsed) scenario = std::make_unique<pe::ScenarioPlayer>(engine, std::move(*parsed), kHeadlessStep);
    engine.LoadSceneNow(first);
    pe::AutoPlayer* autoplayer = o.autoplay ? pe::autoplay::Install(engine) : nullptr;

    if (o.headless) {
        // Nothing draws a headless run's GUI labels: their pass is left out.
        engine.SetGuiWithoutRenderer(false);
        // An autoplay run ends when the chain is complete, or fails after four
        // hours of game time (or at the budget given).
        constexpr long kAutoplayCap = static_cast<long>(4 * 3600 / kHeadlessStep);
        const long budget = FrameBudget(o, autoplayer ? kAutoplayCap : scenario ? -1 : 600);
        for (long i = 0; budget < 0 || i < budget; ++i) {
            if (autoplayer && autoplayer->finished) break;
            if (scenario && !scenario->BeforeFrame()) break;
            engine.Frame(kHeadlessStep);
            if (scenario) scenario->AfterFrame();
        }
        if (autoplayer && !o.frames && !o.seconds && !autoplayer->finished) {
            std::fprintf(stderr, "autoplay: the chain was not completed in four hours of game time\n");
            return 1;
        }
        return scenario ? Finish(*scenario) : 0;
    }

    if (scenario)
        scenario->screenshot = [](const std::string& path) {
            const pe::desktop::ModuleApi* desktop = app::Desktop();
            if (desktop) desktop->requestScreenshot(path);
            return desktop != nullptr;
        };
    // --seconds and --frames are handed to the window, which counts its own
    // clock: real time, or simulated time when a scenario runs.
    bool started = false;
    const int rc = app::RunInWindow(engine, o, [&](pe::Engine&) {
        if (!scenario) return true;
        if (started) scenario->AfterFrame();
        started = true;
        return scenario->BeforeFrame();
    });
    if (rc != 0) return rc;
    return scenario ? Finish(*scenario) : 0;
}
