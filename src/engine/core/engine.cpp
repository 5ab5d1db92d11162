/*
 * Runs the game loop and the life of scenes, objects and components on top of the subsystems the
 * engine owns. Frame is the hub: it takes host reports and input, then starts, physics, updates,
 * timers and tweens, then drawing, and ends with the deferred work. Components come in through
 * RegisterLive or ComponentAttached and, once enabled, sit in one list per frame hook, which
 * Dispatch walks in registration order. RequestDestroy and LoadScene only queue their work;
 * EndOfFrame carries it out, so raw component pointers held by a running pass stay valid. A flag
 * is set before the hook it stands for, so a hook that calls back into the engine does not run
 * twice.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <climits>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_settings.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/host/bridge.h"
#include "engine/input/input.h"
#include "engine/net/web_download.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "engine/util/clock.h"
#include "engine/util/random.h"
#include "engine/util/resources.h"

namespace pe {

namespace {
// What Engine::Get answers with. The constructor and Frame put their own engine here and the
// earlier one is restored afterwards, so engines can nest.
Engine* g_current = nullptr;
}

// Looks only among the scene's templates, by exact name; the first match wins and null means none.
Object* Scene::FindTemplate(const std::string& name) const {
    for (auto& t : templates_)
        if (t->name() == name) return t.get();
    return nullptr;
}

Engine::Engine(EngineSettings settings) : settings_(settings) {
    // The destructor puts this one back, so nested engines must be destroyed in the reverse order
    // of their creation.
    previous_ = g_current;
    // Set before the subsystems are made: code run by their constructors already reaches this
    // engine through Get, though the members made further down are still null.
    g_current = this;
    active_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    input_ = std::make_unique<Input>();
    physics_ = std::make_unique<PhysicsWorld>();
    tweens_ = std::make_unique<TweenSystem>();
    scheduler_ = std::make_unique<Scheduler>();
    resources_ = std::make_unique<Resources>();
    settingsStore_ = std::make_unique<SettingsStore>();
    random_ = std::make_unique<Random>(settings.seed);
    clock_ = std::make_unique<DeviceClock>();
    render_ = std::make_unique<RenderWorld>();
    ui_ = std::make_unique<UISystem>();
    gui_ = std::make_unique<GuiSystem>();
    audio_ = std::make_unique<AudioSystem>();
    host_ = std::make_unique<NullHostBridge>();
    web_ = std::make_unique<WebDownloads>();
}

Engine::~Engine() {
    // Tear down the scenes while the subsystems still exist: hooks may use them.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        // Only queues the root, so roots_ does not change under this loop; DestroyPending then
        // takes the roots out.
        for (auto& r : s->roots_) RequestDestroy(r.get());
    }
    DestroyPending();
    // Scenes are released before the tweens, scheduler and physics, so that components freed with
    // them still find these. The current engine is changed back only after that.
    asyncLoad_.reset();
    building_.reset();
    active_.reset();
    persistent_.reset();
    tweens_.reset();
    scheduler_.reset();
    physics_.reset();
    g_current = previous_;
}

Engine& Engine::Get() {
    // Throws instead of returning null; code that may run without an engine asks Exists first.
    if (!g_current) throw MissingReferenceError("no engine is running");
    return *g_current;
}
bool Engine::Exists() {
    return g_current != nullptr;
}

void Engine::SetHost(std::unique_ptr<HostBridge> host) {
    // Null brings back the null host, so the frame can call host_ without testing it.
    host_ = host ? std::move(host) : std::make_unique<NullHostBridge>();
}
void Engine::SetMixer(std::unique_ptr<Mixer> mixer) {
    audio_->SetMixer(std::move(mixer));
}
void Engine::SetSettingsStore(std::unique_ptr<SettingsStore> store) {
    // Must not be null: Frame and SetInForeground use the store untested. The sound settings are
    // read again at once, so that mute and volume follow the new store.
    settingsStore_ = std::move(store);
    sound_settings::Load(*this);
}

Scene& Engine::targetScene() {
    // While a build step runs this is the scene under construction, otherwise the active one.
    return buildTarget_ ? *buildTarget_ : *active_;
}

// With a component the line reads like: error in Door.Update on "Gate": text. Without one, `hook`
// alone names the place, as in: error in the back key: text. A component with no object shows "?"
// for the name.
void Engine::ReportError(const Component* c, std::string_view hook, std::string_view what) {
    std::string line = "error in ";
    if (c) {
        line += std::string(c->TypeName()) + "." + std::string(hook) + " on \"" +
                (c->gameObject() ? c->gameObject()->name() : std::string("?")) + "\"";
    } else {
        line += std::string(hook);
    }
    line += ": ";
    line += what;
    Log::Error(line);
}

// --- live components --------------------------------------------------------

void Engine::RegisterLive(Object* o) {
    o->live_ = true;
    // Covers the whole subtree, inactive objects included. Components already registered are
    // skipped, since a second registration would list them twice and change their order.
    for (auto& c : o->components_)
        if (!c->registered_) AddLive(c.get());
    for (auto& ch : o->children_) RegisterLive(ch.get());
}

void Engine::AddLive(Component* c) {
    c->registered_ = true;
    // Numbers only grow, so live_ and unstarted_ are in order by simply appending, and Dispatch
    // can tell newcomers by comparing with the next number.
    c->liveOrder_ = nextLiveOrder_++;
    live_.push_back(c);
    if (!c->started_) unstarted_.push_back(c);
}

namespace {
// The first component of a hook list registered after `order`.
std::vector<Component*>::iterator After(std::vector<Component*>& list, uint64_t order) {
    // Binary search, so the list must stay sorted by liveOrder. With orders 2, 5, 9, asking after
    // 5 gives the entry 9, and asking after 4 gives the entry 5.
    return std::upper_bound(list.begin(), list.end(), order,
                            [](uint64_t o, const Component* c) { return o < c->liveOrder(); });
}
}  // namespace

void Engine::ListForHooks(Component* c) {
    for (int k = 0; k < kFrameHooks; ++k) {
        // List k belongs to bit 1 << k, which must agree with Component's hook bits: 1 for
        // FixedUpdate, 2 for Update, 4 for OnGUI.
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        // Skips hooks the class is known to leave out and lists that already hold the component.
        if ((c->hooksLeftOut_ | c->hooksListed_) & bit) continue;
        auto& list = hookLists_[k];
        // Inserted by rank, not at the end, so a component enabled again gets its old place back.
        list.insert(After(list, c->liveOrder_), c);
        c->hooksListed_ |= bit;
    }
    // Tells a Dispatch in progress that its index may no longer point where it did.
    ++hookListEdits_;
}

void Engine::UnlistForHooks(Component* c) {
    for (int k = 0; k < kFrameHooks; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        if (!(c->hooksListed_ & bit)) continue;
        auto& list = hookLists_[k];
        // This is the place just past the component, so if listed it is the entry before; the test
        // below covers the case where it is not there.
        auto it = After(list, c->liveOrder_);
        if (it != list.begin() && *(it - 1) == c) list.erase(it - 1);
        c->hooksListed_ &= static_cast<uint8_t>(~bit);
    }
    ++hookListEdits_;
}

// Takes a component as far as its object's state allows: registered, awoken, enabled. Each step
// has its own flag, so calling it again only does what is still due.
void Engine::ComponentAttached(Component* c) {
    Object* o = c->object_;
    if (!o || !o->live_ || c->destroyed_) return;
    if (!c->registered_) AddLive(c);
    if (!o->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
    }
    // Tested afresh because Awake may have disabled or destroyed the component, or deactivated its
    // object.
    if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_ && !c->destroyed_) {
        c->enabledCalled_ = true;
        // Listed before OnEnable runs, so that an OnEnable which disables its own component finds
        // the entries to remove.
        ListForHooks(c);
        if (!c->started_) startsDue_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Engine::ComponentBecameInactive(Component* c, bool stopCoroutines) {
    // Comes before the early return: coroutines of a component that is already disabled must end
    // too.
    if (stopCoroutines) scheduler_->StopAll(c);
    if (!c->enabledCalled_) return;
    // Cleared before the hook, which keeps OnDisable to one run for each OnEnable.
    c->enabledCalled_ = false;
    UnlistForHooks(c);
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

template <class Hook>
void Engine::Dispatch(FrameHook which, std::string_view hookName, Hook&& hook) {
    // Over the enabled components registered before the pass began, in the
    // order they were registered: those registered meanwhile wait for the next
    // pass, those enabled meanwhile run when the pass reaches them, those
    // disabled meanwhile are skipped. Classes met without the hook drop out.
    std::vector<Component*>& list = hookLists_[which];
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    // Components registered during the pass get this number or a higher one, and the loop stops at
    // the first of them.
    const uint64_t limit = nextLiveOrder_;
    uint64_t edits = hookListEdits_;
    bool leftOut = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A crowd's components and objects do not all fit the nearest
        // caches: those a few hooks ahead are asked for now, while this one
        // runs (the component first, its object once the component is near).
        if (i + 3 < list.size()) __builtin_prefetch(list[i + 3]);
        if (i + 1 < list.size()) __builtin_prefetch(list[i + 1]->object_);
        // Kept from before the hook, to find the place again if the list changes while it runs.
        const uint64_t order = c->liveOrder_;
        if (order >= limit) break;
        // The default hook sets this bit when first called, so a class without the hook costs one
        // call per component. Entries are only noted here and removed after the loop, since
        // erasing now would shift those still to come.
        if (c->hooksLeftOut_ & bit) {
            leftOut = true;
            continue;
        }
        // A component enabled during the pass is already listed but may not have had its Start; it
        // must not get frame hooks before that.
        if (c->destroyed_ || !c->started_) continue;
        Guard(c, hookName, [&] { hook(c); });
        if (hookListEdits_ != edits) {
            // The hook enabled or disabled components: go on after this one.
            edits = hookListEdits_;
            // Example: orders 2, 5, 9, and the hook of 5 disables 2. The list is now 5, 9; the
            // entry after 5 is at 1, so i becomes 0 and the loop's increment leads to 9. When that
            // entry is at 0, i wraps round and the increment brings it back to 0.
            i = static_cast<size_t>(After(list, order) - list.begin()) - 1;
        }
    }
    if (leftOut)
        std::erase_if(list, [bit](Component* c) {
            if (!(c->hooksLeftOut_ & bit)) return false;
            // Keeps the component's record in step with the list it is leaving.
            c->hooksListed_ &= static_cast<uint8_t>(~bit);
            return true;
        });
}

void Engine::RunStarts() {
    // Only components that have not started are looked at: those registered
    // since the last pass and those still waiting to be enabled.
    if (unstarted_.empty() || !startsDue_) return;
    // Cleared before the calls, so a Start that enables another component can raise it again for
    // the next frame.
    startsDue_ = false;
    // Taken out whole: a Start may register components, which append to unstarted_ and would upset
    // a loop over it. Those newcomers start in the next frame.
    const std::vector<Component*> due = std::move(unstarted_);
    unstarted_.clear();
    std::vector<Component*> waiting;
    for (Component* c : due) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->enabledCalled_) {
            // Not enabled yet, so it is kept; ComponentAttached sets startsDue_ when its turn
            // comes.
            waiting.push_back(c);
            continue;
        }
        // Set before the call, so Start is tried once even if it raises an error.
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
    // Those still waiting were registered before any registered meanwhile.
    if (!waiting.empty()) {
        // The older ones go in front, which keeps unstarted_ in registration order and so the
        // order of later Starts.
        waiting.insert(waiting.end(), unstarted_.begin(), unstarted_.end());
        unstarted_ = std::move(waiting);
    }
}

// --- the frame --------------------------------------------------------------

void Engine::Frame(double realSeconds) {
    Engine* outer = g_current;
    g_current = this;
    if (!frameStartHooks_.empty()) {
        // Moved out so that a hook can add others while these run; the added ones wait for the
        // next frame.
        auto hooks = std::move(frameStartHooks_);
        frameStartHooks_.clear();
        for (auto& hook : hooks) {
            // A hook stays for the next frame only by returning true; one that raises leaves this
            // false and is dropped.
            bool keep = false;
            GuardContext("a frame-start hook", [&] { keep = hook(); });
            if (keep) frameStartHooks_.push_back(std::move(hook));
        }
    }
    // Asked before the times are worked out, so a pause that began since the last frame already
    // stops game time in this one.
    UpdatePause();
    realTime_ += realSeconds;
    // Real time takes the full length, the deltas a capped one. With a cap of 0.1 and a time scale
    // of 0.5, a stall of 2 seconds adds 2 to realTime_ but only 0.05 to game time.
    unscaledDeltaTime_ = static_cast<float>(std::min(realSeconds, settings_.maxFrameSeconds));
    deltaTime_ = paused_ ? 0 : unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    ++frameCount_;

    // Meshes drawn for one frame are recorded from here to the render step; a
    // paused game draws again what it drew last.
    if (!paused_) render_->BeginFrame();

    // 2. host reports (the host's own clock stands still in the background)
    host_->Tick(foreground_ ? unscaledDeltaTime_ : 0.0f);
    // Reports may be pushed from any thread; they are handed to components here, on the thread
    // that runs the frame.
    for (auto& report : host_->reports().TakeAll()) DeliverReport(report);
    web_->Deliver();
    // A report or a finished download may have changed what the host covers, and input and the
    // game steps below depend on the answer.
    UpdatePause();

    // 3. input and interface pointer events
    input_->BeginFrame(!paused_);
    SystemKeys();
    // While paused only canvases from the host overlay's order upwards get the pointer; otherwise
    // there is no lower limit.
    ui_->DispatchPointer(*input_, paused_ ? UISystem::kHostOverlayOrder : INT_MIN);

    if (!paused_) {
        // 4. first frames
        RunStarts();

        // 5. physics ticks
        PhysicsTicks();

        // 6. frame ticks
        Dispatch(kUpdate, "Update", [](Component* c) { c->Update(); });

        // 7. delayed calls and coroutines
        scheduler_->RunDueCalls(gameTime_);
        // Not reached while paused, so a wait on real time that runs out during a pause resumes in
        // the first frame after it.
        scheduler_->ResumeDue(gameTime_, realTime_);

        // 8. tweens
        tweens_->Advance(deltaTime_, unscaledDeltaTime_);
    }

    // 9. render: the GUI pass runs headless too (it is game logic that draws),
    // unless nothing will draw what it records
    gui_->BeginPass();
    // Each component's GUI hook starts with a white tint: a tint one label set
    // (black text, say) would otherwise darken the next component's textures.
    if (frameRenderer_ || guiWithoutRenderer_)
        Dispatch(kGui, "OnGUI", [](Component* c) {
            GUI::color = Color::white();
            c->OnGUI();
        });
    // The pass is made in a paused frame too, so OnGUI can run several times with no Update in
    // between.
    gui_->EndPass();
    audio_->Update();
    if (frameRenderer_) frameRenderer_->RenderFrame();

    // 10. end of frame; writes the settings store could not take are retried
    EndOfFrame();
    settingsStore_->Tick();
    g_current = outer;
}

void Engine::SystemKeys() {
    if (input_->keyDown(Key::M)) sound_settings::ToggleMute(*this);
    if (input_->keyDown(Key::Minus)) sound_settings::StepVolume(*this, -0.1f);
    if (input_->keyDown(Key::Equals)) sound_settings::StepVolume(*this, 0.1f);
    // The back key goes to the host first, as a phone's does: it closes what
    // the host shows, or offers to leave the game.
    if (input_->keyDown(Key::Escape)) GuardContext("the back key", [&] { host_->Back(); });
}

void Engine::SetInForeground(bool foreground) {
    // A repeated notice changes nothing, so the log line and the flush come once per change.
    if (foreground == foreground_) return;
    foreground_ = foreground;
    Log::Info(foreground ? "the window is back in the foreground" : "the window went to the background");
    // A game in the background may be ended without notice (a phone's system
    // does): its progress goes to the disk now.
    if (!foreground) settingsStore_->Flush();
    // Pauses sound and input at once, without waiting for another frame, which may be slow to come
    // in the background.
    UpdatePause();
}

// Either cause is enough to pause, and both must be gone to resume. Going to the background under
// a full-screen advert therefore changes nothing here, and closing the advert alone does not
// resume the game.
void Engine::UpdatePause() {
    const bool covered = host_->CoversGame();
    const bool pause = !foreground_ || covered;
    if (pause == paused_) return;
    paused_ = pause;
    if (paused_) {
        Log::Info(covered && foreground_ ? "game paused: the host shows a full-screen advert"
                                         : "game paused: the window is in the background");
        // The finger leaves the game: a press in progress ends for it.
        input_->CancelForGame();
        ui_->CancelPress();
    } else {
        Log::Info("game resumed");
    }
    audio_->SetPaused(paused_);
}

void Engine::PhysicsTicks() {
    // Time left over is carried to the next frame. With a step of 0.02, a frame of 0.05 runs two
    // ticks and keeps 0.01; with game time at a standstill no tick runs.
    accumulator_ += deltaTime_;
    // Frame times arrive as floats: compare in the same precision, or frames of
    // exactly one step would now and then run no tick.
    const double step = static_cast<float>(settings_.fixedStep);
    // The small allowance lets a sum that rounding left just short of a step still count as one.
    while (accumulator_ >= step - 1e-9) {
        accumulator_ -= step;
        inFixed_ = true;
        input_->BeginPhysicsTick();
        // The order matters: FixedUpdate acts before the bodies move, contacts come from the step
        // just made, and coroutines waiting for physics see the result of both.
        Dispatch(kFixedUpdate, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        physics_->Step(static_cast<float>(step));
        physics_->DeliverContacts();
        scheduler_->ResumePhysicsWaiters();
        inFixed_ = false;
    }
}

void Engine::RunFrames(int count, double secondsEach) {
    for (int i = 0; i < count; ++i) Frame(secondsEach);
}

void Engine::RunSeconds(double seconds, double secondsEach) {
    // Counts real time, which grows by the full `secondsEach`; that must be above 0 or the end is
    // not reached. One second in frames of 0.25 gives four, and the small deduction keeps rounding
    // from adding a fifth.
    const double end = realTime_ + seconds - 1e-9;
    while (realTime_ < end) Frame(secondsEach);
}

void Engine::DeliverReport(const HostReport& report) {
    Object* target = FindLive(report.object);
    if (!target) {
        Log::Warning("host report " + report.method + " for missing object \"" + report.object +
                     "\" ignored");
        return;
    }
    bool handled = false;
    // Loops over a copy, since a receiver may add components to its own object. A component that
    // handles the report does not stop the others from getting it.
    for (auto& c : std::vector(target->components_)) {
        if (c->destroyed_) continue;
        GuardContext("host report " + report.method + " on \"" + report.object + "\"", [&] {
            if (c->ReceiveReport(report.method, report.argument)) handled = true;
        });
    }
    if (!handled)
        Log::Warning("host report " + report.method + " has no receiver on \"" + report.object +
                     "\"; ignored");
}

// Depth first through the active scene, then the persistent one. For "A/B/C" it looks for an
// object named "A" and asks that one for "B/C"; if this fails the search goes on to other objects
// named "A". Inactive objects and those being destroyed are passed over with all their children.
Object* Engine::FindLive(std::string_view path) const {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and the head is then the whole path.
    const std::string_view head = path.substr(0, slash);
    Object* found = nullptr;
    auto search = [&](auto& self, Object* o) -> bool {
        if (!o->activeInHierarchy_ || o->destroyRequested_) return false;
        if (o->name_ == head) {
            if (slash == std::string_view::npos) {
                found = o;
                return true;
            }
            if (Object* rest = o->FindChild(path.substr(slash + 1)); rest && rest->activeInHierarchy_) {
                found = rest;
                return true;
            }
        }
        for (auto& ch : o->children_)
            if (self(self, ch.get())) return true;
        return false;
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots_)
            if (search(search, r.get())) return found;
    return nullptr;
}

// --- destruction ------------------------------------------------------------

void Engine::RequestDestroy(Object* o) {
    // Also covers a child of an object already marked: it goes with its parent and needs no entry
    // of its own.
    if (o->destroyRequested_) return;
    Object::TouchHierarchy();
    auto mark = [](auto& self, Object* x) -> void {
        // The whole subtree is marked now, so IsBeingDestroyed is true at once although the hooks
        // run later.
        x->destroyRequested_ = true;
        for (auto& c : x->components_) c->destroyRequested_ = true;
        for (auto& ch : x->children_) self(self, ch.get());
    };
    mark(mark, o);
    // Queued as a Ref, so that an object gone by the time the queue is worked off reads as null.
    pendingDestroyObjects_.push_back(Ref<Object>(o));
}

void Engine::RequestDestroy(Component* c) {
    if (c->destroyRequested_) return;
    Object::TouchHierarchy();
    c->destroyRequested_ = true;
    pendingDestroyComponents_.push_back(Ref<Component>(c));
}

// Works off the queued destructions in rounds, components first, then objects. The limit of 64
// rounds ends a chain of hooks that keep destroying more; what is left stays queued for the next
// call.
void Engine::DestroyPending() {
    // Hooks run by a destruction may destroy more; loop until quiet.
    for (int guard = 0; guard < 64 && (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty());
         ++guard) {
        // Taken out first, so requests made by the hooks below land in an empty queue and form the
        // next round.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.TryGet();
            if (!c || c->destroyed_) continue;
            ComponentBecameInactive(c, true);
            // OnDestroy follows OnDisable, and a component that was never awoken gets neither.
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyed_ = true;
            // After OnDestroy, so that calls the hook itself scheduled are dropped as well.
            scheduler_->Forget(c);
            liveDirty_ = true;
        }
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        std::vector<std::shared_ptr<Object>> keepAlive;
        for (auto& ref : objs) {
            Object* o = ref.TryGet();
            if (!o) continue;
            // Deactivation hooks for the whole subtree, then OnDestroy.
            if (o->activeInHierarchy_) {
                // A separate walk from the one below: every OnDisable in the subtree comes before
                // the first OnDestroy. The copies let hooks change the lists meanwhile.
                auto walk = [&](auto& self, Object* x) -> void {
                    x->activeInHierarchy_ = false;
                    for (auto& c : std::vector(x->components_)) ComponentBecameInactive(c.get(), true);
                    for (auto& ch : std::vector(x->children_)) self(self, ch.get());
                };
                walk(walk, o);
            }
            auto finish = [&](auto& self, Object* x) -> void {
                for (auto& c : std::vector(x->components_)) {
                    // Already finished if it was queued on its own in this round.
                    if (c->destroyed_) continue;
                    if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
                    c->destroyed_ = true;
                    scheduler_->Forget(c.get());
                }
                for (auto& ch : std::vector(x->children_)) self(self, ch.get());
            };
            finish(finish, o);
            // Taking the object out of its parent or scene may drop the last owner, while live_
            // and unstarted_ still hold plain pointers to its components.
            keepAlive.push_back(o->shared_from_this());
            auto self = o->shared_from_this();
            if (o->parent_) {
                auto& list = o->parent_->children_;
                list.erase(std::remove(list.begin(), list.end(), self), list.end());
                o->parent_ = nullptr;
                o->TouchTransform();
            } else if (o->scene_) {
                for (auto* list : {&o->scene_->roots_, &o->scene_->templates_})
                    list->erase(std::remove(list->begin(), list->end(), self), list->end());
            }
            liveDirty_ = true;
        }
        if (liveDirty_) {
            // Must come before anything is freed, because the test reads each component through
            // its plain pointer.
            std::erase_if(live_, [](Component* c) { return c->destroyed_; });
            std::erase_if(unstarted_, [](Component* c) { return c->destroyed_; });
            liveDirty_ = false;
        }
        // Remove destroyed components from their objects, then free everything.
        for (auto& ref : comps)
            if (Component* c = ref.TryGet(); c && c->object_) {
                // Components destroyed on their own leave an object that lives on; erasing the
                // entry gives up the object's share in them.
                auto& list = c->object_->components_;
                std::erase_if(list, [&](auto& p) { return p.get() == c; });
            }
        // The destroyed objects are let go only here, once no list of the engine points into them.
        keepAlive.clear();
        Object::TouchHierarchy();
    }
}

void Engine::EndOfFrame() {
    // Destructions go first, so objects given up in this frame are gone before a new scene is
    // built or switched to.
    DestroyPending();
    StepAsyncLoad();
    if (!pendingScene_.empty()) {
        // Taken out before loading, so a LoadScene called by a hook of the new scene is kept for
        // the end of the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

// --- scenes -----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::vector<SceneStep> steps) {
    // Registering a name again replaces its steps.
    sceneDefs_[name] = std::move(steps);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return;
    }
    // Only noted, so the running frame finishes in the old scene. The last valid request of a
    // frame wins.
    pendingScene_ = name;
}

// Points targetScene at `into` for the length of one step, then puts the earlier target back. A
// step that raises is logged, and the steps after it still run.
void Engine::BuildScene(const std::string& name, Scene& into, size_t step) {
    Scene* previous = buildTarget_;
    buildTarget_ = &into;
    GuardContext("building scene \"" + name + "\"", [&] { sceneDefs_.at(name).at(step)(); });
    buildTarget_ = previous;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return;
    }
    auto next = std::make_unique<Scene>(name);
    // The old scene stays whole and active until every step has run.
    for (size_t i = 0; i < sceneDefs_.at(name).size(); ++i) BuildScene(name, *next, i);
    SwitchTo(std::move(next));
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return op;
    }
    // Takes the place of a load still in progress, whose half-built scene is dropped.
    asyncLoad_ = std::make_unique<AsyncLoad>(AsyncLoad{name, std::make_unique<Scene>(name), 0, op});
    return op;
}

void Engine::StepAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& load = *asyncLoad_;
    const size_t total = sceneDefs_.at(load.name).size();
    // One step per frame end, which spreads the cost of building over several frames.
    if (load.nextStep < total) {
        BuildScene(load.name, *load.scene, load.nextStep++);
        // With three steps the progress reads 0.3, 0.6, 0.9; the last tenth stands for the switch
        // itself.
        load.op->SetProgress(0.9f * static_cast<float>(load.nextStep) / static_cast<float>(total));
        return;
    }
    load.op->SetProgress(0.9f);
    // The built scene waits here, frame after frame, until the game allows the switch.
    if (!load.op->allowSceneActivation) return;
    auto op = load.op;
    auto scene = std::move(load.scene);
    // Cleared before the switch, since a hook of the new scene may start another load and a later
    // reset would throw that one away. `load` must not be used from here on.
    asyncLoad_.reset();
    SwitchTo(std::move(scene));
    // Reported last, so whoever waits for the operation finds the new scene already active.
    op->Complete();
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    // The old scene goes first, with its hooks, then the new one comes alive.
    for (auto& r : std::vector(active_->roots_)) RequestDestroy(r.get());
    // The old scene's OnDisable and OnDestroy hooks run while it is still the active one, so they
    // can find its objects.
    DestroyPending();
    tweens_->Advance(0, 0);  // lets tweens notice their dead targets
    active_ = std::move(next);
    ++sceneLoads_;
    for (auto& r : std::vector(active_->roots_)) {
        // Goes parent before child, root by root, and so sets the order in which the scene's
        // components get their frame hooks.
        RegisterLive(r.get());
        r->activeInHierarchy_ = false;
    }
    // Every Awake of the scene before any OnEnable.
    ActivateTree(nullptr);
}

void Engine::ActivateTree(Object*) {
    Object::TouchHierarchy();
    std::vector<Object*> activated;
    auto walk = [&](auto& self, Object* o, bool parentActive) -> void {
        // Settled for the whole scene before any hook runs, so an Awake that looks at another
        // object sees its true state.
        o->activeInHierarchy_ = parentActive && o->activeSelf_;
        if (o->activeInHierarchy_) activated.push_back(o);
        for (auto& ch : o->children_) self(self, ch.get(), o->activeInHierarchy_);
    };
    for (auto& r : std::vector(active_->roots_)) walk(walk, r.get(), true);
    // The state is tested again for each component, because an earlier Awake may have deactivated
    // its object or destroyed it.
    for (Object* o : activated)
        for (auto& c : std::vector(o->components_))
            if (!c->awoken_ && o->activeInHierarchy_ && !c->destroyed_) {
                c->awoken_ = true;
                Guard(c.get(), "Awake", [&] { c->Awake(); });
            }
    // Finds the awoken ones flagged and goes on to OnEnable. It also registers and awakens
    // components that an Awake added to these objects.
    for (Object* o : activated)
        for (auto& c : std::vector(o->components_)) ComponentAttached(c.get());
}

// --- time facade ------------------------------------------------------------

float Time::deltaTime() {
    // Like the rest of this facade it asks Engine::Get, so it throws when no engine is running.
    return Engine::Get().deltaTime();
}
float Time::fixedDeltaTime() {
    return Engine::Get().fixedDeltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Get().unscaledDeltaTime();
}
float Time::time() {
    // Answers as a float, whose steps widen as the value grows: near 100000 seconds neighbouring
    // values are about 0.008 apart, too coarse for measuring short spans.
    return static_cast<float>(Engine::Get().time());
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Get().realTime());
}
int64_t Time::frameCount() {
    return Engine::Get().frameCount();
}
float Time::timeScale() {
    return Engine::Get().timeScale();
}
void Time::SetTimeScale(float s) {
    Engine::Get().SetTimeScale(s);
}

}  // namespace pe
