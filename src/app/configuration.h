// The executable's configuration: the engine's services (save folder, log, resources,
// settings store, clock, host) from the options, the scenes, and the window.
#pragma once
#include <functional>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"

namespace app {

/// Save folder, log file, resources, settings store, clock and host from the options.
bool ConfigureEngine(pe::Engine& engine, const Options& options);
/// Registers every scene of the game.
void RegisterScenes(pe::Engine& engine);
/// The scene the game opens when none is asked for.
std::string DefaultFirstScene();
/// Runs the engine in a window until it closes or `perFrame` returns false; returns the exit code.
int RunInWindow(pe::Engine& engine, const Options& options, std::function<bool(pe::Engine&)> perFrame);

}  // namespace app
