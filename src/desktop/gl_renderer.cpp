#include "desktop/gl_renderer.h"

#include <algorithm>
#include <cstring>

#include "desktop/gl_shader.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace pe::desktop {

// --- RenderTarget -------------------------------------------------------------------

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
    samples_ = -1;
}

bool RenderTarget::Ensure(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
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
        pe::Log::Error("render: framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                       std::to_string(samples) + " samples is incomplete");
        Release();
        return false;
    }
    return true;
}

// --- SceneRenderer ------------------------------------------------------------------

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, colour 4, uv 2

GLenum GlBlend(float v) {
    switch (static_cast<BlendMode>(static_cast<int>(v))) {
        case BlendMode::Zero: return GL_ZERO;
        case BlendMode::One: return GL_ONE;
        case BlendMode::DstColor: return GL_DST_COLOR;
        case BlendMode::SrcColor: return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha: return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

/// Frustum planes (a, b, c, d) from a view-projection matrix; inside when a*x+b*y+c*z+d >= 0.
void FrustumPlanes(const Mat4& m, Vec4 planes[6]) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vec3(planes[i]));
}

}  // namespace

SceneRenderer::SceneRenderer() : defaultMaterial_(Material::Create(Color(0.8f, 0.8f, 0.8f))) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [ptr, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [ptr, t] : textures_) glDeleteTextures(1, &t.id);
    if (program_) glDeleteProgram(program_);
}

bool SceneRenderer::Init() {
    program_ = BuildProgram(FindShaderSource("lit"));
    if (!program_) return false;
    auto loc = [&](const char* name) { return glGetUniformLocation(program_, name); };
    u_ = {loc("uModel"),     loc("uViewProj"),   loc("uNormalMatrix"), loc("uColor"),    loc("uEmission"),
          loc("uFlash"),     loc("uLit"),        loc("uUseTexture"),   loc("uTexture"),  loc("uPremultiply"),
          loc("uGloss"),     loc("uLightDir"),   loc("uLightColor"),   loc("uAmbient"),  loc("uCameraPos"),
          loc("uFogColor"),  loc("uFogParams")};
    return true;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const MeshPtr& meshPtr) {
    const Mesh& mesh = *meshPtr;
    if (mesh.positions.empty() || mesh.indices.empty()) return nullptr;
    GpuMesh& g = meshes_[&mesh];
    g.lastFrame = frame_;
    const bool sameOwner = !g.owner.expired() && g.owner.lock().get() == &mesh;
    if (sameOwner && g.version == mesh.version && g.vao) return &g;
    g.owner = meshPtr;
    g.version = mesh.version;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const size_t n = mesh.positions.size();
    // Smooth normals when the mesh has none.
    std::vector<Vec3> computed;
    const std::vector<Vec3>* normals = &mesh.normals;
    if (mesh.normals.size() != n) {
        Mesh tmp;
        tmp.positions = mesh.positions;
        tmp.indices = mesh.indices;
        tmp.RecalculateNormals();
        computed = std::move(tmp.normals);
        normals = &computed;
    }
    scratch_.resize(n * kFloatsPerVertex);
    float* out = scratch_.data();
    const bool hasColors = mesh.colors.size() == n, hasUvs = mesh.uvs.size() == n;
    Vec3 mn(1e30f), mx(-1e30f);
    for (size_t i = 0; i < n; ++i, out += kFloatsPerVertex) {
        const Vec3& p = mesh.positions[i];
        const Vec3& nr = (*normals)[i];
        const Vec4 c = hasColors ? mesh.colors[i] : Vec4(1);
        const Vec2 uv = hasUvs ? mesh.uvs[i] : Vec2(0);
        const float v[kFloatsPerVertex] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, c.x, c.y, c.z, c.w, uv.x, uv.y};
        std::memcpy(out, v, sizeof(v));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    g.center = (mn + mx) * 0.5f;
    g.radius = glm::length(mx - mn) * 0.5f;
    const GLsizeiptr vbytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
    if (n > g.vertexCapacity) {
        glBufferData(GL_ARRAY_BUFFER, vbytes, scratch_.data(), GL_DYNAMIC_DRAW);
        g.vertexCapacity = n;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, scratch_.data());
    }
    if (!sameOwner || mesh.indices.size() != static_cast<size_t>(g.indexCount) || g.indexCapacity == 0) {
        // Indices rarely change for a mesh (skinning keeps them); upload when they may have.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCapacity = mesh.indices.size();
    }
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
    ++stats_.uploads;
    return &g;
}

GLuint SceneRenderer::UploadTexture(const TexturePtr& tex) {
    // Rows arrive top first; the 3D pass samples with v measured from the top too.
    if (!tex || tex->width() <= 0 || tex->height() <= 0 ||
        tex->pixels().size() < static_cast<size_t>(tex->width()) * tex->height() * 4)
        return 0;
    GpuTexture& g = textures_[tex.get()];
    const bool sameOwner = !g.owner.expired() && g.owner.lock().get() == tex.get();
    if (sameOwner && g.version == tex->version() && g.id) return g.id;
    g.owner = tex;
    g.version = tex->version();
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

void SceneRenderer::ApplyMaterialState(const Material& m) {
    const GLenum src = GlBlend(m.GetFloat("_SrcBlend")), dst = GlBlend(m.GetFloat("_DstBlend"));
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
    glDepthMask(m.GetFloat("_ZWrite") > 0.5f ? GL_TRUE : GL_FALSE);
    const int cull = static_cast<int>(m.GetFloat("_Cull"));
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

void SceneRenderer::DrawItems(std::vector<DrawItem>& items, const Mat4& viewProj) {
    const Material* last = nullptr;
    for (auto& item : items) {
        const Material& m = *item.material;
        if (&m != last) {
            ApplyMaterialState(m);
            const Color c = m.HasProperty("_Color") ? m.color() : Color::white();
            glUniform4f(u_.color, c.r, c.g, c.b, c.a);
            const Color e = m.effectiveEmission();
            glUniform3f(u_.emission, e.r, e.g, e.b);
            glUniform1i(u_.lit, m.isLit() ? 1 : 0);
            glUniform1f(u_.premultiply, m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") ? 1.0f : 0.0f);
            glUniform1f(u_.gloss, m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.0f);
            const GLuint tex = UploadTexture(m.mainTexture);
            glUniform1i(u_.useTexture, tex ? 1 : 0);
            if (tex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex);
            }
            last = &m;
        }
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, &item.model[0][0]);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform1f(u_.flash, item.flash);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    (void)viewProj;
}

void SceneRenderer::Render(RenderWorld& world, int width, int height) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, width, height);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam || !program_ || !cam->gameObject()) return;

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
    cameraPos_ = cam->gameObject()->position();
    Vec4 planes[6];
    FrustumPlanes(viewProj, planes);
    const Vec3 forward = glm::normalize(cam->gameObject()->forward());

    opaque_.clear();
    transparent_.clear();
    auto add = [&](const MeshPtr& mesh, const Mat4& model, const Material* mat, float flash) {
        if (!mesh) return;
        GpuMesh* g = Upload(mesh);
        if (!g) return;
        const Vec3 center = Vec3(model * Vec4(g->center, 1));
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const float radius = g->radius * scale;
        for (auto& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) {
                ++stats_.culled;
                return;
            }
        if (!mat) mat = defaultMaterial_.get();
        const float depth = glm::dot(center - cameraPos_, forward);
        if (mat->isTransparent()) transparent_.push_back({g, model, mat, flash, depth});
        else opaque_.push_back({g, model, mat, flash, depth});
    };
    for (Renderer* r : world.renderers()) {
        if (!r->isVisible()) continue;
        add(r->meshForDrawing(), r->gameObject()->localToWorldMatrix(), r->sharedMaterial().get(), r->flash);
    }
    for (const MeshDraw& d : world.frameDraws()) add(d.mesh, d.matrix, d.material.get(), 0);

    // Opaque: by queue, then material (fewer state changes), then front to back.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.material != b.material) return a.material < b.material;
        return a.sortKey < b.sortKey;
    });
    // Transparent: by queue, then back to front.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        return a.sortKey > b.sortKey;
    });

    glUseProgram(program_);
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(u_.texture, 0);
    glUniform3f(u_.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
    Vec3 lightDir(0, -1, 0), lightColor(0);
    for (Light* l : world.lights()) {
        if (!l->isActiveAndEnabled()) continue;
        lightDir = l->direction();
        lightColor = l->color.rgb() * l->intensity;
        break;
    }
    glUniform3f(u_.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(u_.lightColor, lightColor.x, lightColor.y, lightColor.z);
    const RenderSettings& s = world.settings;
    glUniform3f(u_.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform4f(u_.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b, 1);
    const float mode = !s.fog ? 0.0f : s.fogMode == FogMode::Linear ? 1.0f : s.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    glUniform4f(u_.fogParams, mode, s.fogStartDistance, s.fogEndDistance, s.fogDensity);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside in a y-up, z-forward world;
    // the view's z flip makes their front faces clockwise on the screen.
    glFrontFace(GL_CW);
    DrawItems(opaque_, viewProj);
    DrawItems(transparent_, viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(0);

    // Forget meshes that are gone or were not drawn for a while.
    if (frame_ % 60 == 0) {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.owner.expired() || frame_ - it->second.lastFrame > 120) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace pe::desktop
