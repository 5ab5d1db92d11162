/*
 * Turns the parsed options into a configured engine and can then run it in a window.
 * ConfigureEngine prepares the save folder first, because the log and the settings database go
 * there by default, then the resource roots, the host, the picture decoder and the clock. Problems
 * with the folder, the log or the resources are only reported; a host that cannot start makes it
 * return false. RunInWindow takes the loop from the separately loaded desktop module.
 */
#include "app/configuration.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/desktop_link.h"
#include "content/ads/ad_demo_scene.h"
#include "content/ads/ad_manager_object.h"
#include "content/scenes/game_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/start_scene.h"
#include "content/showcase/showcase_scene.h"
#include "desktop/runtime.h"
#include "engine/core/log.h"
#include "engine/host/bridge.h"
#include "game/ads/ADManager.h"
#include "host/desktop_host.h"
#include "host/scripted_host.h"
#ifdef PRIMORDIAL_HAS_JNI
#include "host/jni_host.h"
#endif
#include "engine/store/settings_store.h"
#include "engine/util/clock.h"
#include "engine/util/resources.h"

#ifndef PRIMORDIAL_JAVA_CLASSES
#define PRIMORDIAL_JAVA_CLASSES ""
#endif
#ifndef PRIMORDIAL_SOURCE_RESOURCES
#define PRIMORDIAL_SOURCE_RESOURCES ""
#endif

namespace app {

namespace {

// Chooses the host by name: "scripted" and "jni" have their own branches, and other names end at
// the desktop host. False comes only from the "jni" branch, after its reason has been printed.
bool ConfigureHost(pe::Engine& engine, const Options& o) {
    const bool domestic = o.flavour == "domestic";
    // Set before the branches, so the advert market follows the flavour whichever host is chosen.
    pe::DefaultADManagerSettings().Locale_area = pe::MarketOfFlavour(o.flavour);
    if (o.host == "scripted") {
        host::ScriptedHostSettings s;
        s.ggtype = o.adMode;
        // The domestic flavour is 1 and other flavours are 2; the Java host below is given the
        // same pair through testReset.
        s.languageType = domestic ? 1 : 2;
        engine.SetHost(std::make_unique<host::ScriptedHost>(s));
        return true;
    }
    if (o.host == "jni") {
#ifdef PRIMORDIAL_HAS_JNI
        std::string error;
        // A failed start of the machine comes back as a null pointer with a message, while
        // failures in the calls after it arrive as exceptions; both end in the same printed line
        // and a false result.
        JavaVM* vm = host::JniHost::StartVm(PRIMORDIAL_JAVA_CLASSES, &error);
        if (!vm) {
            std::fprintf(stderr, "primordial: the Java host could not start: %s\n", error.c_str());
            return false;
        }
        try {
            auto jni = std::make_unique<host::JniHost>(vm);
            // On a desktop there is no Android activity: the Java host class of the
            // build stands in for it, answering the advert mode and completing videos.
            const std::string activity = pe::kHostJavaClass;
            jni->CallStatic(activity, "testReset", {int32_t(o.adMode), int32_t(domestic ? 1 : 2)});
            jni->CallStatic(
                activity, "testAnswer",
                {std::string("showVideo"), std::string("onVideoComplete"), std::string(), int32_t(0)});
            // Its native advert has a caption and no pictures; its game centre lets one in at once.
            const std::string caption = domestic ? "立即试玩" : "Play now";
            for (const char* request : {"showNativeImage_self", "showNativeImage_selfId"})
                jni->CallStatic(activity, "testAnswer",
                                {std::string(request), std::string("onRetrurnBtnStr"),
                                 "clickBnText," + caption + ";logo,;img,;icon,", int32_t(0)});
            jni->CallStatic(activity, "testAnswer",
                            {std::string("enterLumoGameCenter"), std::string("enterLumoGameCenterSucccess"),
                             std::string(), int32_t(0)});
            // Ownership passes to the engine only after the calls above have gone through. An
            // exception in one of them destroys the host here, so the engine does not receive a
            // half-prepared one.
            engine.SetHost(std::move(jni));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "primordial: the Java host could not start: %s\n", e.what());
            return false;
        }
        return true;
#else
        std::fprintf(stderr,
                     "primordial: this build has no Java host (no JDK was found when it was built)\n");
        return false;
#endif
    }
    host::DesktopHostSettings s;
    s.adMode = o.adMode;
    s.domestic = domestic;
    engine.SetHost(std::make_unique<host::DesktopHost>(s));
    return true;
}

}  // namespace

bool ConfigureEngine(pe::Engine& engine, const Options& o) {
    namespace fs = std::filesystem;
    const std::string saveDir = o.saveDir.empty() ? pe::SettingsStore::DefaultSaveDir() : o.saveDir;
    // A save folder that cannot be made or written does not stop the game: the
    // log goes to standard error only and the store says what it can keep.
    std::error_code ec;
    // This overload reports through ec instead of throwing, and a folder that already exists is
    // not an error.
    fs::create_directories(saveDir, ec);
    if (ec)
        std::fprintf(stderr, "primordial: cannot create the save folder %s: %s\n", saveDir.c_str(),
                     ec.message().c_str());
    const std::string logFile =
        o.logFile.empty() ? (fs::path(saveDir) / "primordial.log").string() : o.logFile;
    // The message reads errno, so no other call that may change it should come between the failed
    // open and the report.
    if (!pe::Log::OpenFile(logFile))
        std::fprintf(stderr,
                     "primordial: cannot write the log file %s (%s); logging to standard error only\n",
                     logFile.c_str(), std::strerror(errno));
    engine.SetSettingsStore(pe::SettingsStore::Open((fs::path(saveDir) / "settings.sqlite").string()));

    // Resources: the overlay first, then what the build generated beside the
    // executable, then the source folder.
    pe::Resources& res = engine.resources();
    // Clearing first makes the order of the calls below the whole order of the roots, and lets the
    // test for an empty list count only what was added here.
    res.ClearRoots();
    // Unlike the folders below, this one is added without checking that it exists, so the warning
    // about missing resources appears only when no folder was given and none was found.
    if (!o.resources.empty()) res.AddRoot(o.resources);
    const fs::path exeDir = ExecutableDir();
    if (fs::is_directory(exeDir / "resources")) res.AddRoot((exeDir / "resources").string());
    // Installed: <prefix>/bin/primordial reads <prefix>/share/primordial/resources.
    if (const fs::path installed = exeDir.parent_path() / "share" / "primordial" / "resources";
        fs::is_directory(installed))
        res.AddRoot(installed.string());
    if (std::string(PRIMORDIAL_SOURCE_RESOURCES).size() && fs::is_directory(PRIMORDIAL_SOURCE_RESOURCES))
        res.AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    if (res.roots().empty())
        std::fprintf(stderr,
                     "primordial: no resources folder beside %s or under its share/primordial (give one "
                     "with --resources DIR)\n",
                     exeDir.string().c_str());
    res.SetDataPath(exeDir.string());

    // The only step that stops the configuration; main then exits with 1.
    if (!ConfigureHost(engine, o)) return false;
    // Installing the decoder does not load the desktop module: that waits for the first picture
    // that is not a PNG, so a headless run with only PNG pictures does without it.
    engine.SetImageDecoder(PictureDecoder());

    if (!o.date.empty()) engine.clock().SetDate(o.date);  // checked with the options
    return true;
}

// main calls this before ConfigureEngine so that it can check the requested scene name before
// anything is written. Registration must therefore not depend on the resource roots, the settings
// store or the host set up there.
void RegisterScenes(pe::Engine& engine) {
    pe::content::RegisterStartScene(engine);
    pe::content::RegisterLoadingScene(engine);
    pe::content::RegisterGameScene(engine);
    pe::content::RegisterShowcaseScene(engine);
    pe::content::RegisterAdDemoScene(engine);
}

// Must match a name registered above, or main stops with exit code 2 when no scene is asked for.
std::string DefaultFirstScene() {
    return "StartScene";
}

int RunInWindow(pe::Engine& engine, const Options& o, std::function<bool(pe::Engine&)> perFrame) {
    pe::desktop::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.screenshots = o.screenshots;
    // Without a value the window options keep their own default; the frame count below works the
    // same way.
    if (o.seconds) w.runSeconds = *o.seconds;
    w.fpsCap = o.fps;
    // A rate of 0 turns vsync off, while 60, for example, leaves it on and is also passed as the
    // cap.
    w.vsync = o.fps != 0;
    w.gles = o.gl == "es";
    if (o.frames) w.runFrames = *o.frames;
    // A scenario runs in simulated time, in a window as headless; it says
    // itself when the window loses focus.
    if (!o.scenario.empty()) {
        // The same step that main gives the ScenarioPlayer, so the scenario's time and the
        // window's frames advance together. Real input is shut out because it would mix with the
        // scripted run.
        w.fixedFrameSeconds = 1.0 / 60.0;
        w.pauseInBackground = false;
        w.takeInput = false;
    }
    const pe::desktop::ModuleApi* desktop = Desktop();
    // Desktop has already printed why the module is missing, so only the exit code is left to
    // give.
    if (!desktop) return 1;
    // Picture and sound backends go in before the loop starts, since runWindowed returns only when
    // the run is over.
    desktop->installInterfaceBackend(engine);
    desktop->installAudio(engine);
    return desktop->runWindowed(engine, w, std::move(perFrame));
}

}  // namespace app
