/*
 * Allocates a framebuffer with colour and depth-stencil renderbuffers and frees them again. Ensure
 * keeps the current buffers while size and sample count match, and otherwise goes through Release
 * before building new ones. The GL calls, those of the destructor included, need the owning
 * context to be current.
 */
#include "desktop/gl_render_target.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace pe::desktop {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second Release do nothing, and fbo_ at 0 makes the next Ensure rebuild.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
    samples_ = -1;
}

bool RenderTarget::Ensure(int width, int height, int samples) {
    // A minimised window may report 0x0; the target is then 1x1.
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Zero samples gives plain single-sample storage.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = width;
    height_ = height;
    samples_ = samples;
    if (!complete) {
        pe::Log::Error("render: framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                       " with " + std::to_string(samples) + " samples is incomplete");
        // After a failure framebuffer() returns 0 and no half-built buffers remain.
        Release();
        return false;
    }
    return true;
}

}  // namespace pe::desktop
