// The engine: owns the live scene, the subsystems and the frame loop. One
// thread. Each frame, in this order:
//   1. real time advances; frame time = real time since the last frame,
//      capped at maxFrameSeconds and scaled by the time scale
//   2. host reports queued since the last frame are delivered, then finished
//      web downloads
//   3. input is latched (M, minus and equals set the sound, Escape goes to the
//      host as a phone's back key); interface pointer events are dispatched
//   4. Start of components that have not had it
//   5. physics ticks of 0.02 s from an accumulator: FixedUpdate of every active
//      component, the physics step, its contact events, coroutines waiting for
//      the physics step
//   6. Update
//   7. due delayed/repeating calls, then due coroutines
//   8. tweens advance
//   9. render: the GUI pass (skipped when nothing will draw it, see
//      SetGuiWithoutRenderer), then the frame renderer (3D, interface, GUI
//      draws, host overlay)
//  10. end of frame: destroyed objects go away; a requested scene switch happens
//
// While the game is paused (the window is in the background, or the host shows
// a full-screen advert over it, as a phone pauses the game's activity) a frame
// runs only steps 2, 3 (the host's overlay alone takes the pointer), 9 and 10:
// game time stands still, no game hook but the GUI pass runs, sound pauses, and
// the game is given no input until it resumes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/backends.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace pe {

class Input;
class HostBridge;
class PhysicsWorld;
class TweenSystem;
class Scheduler;
class Resources;
class SettingsStore;
class Random;
class DeviceClock;
class RenderWorld;
class UISystem;
class GuiSystem;
class AudioSystem;
class Mixer;
class FontMetrics;
class WebDownloads;

struct EngineSettings {
    double fixedStep = 0.02;           ///< Physics step in seconds.
    double maxFrameSeconds = 1.0 / 3;  ///< Cap on one frame's time.
    uint64_t seed = 0;                 ///< Random seed (0: from the clock).
    int screenWidth = 1280;            ///< Pixels.
    int screenHeight = 720;            ///< Pixels.
};

class Engine {
  public:
    /// Makes an engine with an empty scene; it becomes the one game code runs in.
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine game code runs in (the last one constructed and not destroyed).
    static Engine& Get();
    /// True while an engine exists.
    static bool Exists();

    /// Runs one frame that took `realSeconds` of real time.
    void Frame(double realSeconds);
    /// Runs `count` frames of `secondsEach`.
    void RunFrames(int count, double secondsEach = 1.0 / 60);
    /// Runs frames of `secondsEach` until `seconds` of real time have passed.
    void RunSeconds(double seconds, double secondsEach = 1.0 / 60);

    // Scenes.
    /// Registers a scene builder made of steps (an asynchronous load runs one a frame).
    void RegisterScene(const std::string& name, std::vector<SceneStep> steps);
    /// Registers a scene builder of one step.
    void RegisterScene(const std::string& name, SceneStep build) {
        RegisterScene(name, std::vector{std::move(build)});
    }
    bool HasScene(const std::string& name) const { return sceneDefs_.count(name) > 0; }
    /// Switches to the named scene at the end of this frame.
    void LoadScene(const std::string& name);
    /// Builds the named scene across frames; switches once built and allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Builds and activates the named scene now (start-up and tests).
    void LoadSceneNow(const std::string& name);
    Scene& activeScene() { return *active_; }
    /// Scenes switched to so far: a different count means the active scene
    /// was replaced (and what its objects left behind must not run).
    uint64_t sceneLoads() const { return sceneLoads_; }
    /// Persistent objects (kept across scene loads).
    Scene& persistentScene() { return *persistent_; }
    /// The scene objects are created in right now (the building one during a build).
    Scene& targetScene();

    // Time.
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return inFixed_ ? static_cast<float>(settings_.fixedStep) : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(settings_.fixedStep); }
    int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// True while the physics ticks of step 5 run (input readers see the tick's view).
    bool inPhysicsTick() const { return inFixed_; }

    /// Runs `hook` at the start of every frame, paused or not, before anything
    /// else of the frame: for drivers that act as a person outside the game
    /// (the autoplay driver closing an advert). Kept until it returns false.
    void AddFrameStartHook(std::function<bool()> hook) { frameStartHooks_.push_back(std::move(hook)); }

    // Pausing.
    /// The window went to the background (false) or came back (true).
    void SetInForeground(bool foreground);
    bool inForeground() const { return foreground_; }
    /// The game is paused now (background, or under the host's full-screen advert).
    bool paused() const { return paused_; }

    // Subsystems.
    Input& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    Scheduler& scheduler() { return *scheduler_; }
    Resources& resources() { return *resources_; }
    SettingsStore& settings() { return *settingsStore_; }
    Random& random() { return *random_; }
    DeviceClock& clock() { return *clock_; }
    RenderWorld& render() { return *render_; }
    UISystem& ui() { return *ui_; }
    GuiSystem& gui() { return *gui_; }
    AudioSystem& audio() { return *audio_; }
    HostBridge& host() { return *host_; }
    /// Picture downloads, delivered in step 2.
    WebDownloads& web() { return *web_; }
    /// Uses this host (the engine keeps it).
    void SetHost(std::unique_ptr<HostBridge> host);
    /// Uses this settings store (the engine keeps it).
    void SetSettingsStore(std::unique_ptr<SettingsStore> store);
    /// Uses this renderer for step 9 (not owned; nullptr for none).
    void SetFrameRenderer(FrameRenderer* r) { frameRenderer_ = r; }
    /// Whether the GUI hooks run in frames that no frame renderer draws (on by
    /// default: tests and tools read the recorded draws). A headless run turns
    /// it off, since nothing will draw them; the pass then records nothing.
    void SetGuiWithoutRenderer(bool on) { guiWithoutRenderer_ = on; }
    bool guiWithoutRenderer() const { return guiWithoutRenderer_; }
    /// Plays sound through this mixer (the null mixer until one is set; nullptr puts it back).
    void SetMixer(std::unique_ptr<Mixer> mixer);
    /// Decodes pictures with this (an empty function for none).
    void SetImageDecoder(ImageDecoder decoder) { imageDecoder_ = std::move(decoder); }
    /// The installed picture decoder (empty when none).
    const ImageDecoder& imageDecoder() const { return imageDecoder_; }
    /// Measures text with these metrics (nullptr: the built-in approximation).
    void SetFontMetrics(std::shared_ptr<FontMetrics> metrics) { fontMetrics_ = std::move(metrics); }
    /// The installed text metrics, or nullptr for the built-in approximation.
    FontMetrics* fontMetrics() const { return fontMetrics_.get(); }
    /// The frame renderer makes the interface pass with this (an empty function for none).
    void SetOverlayPass(OverlayFactory factory) { overlayFactory_ = std::move(factory); }
    /// Makes the interface pass, or nullptr when none is installed. Needs the renderer's context.
    std::unique_ptr<OverlayPass> CreateOverlayPass() const {
        return overlayFactory_ ? overlayFactory_() : nullptr;
    }
    int screenWidth() const { return settings_.screenWidth; }
    int screenHeight() const { return settings_.screenHeight; }
    /// Sets the screen size in pixels (the window or the scripted screen).
    void SetScreenSize(int w, int h) {
        settings_.screenWidth = w;
        settings_.screenHeight = h;
    }

    /// Runs `fn` as a call into game code: an engine error (or a standard logic
    /// error) is logged naming the object, component and hook, and abandons
    /// only this call. Returns false when it failed.
    template <class F>
    bool Guard(const Component* c, std::string_view hook, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportError(c, hook, e.what());
            return false;
        }
    }
    /// Same, for calls without a component (the context names what ran).
    template <class F>
    bool GuardContext(std::string_view context, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportError(nullptr, context, e.what());
            return false;
        }
    }
    /// Logs an error line naming the object, component and hook of a failed call.
    void ReportError(const Component* c, std::string_view hook, std::string_view what);

    /// The live object at a path of names ("a/b"), searching the active scene first, then the
    /// persistent one; nullptr when there is none.
    Object* FindLive(std::string_view path) const;
    /// Number of live components (for benchmarks and tests).
    size_t liveComponentCount() const { return live_.size(); }

  private:
    // Objects and components tell the engine what happens to them.
    friend class Object;
    friend class Component;
    friend Object* Instantiate(const Ref<Object>&, Object*);
    friend void Destroy(Object*);
    friend void Destroy(Component*);
    void RegisterLive(Object* o);
    void RequestDestroy(Object* o);
    void RequestDestroy(Component* c);
    void ComponentBecameInactive(Component* c, bool stopCoroutines);
    void ComponentAttached(Component* c);
    // Delivers one host report now (step 2 does this for the queue).
    void DeliverReport(const struct HostReport& report);

    // The frame hooks dispatched over lists of their own (see hookLists_).
    enum FrameHook { kFixedUpdate, kUpdate, kGui, kFrameHooks };
    template <class Hook>
    void Dispatch(FrameHook which, std::string_view hookName, Hook&& hook);
    void AddLive(Component* c);
    /// Puts an enabled component in the lists of the frame hooks its class may
    /// have, or takes a disabled one out of them.
    void ListForHooks(Component* c);
    void UnlistForHooks(Component* c);
    void RunStarts();
    void PhysicsTicks();
    void EndOfFrame();
    void DestroyPending();
    void SwitchTo(std::unique_ptr<Scene> next);
    void ActivateTree(Object* root);
    void BuildScene(const std::string& name, Scene& into, size_t step);
    void StepAsyncLoad();
    void UpdatePause();
    /// Keys the engine answers itself: M mute, minus and equals volume, Escape back.
    void SystemKeys();

    EngineSettings settings_;
    Engine* previous_ = nullptr;

    double realTime_ = 0, gameTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    int64_t frameCount_ = 0;
    uint64_t sceneLoads_ = 0;
    bool inFixed_ = false;
    bool foreground_ = true, paused_ = false;
    std::vector<std::function<bool()>> frameStartHooks_;

    std::unique_ptr<Scene> active_, persistent_, building_;
    Scene* buildTarget_ = nullptr;
    std::map<std::string, std::vector<SceneStep>> sceneDefs_;
    std::string pendingScene_;
    struct AsyncLoad {
        std::string name;
        std::unique_ptr<Scene> scene;
        size_t nextStep = 0;
        std::shared_ptr<AsyncOperation> op;
    };
    std::unique_ptr<AsyncLoad> asyncLoad_;

    std::vector<Component*> live_;
    // Per frame hook, the enabled components whose class may have it, in
    // registration order; a class found to leave the hook to its default drops out.
    std::vector<Component*> hookLists_[kFrameHooks];
    uint64_t hookListEdits_ = 0;  // counts insertions and removals
    uint64_t nextLiveOrder_ = 1;
    bool guiWithoutRenderer_ = true;
    std::vector<Component*> unstarted_;  // live components whose Start has not run, in registration order
    bool startsDue_ = false;             // one of them was enabled since the last Start pass
    bool liveDirty_ = false;
    std::vector<Ref<Object>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;

    std::unique_ptr<Input> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<DeviceClock> clock_;
    std::unique_ptr<RenderWorld> render_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<GuiSystem> gui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<WebDownloads> web_;
    FrameRenderer* frameRenderer_ = nullptr;
    ImageDecoder imageDecoder_;
    std::shared_ptr<FontMetrics> fontMetrics_;
    OverlayFactory overlayFactory_;
};

}  // namespace pe
