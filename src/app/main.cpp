// primordial: the game's executable. Picks the backends and the host, opens the
// first scene and runs the loop (in a window, or headless at a fixed step).
#include <cstdio>
#include <filesystem>

#include "app/options.h"
#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;

int RunHeadless(pe::Engine& engine, const app::Options& o) {
    long frames = 0;
    if (o.frames) frames = *o.frames;
    else if (o.seconds) frames = static_cast<long>(*o.seconds / kHeadlessStep + 0.5);
    else frames = 600;
    for (long i = 0; i < frames; ++i) engine.Frame(kHeadlessStep);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    auto options = app::ParseOptions(argc, argv, code);
    if (!options) return code;
    const app::Options& o = *options;

    pe::EngineSettings settings;
    settings.seed = o.seed;
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
    pe::Engine engine(settings);
    if (!app::ConfigureEngine(engine, o)) return 1;

    app::RegisterScenes(engine);
    const std::string first = o.scene.empty() ? app::DefaultFirstScene() : o.scene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "primordial: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    engine.LoadSceneNow(first);
    if (o.headless) return RunHeadless(engine, o);
    return app::RunInWindow(engine, o);
}
