// The executable's command line.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;              ///< Empty: the default first scene.
    std::optional<double> seconds;  ///< Simulated seconds to run, then exit.
    std::optional<long> frames;     ///< Frames to run, then exit.
    bool autoplay = false;
    std::string scenario;              ///< A scenario file to play.
    std::string flavour = "domestic";  ///< "domestic" or "overseas".
    int adMode = 1;
    std::string host = "desktop";                             ///< "desktop", "scripted" or "jni".
    std::string saveDir;                                      ///< Empty: the user's data folder.
    std::string resources;                                    ///< An overlay resources folder.
    unsigned long long seed = 0;                              ///< 0: from the clock.
    std::string date;                                         ///< YYYY-MM-DD for the device clock.
    std::vector<std::pair<std::string, double>> screenshots;  ///< FILE@SECONDS.
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string logFile;
    // Window and display.
    int fps = 60;             ///< Frame cap in a window (0: uncapped).
    std::string gl = "core";  ///< "core" (OpenGL 3.3) or "es" (OpenGL ES 3.0).
};

/// Parses the command line. On bad options prints a clear message and returns
/// the exit code in `exitCode` (0 for --help).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
