/*
 * Creates OpenGL windows and draws whole frames into them. GlContext owns the window and context;
 * FramePipeline draws the scene into a multisampled buffer, resolves it and lays the overlay on
 * top; OffscreenView joins both behind a hidden window. The pipeline remembers the size and place
 * of its last image, which ReadPixels and SavePng then use. The context must be current for all
 * drawing, reading and destruction.
 */
#include "desktop/gl_frame.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace pe::desktop {

// --- GlContext ----------------------------------------------------------------------

std::unique_ptr<GlContext> GlContext::Create(const GlContextOptions& o, std::string* why) {
    // `why` may be null; otherwise it gets the step that failed, followed by SDL's own message.
    auto fail = [&](const std::string& what) -> std::unique_ptr<GlContext> {
        if (why) *why = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video cannot start");
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and multisampling live in our own framebuffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A size of zero or less is raised to one pixel.
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, o.width), std::max(1, o.height), flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("window cannot open");
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(o.gles ? "OpenGL ES 3.0 context cannot be made"
                           : "OpenGL 3.3 core context cannot be made");
    }
    std::unique_ptr<GlContext> c(new GlContext());
    c->window_ = window;
    c->context_ = ctx;
    SDL_GL_MakeCurrent(window, ctx);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    return c;
}

GlContext::~GlContext() {
    // The context goes before its window, and the video subsystem last, the reverse of Create.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}
void GlContext::Swap() {
    SDL_GL_SwapWindow(window_);
}

// --- FramePipeline ------------------------------------------------------------------

bool FramePipeline::Init(int samples) {
    // Only the sample count is kept here; the buffers are made by the first Render, when the size
    // is known.
    samples_ = samples;
    return scene_.Init();
}

void FramePipeline::Render(Engine& engine, int width, int height, OverlayPass* overlay, bool toWindow) {
    // When the multisampled buffer cannot be made, a plain one is tried. If that fails too,
    // nothing is drawn and the last image's size stays as it was.
    if (!multisampled_.Ensure(width, height, samples_) && !multisampled_.Ensure(width, height, 0)) return;
    // OpenGL ES resolves multisampling only into a buffer of the same format,
    // which the window's need not be: there the frame is resolved into our own
    // buffer first and copied to the window from it.
    const bool viaResolved = toWindow && !epoxy_is_desktop_gl();
    if ((!toWindow || viaResolved) && !resolved_.Ensure(width, height, 0)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.framebuffer());
    scene_.Render(engine.render(), width, height);
    // The interface is laid out while the rasteriser may still be filling the
    // scene: the resolve below waits for it.
    if (overlay) overlay->Prepare(width, height);
    // Framebuffer 0 is the window. A desktop GL window is drawn to directly; an ES window and an
    // offscreen image both go to resolved_ first.
    const GLuint target = toWindow && !viaResolved ? 0 : resolved_.framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Resolving samples needs source and target rectangles of the same size, so no scaling can
    // happen here.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The interface is flat and its edges are soft in its pictures: it is drawn
    // over the resolved image, once per pixel rather than once per sample.
    if (overlay) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        overlay->Draw(width, height);
        glDisable(GL_BLEND);
    }
    if (viaResolved) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    // True when the only copy of the image is in the window's back buffer. Its content is
    // undefined after Swap, so it has to be read before that.
    inWindow_ = toWindow && !viaResolved;
}

std::vector<uint8_t> FramePipeline::ReadPixels() const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    // Before the first Render the size is 0 by 0, and an empty result tells SavePng that there is
    // no image.
    if (out.empty()) return out;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, inWindow_ ? 0 : resolved_.framebuffer());
    if (inWindow_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

bool FramePipeline::SavePng(const std::string& path) const {
    const int w = width_, h = height_;
    std::vector<uint8_t> pixels = ReadPixels();
    if (pixels.empty()) {
        pe::Log::Error("screenshot " + path + " failed: nothing rendered yet");
        return false;
    }
    // PNG rows run from the top.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With three rows, output row 0 is taken from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y) std::copy_n(&pixels[(h - 1 - y) * row], row, &flipped[y * row]);
    // Blending leaves arbitrary alpha in the image, which would make the PNG partly see-through,
    // so every pixel is made opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; if the folder is missing, saving the file fails
    // below and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The surface uses the memory of `flipped` without copying it, so the vector must outlive the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(row),
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        pe::Log::Error(std::string("screenshot ") + path + " failed: " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) pe::Log::Error(std::string("screenshot ") + path + " failed: " + SDL_GetError());
    return ok;
}

// --- OffscreenView ------------------------------------------------------------------

std::unique_ptr<OffscreenView> OffscreenView::Create(int width, int height, std::string* why, int samples) {
    GlContextOptions o;
    o.title = "offscreen";
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.resizable = false;
    o.vsync = false;
    auto ctx = GlContext::Create(o, why);
    if (!ctx) return nullptr;
    std::unique_ptr<OffscreenView> v(new OffscreenView());
    v->context_ = std::move(ctx);
    v->width_ = width;
    v->height_ = height;
    // Building shaders needs a current context, which GlContext::Create has just left in place.
    if (!v->pipeline_.Init(samples)) {
        if (why) *why = "shaders cannot be built";
        return nullptr;
    }
    return v;
}

OffscreenView::~OffscreenView() {
    // GL objects go while the context is current.
    if (context_) context_->MakeCurrent();
    // Members go in reverse order: the pipeline before the context.
}

void OffscreenView::Render(Engine& engine, OverlayPass* overlay, bool readBack) {
    context_->MakeCurrent();
    engine.SetScreenSize(width_, height_);
    pipeline_.Render(engine, width_, height_, overlay);
    // Without readBack, pixels_ keeps the image read earlier, and Pixel goes on answering from
    // that one.
    if (readBack) pixels_ = pipeline_.ReadPixels();
}

Color OffscreenView::Pixel(int x, int y) const {
    // Positions outside the image, and any position before the first read, give the clear colour.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear();
    // Four bytes per pixel, row by row: at width 100, pixel (3, 2) starts at byte 812.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace pe::desktop
