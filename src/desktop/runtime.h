// The desktop runtime: a window, the frame loop with real time, input from
// SDL (mouse as the primary pointer, y flipped to a bottom-left origin; touch
// when present; keys), the 3D pass and the registered overlay pass, screenshots.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pe {
class Engine;
}

namespace pe::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Screenshots as (PNG file, seconds of real time since the window opened).
    std::vector<std::pair<std::string, double>> screenshots;
    bool vsync = true;
    int msaaSamples = 4;
    std::string title = "Primordial";
    /// Seconds each frame advances; 0 runs on real time (scenarios use a fixed step).
    double fixedFrameSeconds = 0;
};

/// Writes a PNG of the next drawn frame (scenarios call it). Ignored without a window.
void RequestScreenshot(const std::string& path);

/// Parses "FILE@SECONDS" into `out`; false when it is malformed.
bool ParseScreenshotSpec(const std::string& text, std::pair<std::string, double>& out);

/// Opens the window and runs frames until the window closes or `perFrame`
/// (called before each frame; may be empty) returns false. Returns 0, or 1 when
/// the window or OpenGL could not start (with a log line).
int RunWindowed(pe::Engine& engine, const WindowOptions& options, std::function<bool(pe::Engine&)> perFrame);

}  // namespace pe::desktop
