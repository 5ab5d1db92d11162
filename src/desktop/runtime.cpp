/*
 * Runs the engine in an SDL window: it opens a GL context, then loops over events, the per-frame
 * callback, one engine step, due screenshots, the swap and the wait for the frame cap. Drawing
 * happens through a frame renderer registered with the engine, and the flag that renderer sets
 * tells the loop whether there is a new image to save. Events pass through a pump that turns mouse
 * and touch positions into drawable pixels before they reach the engine's input. Objects that
 * depend on GL live in an inner scope, which closes before the context is released.
 */
#include "desktop/runtime.h"

#include <utility>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "desktop/gamepads.h"
#include "desktop/gl_frame.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace pe::desktop {

namespace {

// Goes by key symbol, so the keyboard layout decides which physical key counts as W. Several SDL
// keys fold into one engine key, and keys without a case all become Key::Other, where they can no
// longer be told apart.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_m:
            return Key::M;
        case SDLK_F11:
            return Key::F11;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return Key::Equals;
        default:
            return Key::Other;
    }
}

/// Draws each engine frame into the window.
class WindowFrameRenderer : public FrameRenderer {
  public:
    WindowFrameRenderer(Engine& engine, GlContext& ctx, FramePipeline& pipeline, OverlayPass* overlay)
        : engine_(engine), ctx_(ctx), pipeline_(pipeline), overlay_(overlay) {}
    void RenderFrame() override {
        int w = 0, h = 0;
        ctx_.DrawableSize(w, h);
        pipeline_.Render(engine_, w, h, overlay_, true);
        rendered_ = true;
    }
    // Reads and clears the flag in one step, so a drawn image is reported once. A loop turn in
    // which nothing was drawn yields false.
    bool TakeRendered() { return std::exchange(rendered_, false); }

  private:
    Engine& engine_;
    GlContext& ctx_;
    FramePipeline& pipeline_;
    // Not owned: RunWindowed unhooks this renderer from the engine before it frees the pass.
    OverlayPass* overlay_;
    bool rendered_ = false;
};

/// Feeds SDL events to the engine's input. The primary pointer is the mouse's
/// left button, or the first finger on a touch screen.
class EventPump {
  public:
    EventPump(Engine& engine, GlContext& ctx, bool pauseInBackground, bool takeInput)
        : engine_(engine), ctx_(ctx), pauseInBackground_(pauseInBackground), takeInput_(takeInput) {
        if (takeInput_) gamepads_.Init();
    }

    /// False once the window was asked to close.
    bool Pump() {
        SDL_Event e;
        // Empties the whole queue every frame. A close request returns at once and leaves later
        // events unread.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                    WindowEvent(e.window.event);
                    break;
                default:
                    // Window events are handled above whatever takeInput says, so pausing in the
                    // background does not depend on it.
                    if (takeInput_) InputEvent(e);
                    break;
            }
        }
        return true;
    }

    void InputEvent(const SDL_Event& e) {
        // Gamepads get the first look; an event they claim goes no further.
        if (gamepads_.HandleEvent(e, engine_.input())) return;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                // SDL also sends mouse events made up from touches, marked with this id. Without
                // the test one finger would press twice, here and through SDL_FINGERDOWN.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    engine_.input().PointerDown(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    engine_.input().PointerUp(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    engine_.input().PointerMove(FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // The first finger owns the pointer until it lifts. If finger 6 lands while finger
                // 5 is down, its events match nothing, and it does not take over when 5 lifts:
                // only a new touch can.
                if (finger_ < 0) {
                    finger_ = static_cast<int64_t>(e.tfinger.fingerId);
                    engine_.input().PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (static_cast<int64_t>(e.tfinger.fingerId) == finger_)
                    engine_.input().PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (static_cast<int64_t>(e.tfinger.fingerId) == finger_) {
                    engine_.input().PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
                    finger_ = -1;
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key makes SDL repeat the event; the engine gets one KeyDown per press.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                     (e.key.keysym.mod & KMOD_ALT))) {
                    // The shortcut is used up here, so the engine gets no KeyDown for it.
                    ToggleFullscreen();
                    break;
                }
                engine_.input().KeyDown(KeyOf(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                engine_.input().KeyUp(KeyOf(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }

    void ToggleFullscreen() {
        SDL_Window* w = ctx_.window();
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of plain SDL_WINDOW_FULLSCREEN, so a
        // non-zero result covers both kinds of fullscreen.
        const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("desktop: fullscreen cannot be toggled: ") + SDL_GetError());
    }

  private:
    void WindowEvent(Uint8 event) {
        if (!pauseInBackground_) return;
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                engine_.SetInForeground(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                // The window may still be minimised when one of these events is handled, so its
                // flags decide whether the engine resumes.
                if (!(SDL_GetWindowFlags(ctx_.window()) & SDL_WINDOW_MINIMIZED))
                    engine_.SetInForeground(true);
                break;
            default:
                break;
        }
    }

    /// Window coordinates (top-left origin, points) to drawable pixels with a bottom-left origin.
    Vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(ctx_.window(), &ww, &wh);
        ctx_.DrawableSize(dw, dh);
        // The two sizes differ on high-density displays. With a 640x360 window and a 1280x720
        // drawable both scales are 2, and a click at (100, 50) becomes (200, 620). The lower bound
        // of 1 prevents a division by zero.
        const float sx = static_cast<float>(dw) / std::max(1, ww),
                    sy = static_cast<float>(dh) / std::max(1, wh);
        return Vec2(x * sx, dh - y * sy);
    }
    // SDL gives touches as fractions of the window from its top-left corner: (0.25, 0.25) on a
    // 1280x720 drawable becomes (320, 540).
    Vec2 FromTouch(float nx, float ny) const {
        int dw = 1, dh = 1;
        ctx_.DrawableSize(dw, dh);
        return Vec2(nx * dw, (1 - ny) * dh);
    }
    Engine& engine_;
    GlContext& ctx_;
    bool pauseInBackground_, takeInput_;
    Gamepads gamepads_;
    // The finger acting as the pointer, or -1 for none.
    int64_t finger_ = -1;
};

// Gives 0 when the rate cannot be found. The caller also requires a cap above 0, so an unknown
// rate never turns vsync on.
int DisplayRate(SDL_Window* w) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(w);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace

namespace {
// Filled by RequestScreenshot and emptied by RunWindowed after a drawn frame, so a request
// outlasts frames that draw nothing.
std::vector<std::string> g_requestedShots;
}  // namespace

void RequestScreenshot(const std::string& path) {
    g_requestedShots.push_back(path);
}

int RunWindowed(Engine& engine, const WindowOptions& options, std::function<bool(Engine&)> perFrame) {
    GlContextOptions co;
    co.title = options.title;
    co.width = options.width;
    co.height = options.height;
    co.fullscreen = options.fullscreen;
    co.vsync = false;
    co.gles = options.gles;
    std::string why;
    auto ctx = GlContext::Create(co, &why);
    if (!ctx) {
        Log::Error("desktop: " + why);
        return 1;
    }
    // The driver's vsync paces frames when the cap is the display's own rate;
    // any other cap is kept by waiting.
    const bool simulated = options.fixedFrameSeconds > 0;
    // A cap of 60 on a 60 Hz display uses the swap interval; a cap of 30 there leaves it alone and
    // relies on the wait at the end of the loop.
    if (options.vsync && options.fpsCap > 0 && options.fpsCap == DisplayRate(ctx->window()))
        SDL_GL_SetSwapInterval(1);
    int exitCode = 0;
    {
        FramePipeline pipeline;
        if (!pipeline.Init(options.msaaSamples)) {
            Log::Error("desktop: the renderer cannot start on this OpenGL");
            // Returning here still destroys the pipeline before the context, which was declared
            // outside this scope.
            return 1;
        }
        std::unique_ptr<OverlayPass> overlay = engine.CreateOverlayPass();
        WindowFrameRenderer renderer(engine, *ctx, pipeline, overlay.get());
        EventPump pump(engine, *ctx, options.pauseInBackground, options.takeInput);
        engine.SetFrameRenderer(&renderer);

        auto shots = options.screenshots;
        // Ordered by time so that one index can walk the list; shots with equal times keep the
        // order they were given in.
        std::stable_sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.second < b.second; });
        size_t nextShot = 0;
        auto save = [&](const std::string& path) {
            if (pipeline.SavePng(path)) {
                Log::Info("screenshot written: " + path);
                return;
            }
            Log::Error("screenshot not written: " + path + " (the file cannot be written)");
            // A failed save does not stop the run; it only changes the result.
            exitCode = 1;
        };
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0;
        // The first frame has no measured predecessor, so it advances a sixtieth of a second.
        double dt = 1.0 / 60;
        long frames = 0;
        while (true) {
            if (!pump.Pump()) break;
            if (perFrame && !perFrame(engine)) break;
            int w = 0, h = 0;
            ctx->DrawableSize(w, h);
            // Set every frame so a resize takes effect at once, and kept at 1 or more in case the
            // drawable has no area.
            engine.SetScreenSize(std::max(1, w), std::max(1, h));
            engine.Frame(dt);
            elapsed += dt;
            ++frames;
            if (renderer.TakeRendered()) {
                for (const std::string& path : std::exchange(g_requestedShots, {})) save(path);
                // A little slack: frame times summed in floating point fall just short.
                while (nextShot < shots.size() && elapsed >= shots[nextShot].second - 1e-9) {
                    // One image can serve several shots: after a slow frame, those due at 0.50 s
                    // and 0.51 s are both saved from it.
                    save(shots[nextShot].first);
                    ++nextShot;
                }
            }
            ctx->Swap();
            if (options.runFrames > 0 && frames >= options.runFrames) break;
            if (options.runSeconds > 0 && elapsed >= options.runSeconds - 1e-9) break;
            if (!simulated) {
                // Keep to the cap; in the background a few frames a second are enough.
                const int cap = engine.inForeground()
                                    ? options.fpsCap
                                    : std::min(options.fpsCap > 0 ? options.fpsCap : 10, 10);
                if (cap > 0) {
                    const double target = 1.0 / cap;
                    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
                    // Sleeps for most of the time left and spins through the rest, because
                    // SDL_Delay may overshoot. At a cap of 60 with 5 ms spent, 11.67 ms remain: it
                    // sleeps 10 and spins for about 1.67. The 2 ms margin keeps the argument at 1
                    // or more.
                    if (spent < target - 0.002) SDL_Delay(static_cast<Uint32>((target - spent) * 1000 - 1));
                    while ((spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency) <
                           target) {
                    }
                }
            }
            // Taken after the swap and the wait, so the next step covers the whole turn of the
            // loop.
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = simulated ? options.fixedFrameSeconds : static_cast<double>(now - last) / frequency;
            last = now;
        }
        // Screenshots asked for after the last frame show that frame.
        for (const std::string& path : std::exchange(g_requestedShots, {})) save(path);
        // What is left here never came due, which counts as a failure of the run.
        for (; nextShot < shots.size(); ++nextShot) {
            char when[96];
            std::snprintf(when, sizeof when, "the run ended at %.2f s, before %.2f s", elapsed,
                          shots[nextShot].second);
            Log::Error("screenshot not written: " + shots[nextShot].first + " (" + when + ")");
            exitCode = 1;
        }
        // The engine must drop its pointer first: the renderer dies with this scope, and it refers
        // to the overlay freed on the next line.
        engine.SetFrameRenderer(nullptr);
        overlay.reset();
        // The pipeline is destroyed at the closing brace, and GL calls made there need this
        // context to be current.
        ctx->MakeCurrent();
    }
    ctx.reset();
    return exitCode;
}

}  // namespace pe::desktop
