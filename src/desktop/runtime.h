// The desktop runtime: a window, the frame loop with real time, input from
// SDL (mouse as the primary pointer, y flipped to a bottom-left origin; touch
// when present; keys), the 3D pass and the registered overlay pass, screenshots.
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pe {
class Engine;
}

namespace pe::desktop {

/// How the window opens and how long it runs.
struct WindowOptions {
    /// Window width in pixels.
    int width = 1280;
    /// Window height in pixels.
    int height = 720;
    /// True: fullscreen on the desktop's mode.
    bool fullscreen = false;
    /// Screenshots as (PNG file, seconds since the window opened: real time, or
    /// simulated time with a fixed frame step). One that is not written by the
    /// end of the run (the run ended first, or the file cannot be written) is
    /// an error: a line naming it, and RunWindowed returns 1.
    std::vector<std::pair<std::string, double>> screenshots;
    /// Ends the run once this many seconds have passed (the same clock as the screenshots); 0: no end.
    double runSeconds = 0;
    /// Ends the run after this many frames; 0: no end.
    long runFrames = 0;
    /// Frames a second at most (0: as fast as the machine draws). At the
    /// display's refresh rate the driver's vsync paces the frames.
    int fpsCap = 60;
    /// Pause the game while the window is in the background or minimised (as a
    /// phone does with an app it sends away). Off when a scenario drives time.
    bool pauseInBackground = true;
    /// The mouse, touch, keys and gamepads feed the game. Off when a scenario
    /// plays the person (the window's pointer would move the scenario's).
    bool takeInput = true;
    /// True: the driver's vsync paces frames at the display's rate.
    bool vsync = true;
    /// An OpenGL ES 3.0 context (the API the Android build draws with) in place of OpenGL 3.3 core.
    bool gles = false;
    /// Multisampling of the 3D pass (0: none).
    int msaaSamples = 4;
    /// Window title.
    std::string title = "Primordial";
    /// Seconds each frame advances; 0 runs on real time (scenarios use a fixed step).
    double fixedFrameSeconds = 0;
};

/// Writes a PNG of the next drawn frame (scenarios call it). Ignored without a window.
void RequestScreenshot(const std::string& path);

/// Parses "FILE@SECONDS" into `out`; false when it is malformed.
inline bool ParseScreenshotSpec(const std::string& text, std::pair<std::string, double>& out) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
    const std::string seconds = text.substr(at + 1);
    char* end = nullptr;
    const double s = std::strtod(seconds.c_str(), &end);
    if (!end || *end != '\0' || !(s >= 0)) return false;
    out = {text.substr(0, at), s};
    return true;
}

/// Opens the window and runs frames until the window closes, the run's length
/// is reached or `perFrame` (called before each frame; may be empty) returns
/// false. Returns 0, or 1 when the window or OpenGL could not start or a
/// screenshot asked for was not written (with a log line naming it).
/// F11 and Alt+Enter toggle fullscreen.
int RunWindowed(pe::Engine& engine, const WindowOptions& options, std::function<bool(pe::Engine&)> perFrame);

}  // namespace pe::desktop
