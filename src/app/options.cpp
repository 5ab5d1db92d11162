#include "app/options.h"

#include "desktop/runtime.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Primordial: evolve by eating."};
    cli.add_flag("--headless", o.headless, "Run without a window, as fast as the machine allows");
    cli.add_option("--scene", o.scene, "Scene to open first (StartScene, Loading, game, Showcase, AdDemo)");
    cli.add_option("--seconds", o.seconds, "Run this many seconds of game time, then exit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::PositiveNumber);
    cli.add_flag("--autoplay", o.autoplay, "Let a driver play the game through the joystick");
    cli.add_option("--scenario", o.scenario, "Play a scenario file")->check(CLI::ExistingFile);
    cli.add_option("--flavour", o.flavour, "Build flavour")->check(CLI::IsMember({"overseas", "domestic"}));
    cli.add_option("--ad-mode", o.adMode, "Advert mode the host reports (0: no adverts)")
        ->check(CLI::Range(0, 100));
    cli.add_option("--host", o.host, "Host application stand-in")
        ->check(CLI::IsMember({"desktop", "scripted", "jni"}));
    cli.add_option("--save-dir", o.saveDir, "Folder of the saved progress and the log");
    cli.add_option("--resources", o.resources, "Folder whose files override the game's resources")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed, "Random seed (0: from the clock)");
    cli.add_option("--date", o.date, "Device date YYYY-MM-DD");
    std::vector<std::string> shots;
    cli.add_option("--screenshot", shots, "Write a PNG at a time: FILE@SECONDS (repeatable)");
    std::string window;
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        std::fprintf(stderr, "primordial: %s\nRun with --help for the options.\n", msg.c_str());
        exitCode = 2;
        return std::nullopt;
    };
    for (auto& s : shots) {
        std::pair<std::string, double> shot;
        if (!pe::desktop::ParseScreenshotSpec(s, shot))
            return fail("--screenshot expects FILE@SECONDS, got \"" + s + "\"");
        o.screenshots.push_back(shot);
    }
    if (!window.empty()) {
        std::smatch m;
        static const std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
        if (!std::regex_match(window, m, re))
            return fail("--window expects WxH such as 1280x720, got \"" + window + "\"");
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    if (!o.date.empty()) {
        static const std::regex re("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
        std::smatch m;
        if (!std::regex_match(o.date, m, re) || std::stoi(m[2]) < 1 || std::stoi(m[2]) > 12 ||
            std::stoi(m[3]) < 1 || std::stoi(m[3]) > 31)
            return fail("--date expects YYYY-MM-DD, got \"" + o.date + "\"");
    }
    if (o.seconds && o.frames) return fail("give either --seconds or --frames, not both");
    exitCode = 0;
    return o;
}

}  // namespace app
