/*
 * Prepares the engine for a run and supplies its first scene. ConfigureEngine turns the parsed
 * options into a save folder, a log, a settings store, resource roots and a clock date, and
 * reports the failures it checks for on stderr. RegisterScenes provides the builder for the name
 * that DefaultFirstScene returns, so the two strings must stay the same. RunInWindow leaves the
 * engine alone, prints a message and returns 1.
 */
#include "app/scenes.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/util/clock.h"
#include "engine/util/resources.h"

#ifndef PRIMORDIAL_SOURCE_RESOURCES
#define PRIMORDIAL_SOURCE_RESOURCES ""
#endif

namespace app {

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working directory stands in, so the resource lookup still
    // has a folder to try.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

// Returns false at the first failure it checks for and rolls nothing back: a bad date is found
// last, with the log already open and the settings store set.
bool ConfigureEngine(pe::Engine& engine, const Options& o) {
    namespace fs = std::filesystem;
    const std::string saveDir = o.saveDir.empty() ? pe::SettingsStore::DefaultSaveDir() : o.saveDir;
    std::error_code ec;
    fs::create_directories(saveDir, ec);
    if (ec) {
        std::fprintf(stderr, "primordial: cannot create the save folder %s: %s\n", saveDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    // The default log lies inside the save folder, which is why that folder is created first.
    const std::string logFile = o.logFile.empty() ? (fs::path(saveDir) / "primordial.log").string() : o.logFile;
    if (!pe::Log::OpenFile(logFile)) {
        std::fprintf(stderr, "primordial: cannot write the log file %s\n", logFile.c_str());
        return false;
    }
    engine.SetSettingsStore(pe::SettingsStore::Open((fs::path(saveDir) / "settings.sqlite").string()));

    // Resources: the overlay first, then what the build generated beside the
    // executable, then the source folder.
    pe::Resources& res = engine.resources();
    res.ClearRoots();
    if (!o.resources.empty()) res.AddRoot(o.resources);
    const fs::path exeDir = ExecutableDir();
    if (fs::is_directory(exeDir / "resources")) res.AddRoot((exeDir / "resources").string());
    if (std::string(PRIMORDIAL_SOURCE_RESOURCES).size() && fs::is_directory(PRIMORDIAL_SOURCE_RESOURCES))
        res.AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    res.SetDataPath(exeDir.string());

    if (!o.date.empty() && !engine.clock().SetDate(o.date)) {
        std::fprintf(stderr, "primordial: --date %s is not a valid date\n", o.date.c_str());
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
