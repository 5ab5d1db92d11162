/*
 * Reads the command line in two passes. CLI11 first matches the options and checks the fixed
 * choices and existing paths; then the readers of option_values.h check the numbers, window size
 * and date, which were taken as text. The first failure ends the parsing with one message on
 * standard error and exit code 2.
 */
#include "app/options.h"

#include "app/option_values.h"
#include "desktop/runtime.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#ifndef PRIMORDIAL_VERSION
#define PRIMORDIAL_VERSION "0"
#endif

namespace app {

// The exit code alone does not tell whether to go on: it is 0 for a good command line and also
// after the help text. The caller has to test the returned optional first, as main does.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Primordial: evolve by eating."};
    cli.add_flag("--headless", o.headless, "Run without a window, as fast as the machine allows");
    cli.add_option("--scene", o.scene, "Scene to open first (StartScene, Loading, game, Showcase, AdDemo)");
    // Numbers are read as text and checked below, so that every bad value gets
    // a message with its option and range.
    std::string seconds, frames, adMode, seed;
    // CLI11 holds references to the bound variables and fills them in parse, so they must outlive
    // that call. A string still empty afterwards counts as an option not given, and the default in
    // Options stays.
    cli.add_option("--seconds", seconds,
                   "Run this long, then exit (headless: simulated time; in a window: real time, or simulated "
                   "time under a scenario)");
    cli.add_option("--frames", frames, "Run this many frames, then exit");
    cli.add_flag("--autoplay", o.autoplay, "Let a driver play the game through the joystick");
    cli.add_option("--scenario", o.scenario, "Play a scenario file")->check(CLI::ExistingFile);
    cli.add_option("--flavour", o.flavour, "Build flavour")->check(CLI::IsMember({"overseas", "domestic"}));
    cli.add_option("--ad-mode", adMode, "Advert mode the host reports (0: no adverts)");
    cli.add_option("--host", o.host, "Host application stand-in")
        ->check(CLI::IsMember({"desktop", "scripted", "jni"}));
    cli.add_option("--save-dir", o.saveDir, "Folder of the saved progress and the log");
    cli.add_option("--resources", o.resources, "Folder whose files override the game's resources")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "Random seed (0: from the clock)");
    cli.add_option("--date", o.date, "Device date YYYY-MM-DD");
    std::vector<std::string> shots;
    cli.add_option("--screenshot", shots, "Write a PNG at a time: FILE@SECONDS (repeatable)");
    std::string window;
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    // Window and display, and the build's version.
    std::string fps;
    cli.add_option("--fps", fps, "Frame cap in a window (default 60; 0: as fast as it draws)");
    cli.add_option("--gl", o.gl, "OpenGL context: core (OpenGL 3.3) or es (OpenGL ES 3.0, as on Android)")
        ->check(CLI::IsMember({"core", "es"}));
    cli.set_version_flag("--version", std::string("primordial ") + PRIMORDIAL_VERSION);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for prints and succeeds; every other parse error is a bad option.
        if (e.get_exit_code() == 0) {
            // --version comes this way too: exit prints the text asked for and returns 0.
            exitCode = cli.exit(e);
            return std::nullopt;
        }
        std::fprintf(stderr, "primordial: %s\nRun with --help for the options.\n", e.what());
        // One code for every bad option in place of CLI11's own numbers, the same as fail below
        // and main's refusals use.
        exitCode = 2;
        return std::nullopt;
    }
    // Returns an empty optional, so that a check can print, set the code and leave in a single
    // return statement.
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        std::fprintf(stderr, "primordial: %s\nRun with --help for the options.\n", msg.c_str());
        exitCode = 2;
        return std::nullopt;
    };
    std::string error;
    double number = 0;
    uint64_t whole = 0;
    if (!seconds.empty()) {
        if (!ReadNumber("--seconds", seconds, 0.001, kMaxSeconds, "seconds", number, error))
            return fail(error);
        o.seconds = number;
    }
    if (!frames.empty()) {
        if (!ReadWhole("--frames", frames, 1, kMaxFrames, whole, error)) return fail(error);
        // kMaxFrames is 100000000, which fits even where long has 32 bits.
        o.frames = static_cast<long>(whole);
    }
    if (!adMode.empty()) {
        if (!ReadWhole("--ad-mode", adMode, 0, 100, whole, error)) return fail(error);
        o.adMode = static_cast<int>(whole);
    }
    if (!seed.empty()) {
        // The whole 64-bit range is allowed, so only text that is not a number or is too large
        // fails here.
        if (!ReadWhole("--seed", seed, 0, UINT64_MAX, whole, error)) return fail(error);
        o.seed = whole;
    }
    for (auto& s : shots) {
        std::pair<std::string, double> shot;
        const std::string form = "--screenshot expects FILE@SECONDS, got \"" + s + "\"";
        const size_t at = s.rfind('@');
        if (at == std::string::npos || at == 0 || at + 1 >= s.size()) return fail(form);
        if (!ReadNumber("--screenshot", s.substr(at + 1), 0, kMaxSeconds, "seconds after FILE@", number,
                        error))
            return fail(error);
        // The time was read above only to give a message with its range; the pair that is kept
        // comes from this call.
        if (!pe::desktop::ParseScreenshotSpec(s, shot)) return fail(form);
        o.screenshots.push_back(shot);
    }
    if (!fps.empty()) {
        if (!ReadWhole("--fps", fps, 0, 1000, whole, error)) return fail(error);
        o.fps = static_cast<int>(whole);
    }
    // Writes straight into the options, but only once both sides are good.
    if (!window.empty() && !ReadWindow("--window", window, o.width, o.height, error)) return fail(error);
    if (!o.date.empty() && !ReadDate("--date", o.date, error)) return fail(error);
    // Both limits cannot hold at once: main's headless frame budget would follow --frames and
    // silently ignore --seconds.
    if (o.seconds && o.frames) return fail("give either --seconds or --frames, not both");
    exitCode = 0;
    return o;
}

}  // namespace app
