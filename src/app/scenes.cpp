#include "app/scenes.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"

namespace app {

bool ConfigureEngine(pe::Engine& engine, const Options& o) {
    (void)engine;
    if (!o.logFile.empty() && !pe::Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "primordial: cannot write the log file %s\n", o.logFile.c_str());
        return false;
    }
    return true;
}

void RegisterScenes(pe::Engine& engine) {
    engine.RegisterScene("game", [] { pe::Object::Create("Main Camera"); });
}

std::string DefaultFirstScene() { return "game"; }

int RunInWindow(pe::Engine& engine, const Options& o) {
    std::fprintf(stderr, "primordial: the window is not available in this build; use --headless\n");
    (void)engine;
    (void)o;
    return 1;
}

}  // namespace app
