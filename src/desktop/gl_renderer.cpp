/*
 * Draws a RenderWorld as seen by the main camera. Render gathers what is visible into item lists,
 * with Upload, UploadTexture and ProgramFor supplying the GPU copies and shader variants, and
 * DrawItems sends the lists to OpenGL. Backdrop, floor, other opaque things, decals and
 * transparent things are drawn in that order. The frame_ counter ties the caches together: it
 * rises at the start of Render, and shared uniforms, material lookups and clean-up compare against
 * it. A current OpenGL context is needed throughout, the destructor included.
 */
#include "desktop/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "desktop/gl_shader.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/ground_decal.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace pe::desktop {

// --- SceneRenderer ------------------------------------------------------------------

namespace {

// Textured as ground: with a detail texture, or with the detail in the main texture's alpha.
bool GroundTextured(const Material& m) {
    return m.mainTexture && (m.detailTexture || m.IsKeywordEnabled("_DETAIL_IN_ALPHA"));
}

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, colour 4, uv 2
/// Triangles drawn between flushes (about a quarter of a busy frame).
constexpr int kFlushTriangles = 20000;

GLenum GlBlend(float v) {
    // Materials hold blend factors as floats, so the value is cut to an integer before it is
    // matched. A number that names no factor ends as GL_ONE.
    switch (static_cast<BlendMode>(static_cast<int>(v))) {
        case BlendMode::Zero:
            return GL_ZERO;
        case BlendMode::One:
            return GL_ONE;
        case BlendMode::DstColor:
            return GL_DST_COLOR;
        case BlendMode::SrcColor:
            return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha:
            return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

constexpr float kPi = 3.14159265f;

/// A decal's outline: the octagon around its unit circle (nothing outside the circle
/// shows), as a fan of six triangles. It leaves out the square's corners: a sixth
/// fewer pixels blended, and decals are most of a frame's blending.
const std::array<Vec2, 18> kOctagonFan = [] {
    std::array<Vec2, 8> corner;
    // Corners lie half a step off the axes and outside the circle, so that the edges just touch
    // it: the reach is about 1.082, which puts corner 0 at (1, 0.414). With corners on the circle
    // itself, the edges would cut into the decal.
    const float reach = 1.0f / std::cos(kPi / 8);
    for (int i = 0; i < 8; ++i) {
        const float a = kPi / 8 + kPi / 4 * static_cast<float>(i);
        corner[i] = Vec2(std::cos(a), std::sin(a)) * reach;
    }
    std::array<Vec2, 18> fan;
    // Each triangle starts at corner 0: t = 0 takes corners 0, 1, 2 and t = 5 takes 0, 6, 7.
    for (int t = 0; t < 6; ++t) {
        fan[3 * t] = corner[0];
        fan[3 * t + 1] = corner[t + 1];
        fan[3 * t + 2] = corner[t + 2];
    }
    return fan;
}();

/// Frustum planes (a, b, c, d) from a view-projection matrix; inside when a*x+b*y+c*z+d >= 0.
void FrustumPlanes(const Mat4& m, Vec4 planes[6]) {
    // glm indexes by column first, so these four vectors are the matrix's rows. A point is in view
    // when -w <= x <= w, and likewise for y and z, which gives the sums and differences below:
    // left, right, bottom, top, near, far.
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
    // With a normal of length one the plane's value is a distance in world units, which the
    // culling tests compare with a radius.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vec3(planes[i]));
}

}  // namespace

// Gives each triangle a part number and returns how many there are. Numbers are handed out in
// triangle order, so two meshes whose parts come in the same order get matching numbers;
// MakeChunksLike relies on that. Indices are not checked here, so the callers check them first.
int SceneRenderer::Parts(const Mesh& mesh, std::vector<int>& partOf) {
    // Vertices joined by a triangle share a root; parts are numbered as met.
    std::vector<uint32_t> root(mesh.positions.size());
    for (uint32_t i = 0; i < root.size(); ++i) root[i] = i;
    // Walks to the root and shortens the path on the way by linking each visited vertex to its
    // grandparent. Links lead to lower indices, so the walk ends.
    auto find = [&](uint32_t v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    const size_t triangles = mesh.indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = find(mesh.indices[3 * t]);
        for (int k = 1; k < 3; ++k) {
            const uint32_t b = find(mesh.indices[3 * t + k]);
            if (a != b) root[std::max(a, b)] = std::min(a, b);
        }
    }
    // Holds the part number for each root vertex, -1 until a triangle with that root is met.
    // Vertices that no triangle uses make no part.
    std::vector<int> number(root.size(), -1);
    partOf.resize(triangles);
    int parts = 0;
    for (size_t t = 0; t < triangles; ++t) {
        int& n = number[find(mesh.indices[3 * t])];
        if (n < 0) n = parts++;
        partOf[t] = n;
    }
    return parts;
}

// Cuts a large mesh into grid cells that Render can cull one by one. On success `ordered` holds
// the same triangles sorted by chunk. partChunk is filled only when parts were kept whole, and
// Render takes an empty one to mean that no coarser cut can stand in. On false the mesh is drawn
// whole from its own indices.
bool SceneRenderer::MakeChunks(const Mesh& mesh, std::vector<Chunk>& chunks, std::vector<uint32_t>& ordered,
                               std::vector<int>& partChunk) {
    partChunk.clear();
    const size_t triangles = mesh.indices.size() / 3;
    if (triangles < static_cast<size_t>(kChunkAbove) || mesh.indices.size() % 3 != 0) return false;
    // Checked before Parts and OrderByBin, which use the indices to read and write arrays.
    for (uint32_t v : mesh.indices)
        if (v >= mesh.positions.size()) return false;
    Vec3 mn(1e30f), mx(-1e30f);
    for (const Vec3& p : mesh.positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // A grid over the mesh's two longest sides.
    const Vec3 size = mx - mn;
    std::array<int, 3> axes{0, 1, 2};
    // Longest side first: a size of (10, 2, 40) gives a = 2 and b = 0, so the grid lies across z
    // and x and the thin y side is not cut.
    std::sort(axes.begin(), axes.end(), [&](int i, int j) { return size[i] > size[j]; });
    const int a = axes[0], b = axes[1];
    // Points that all coincide leave no length to divide by.
    if (size[a] <= 0) return false;
    // The second side gets cells in proportion, so that they stay roughly square: half the length
    // gets about half of kChunkGrid, but at least one.
    const int na = kChunkGrid,
              nb = std::clamp(static_cast<int>(std::lround(kChunkGrid * size[b] / size[a])), 1, kChunkGrid);
    // A point on the far edge divides to na itself and is clamped into the last cell, na - 1. A
    // second side of no length uses row 0 without a division.
    auto cellAt = [&](const Vec3& c) {
        const int ia = std::clamp(static_cast<int>((c[a] - mn[a]) / size[a] * na), 0, na - 1);
        const int ib =
            size[b] > 0 ? std::clamp(static_cast<int>((c[b] - mn[b]) / size[b] * nb), 0, nb - 1) : 0;
        return ib * na + ia;
    };
    // Parts no larger than a cell each go whole into the cell of their middle
    // (a coarser cut of them can then be chunked the same way); otherwise
    // each triangle goes where its middle lies.
    std::vector<int> partOf;
    const int parts = Parts(mesh, partOf);
    std::vector<Vec3> partLo(parts, Vec3(1e30f)), partHi(parts, Vec3(-1e30f));
    for (size_t t = 0; t < triangles; ++t)
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = mesh.positions[mesh.indices[3 * t + k]];
            partLo[partOf[t]] = glm::min(partLo[partOf[t]], p);
            partHi[partOf[t]] = glm::max(partHi[partOf[t]], p);
        }
    // A part fits when the diagonal of its box is no longer than the shorter side of a cell. A
    // single larger part sends every triangle by its own middle instead, since partChunk can name
    // only one chunk per part.
    const float cellSize = std::min(size[a] / na, size[b] > 0 ? size[b] / nb : size[a] / na);
    bool byPart = parts > 1;
    for (int i = 0; i < parts && byPart; ++i) byPart = glm::length(partHi[i] - partLo[i]) <= cellSize;
    std::vector<int> cellOf(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3 c = byPart
                           ? (partLo[partOf[t]] + partHi[partOf[t]]) * 0.5f
                           : (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
                              mesh.positions[mesh.indices[3 * t + 2]]) /
                                 3.0f;
        cellOf[t] = cellAt(c);
    }
    const std::vector<Chunk> cells = OrderByBin(mesh, cellOf, static_cast<size_t>(na * nb), ordered);
    chunks.clear();
    // Empty cells are dropped, so chunks are renumbered: index counts of 6, 0 and 9 give chunks 0
    // and 1, and this table reads 0, -1, 1.
    std::vector<int> chunkOfCell(cells.size(), -1);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].count > 0) {
            chunkOfCell[i] = static_cast<int>(chunks.size());
            chunks.push_back(cells[i]);
        }
    if (byPart) {
        // Each part has at least one triangle, so no -1 remains, and all its triangles lie in the
        // same cell, so the repeated writes agree.
        partChunk.assign(parts, -1);
        for (size_t t = 0; t < triangles; ++t) partChunk[partOf[t]] = chunkOfCell[cellOf[t]];
    }
    return true;
}

// Cuts a coarser mesh the way a finer one was cut, so that chunk i of one can replace chunk i of
// the other. Chunks that get no triangles stay in the list with a count of 0, which keeps the
// numbering in step.
bool SceneRenderer::MakeChunksLike(const Mesh& mesh, const std::vector<int>& partChunk, size_t chunkCount,
                                   std::vector<Chunk>& chunks, std::vector<uint32_t>& ordered) {
    chunks.clear();
    const size_t triangles = mesh.indices.size() / 3;
    if (mesh.indices.size() % 3 != 0) return false;
    for (uint32_t v : mesh.indices)
        if (v >= mesh.positions.size()) return false;
    std::vector<int> partOf;
    // Parts are matched by number alone, so a different number of parts means that the meshes do
    // not correspond.
    if (Parts(mesh, partOf) != static_cast<int>(partChunk.size())) return false;
    std::vector<int> chunkOf(triangles);
    for (size_t t = 0; t < triangles; ++t) chunkOf[t] = partChunk[partOf[t]];
    chunks = OrderByBin(mesh, chunkOf, chunkCount, ordered);
    return true;
}

// A counting sort that also gathers each bin's bounds. Triangle counts of 2, 0 and 3 give starts
// 0, 2 and 2, so the chunks begin at index 0, 6 and 6 and hold 6, 0 and 9 indices. Each value in
// binOf must lie between 0 and bins - 1.
std::vector<SceneRenderer::Chunk> SceneRenderer::OrderByBin(const Mesh& mesh, const std::vector<int>& binOf,
                                                            size_t bins, std::vector<uint32_t>& ordered) {
    std::vector<uint32_t> count(bins, 0);
    for (int b : binOf) ++count[b];
    // Triangles ordered by bin, each bin keeping the mesh's own order.
    std::vector<uint32_t> at(bins, 0);
    for (size_t i = 1; i < bins; ++i) at[i] = at[i - 1] + count[i - 1];
    std::vector<Chunk> out(bins);
    // The starts are copied here, before the loop below moves `at` forward as it places triangles.
    for (size_t i = 0; i < bins; ++i) {
        out[i].first = static_cast<GLsizei>(3 * at[i]);
        out[i].count = static_cast<GLsizei>(3 * count[i]);
    }
    std::vector<Vec3> lo(bins, Vec3(1e30f)), hi(bins, Vec3(-1e30f));
    ordered.resize(mesh.indices.size());
    for (size_t t = 0; t < binOf.size(); ++t) {
        const int b = binOf[t];
        const uint32_t slot = at[b]++;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[3 * t + k];
            ordered[3 * slot + k] = v;
            lo[b] = glm::min(lo[b], mesh.positions[v]);
            hi[b] = glm::max(hi[b], mesh.positions[v]);
        }
    }
    // Half the box's diagonal reaches all its corners. An empty bin's bounds still hold their 1e30
    // start values and are passed over.
    for (size_t i = 0; i < bins; ++i)
        if (count[i] > 0) {
            out[i].center = (lo[i] + hi[i]) * 0.5f;
            out[i].radius = glm::length(hi[i] - lo[i]) * 0.5f;
        }
    return out;
}

// Compares squared lengths and takes one root at the end: sides 3, 4 and 5 compare as 9, 16 and 25
// and give 5. The result is in the mesh's own units, so Render multiplies it by the model's scale.
// Triangles with an index out of range are passed over.
float SceneRenderer::LongestEdge(const Mesh& mesh) {
    float longest = 0;
    const size_t n = mesh.positions.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        const Vec3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
        longest = std::max(
            {longest, glm::dot(pb - pa, pb - pa), glm::dot(pc - pb, pc - pb), glm::dot(pa - pc, pa - pc)});
    }
    return std::sqrt(longest);
}

// This light grey material is what Render uses for anything drawn without a material of its own.
SceneRenderer::SceneRenderer() : defaultMaterial_(Material::Create(Color(0.8f, 0.8f, 0.8f))) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [ptr, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
    }
    for (auto& [ptr, t] : textures_) glDeleteTextures(1, &t.id);
    // An id of 0 belongs to a variant that could not be built, so there is nothing to delete.
    for (auto& [key, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (backdropProgram_.id) glDeleteProgram(backdropProgram_.id);
    for (auto& p : decalPrograms_)
        if (p.id) glDeleteProgram(p.id);
    if (decalVao_) glDeleteVertexArrays(1, &decalVao_);
    if (decalVbo_) glDeleteBuffers(1, &decalVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init() {
    // The plainest and the fullest variants up front: a context that cannot run them fails here.
    const MaterialPtr plain = Material::Create(Color::white(), "Unlit");
    if (!ProgramFor(*plain, false)) return false;
    const MaterialPtr glossy = Material::Create(Color::white());
    // Above the threshold in BuildProgramFor, so the highlight is compiled in; the 4 below is the
    // largest number of bones per vertex.
    glossy->SetFloat("_Glossiness", 0.5f);
    return ProgramFor(*glossy, 4) != nullptr;
}

// Looks up a material's variant in a map that lasts one frame and asks BuildProgramFor when it is
// missing. The key holds the material's address, so emptying the map each frame keeps a changed
// material, or a new one at an old address, from finding a stale entry in a later frame. A null
// result is kept as well.
SceneRenderer::Program* SceneRenderer::ProgramFor(const Material& m, int skin, bool vertexFog,
                                                  bool vertexLight) {
    // Materials are looked at once a frame.
    if (programFrame_ != frame_) {
        programFrame_ = frame_;
        materialPrograms_.clear();
    }
    vertexFog = vertexFog && frameUniforms_.fog > 0;
    // The bone count is at most 4, so the two flags cannot overlap it: four bones with vertex fog
    // make 260.
    const auto key = std::make_pair(&m, skin | (vertexFog ? 256 : 0) | (vertexLight ? 512 : 0));
    auto cached = materialPrograms_.find(key);
    if (cached != materialPrograms_.end()) return cached->second;
    Program* p = BuildProgramFor(m, skin, vertexFog, vertexLight);
    materialPrograms_[key] = p;
    return p;
}

// Turns the material, the frame's fog and backdrop and the caller's flags into a feature set;
// materials with the same set share one program. A texture counts only when its upload worked, so
// an unusable picture leads to a variant without it.
SceneRenderer::Program* SceneRenderer::BuildProgramFor(const Material& m, int skin, bool vertexFog,
                                                       bool vertexLight) {
    LitFeatures f;
    f.skin = skin;
    f.vertexFog = vertexFog;
    f.vertexLight = vertexLight;
    const bool inAlpha = m.IsKeywordEnabled("_DETAIL_IN_ALPHA");
    // Settled before the main texture, because it decides whether that one is uploaded to repeat.
    f.detail = m.mainTexture && (inAlpha || (m.detailTexture && UploadTexture(m.detailTexture, true) != 0));
    f.detailInAlpha = f.detail && inAlpha;
    f.texture = m.mainTexture && UploadTexture(m.mainTexture, f.detail) != 0;
    f.lit = m.isLit();
    f.specular = f.lit && m.HasProperty("_Glossiness") &&
                 m.GetFloat("_Glossiness") > 0.1f;  // below this the highlight cannot be seen
    f.fog = frameUniforms_.fog;
    f.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    f.backdrop = frameUniforms_.backdrop;
    const uint32_t key = f.Key();
    auto it = programs_.find(key);
    // An entry with id 0 is a failed build; answering null from it avoids compiling the same
    // shader again every frame.
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    Program& p = programs_[key];
    p.id = BuildProgram(LitShaderSource(f));
    if (!p.id) return nullptr;
    p.vertexFog = f.vertexFog;
    p.detailInAlpha = f.texture && f.detailInAlpha;
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    // The struct is filled by position, so this list must keep the order of its fields. A name the
    // variant does not use gives -1, which glUniform calls ignore, so most uniforms can be set
    // without asking which variant is bound.
    p.u = {loc("uModel"),         loc("uViewProj"),   loc("uNormalMatrix"), loc("uColor"),
           loc("uEmission"),      loc("uFlash"),      loc("uTexture"),      loc("uGloss"),
           loc("uLightDir"),      loc("uLightColor"), loc("uAmbient"),      loc("uCameraPos"),
           loc("uFogColor"),      loc("uFogParams"),  loc("uBones"),        loc("uBoneCount"),
           loc("uNormalScale"),   loc("uRimColor"),   loc("uSkyColor"),     loc("uGroundColor"),
           loc("uDetailTexture"), loc("uDetail")};
    return &p;
}

// Binds the program when another one is bound, and sets the shared uniforms on its first use in a
// frame. Values stay with a program object, so switching back to it later costs only the bind.
// Code that binds a program by other means must clear current_, or the comparison here skips a
// bind that is needed.
void SceneRenderer::UseProgram(Program& p) {
    if (current_ != &p) {
        glUseProgram(p.id);
        current_ = &p;
        ++stats_.programSwitches;
    }
    if (p.frame == frame_) return;
    // What every draw of the frame shares, once per program and frame.
    p.frame = frame_;
    const FrameUniforms& f = frameUniforms_;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform1i(p.u.texture, 0);
    glUniform3f(p.u.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
    glUniform3f(p.u.lightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
    glUniform3f(p.u.lightColor, f.lightColor.x, f.lightColor.y, f.lightColor.z);
    glUniform3f(p.u.ambient, f.ambient.x, f.ambient.y, f.ambient.z);
    glUniform4f(p.u.fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z, f.fogColor.w);
    glUniform4f(p.u.fogParams, f.fogParams.x, f.fogParams.y, f.fogParams.z, f.fogParams.w);
    glUniform3f(p.u.rimColor, f.rimColor.x, f.rimColor.y, f.rimColor.z);
    glUniform3f(p.u.skyColor, f.skyColor.x, f.skyColor.y, f.skyColor.z);
    glUniform3f(p.u.groundColor, f.groundColor.x, f.groundColor.y, f.groundColor.z);
}

// Builds the slot's program on the first call and remembers the attempt, so a failed build answers
// null from then on. Later calls ignore `source`: a different shader needs its own slot, as the
// decals have one for each fog code.
SceneRenderer::PlainProgram* SceneRenderer::PlainProgramFor(PlainProgram& slot, const ShaderSource& source) {
    if (!slot.tried) {
        slot.tried = true;
        slot.id = BuildProgram(source);
        if (slot.id) {
            auto loc = [&](const char* name) { return glGetUniformLocation(slot.id, name); };
            slot.viewProj = loc("uViewProj");
            slot.invViewProj = loc("uInvViewProj");
            slot.cameraPos = loc("uCameraPos");
            slot.fogColor = loc("uFogColor");
            slot.fogParams = loc("uFogParams");
            slot.skyColor = loc("uSkyColor");
            slot.groundColor = loc("uGroundColor");
        }
    }
    return slot.id ? &slot : nullptr;
}

// The backdrop and the decals share this set; a uniform that one of their shaders lacks has
// location -1 and is ignored.
void SceneRenderer::SetFrameUniforms(const PlainProgram& p) {
    const FrameUniforms& f = frameUniforms_;
    glUseProgram(p.id);
    // This bind went past UseProgram, so the next lit draw has to bind its program again.
    current_ = nullptr;
    ++stats_.programSwitches;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    const Mat4 inverse = glm::inverse(f.viewProj);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, &inverse[0][0]);
    glUniform3f(p.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
    glUniform4f(p.fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z, f.fogColor.w);
    glUniform4f(p.fogParams, f.fogParams.x, f.fogParams.y, f.fogParams.z, f.fogParams.w);
    glUniform3f(p.skyColor, f.skyColor.x, f.skyColor.y, f.skyColor.z);
    glUniform3f(p.groundColor, f.groundColor.x, f.groundColor.y, f.groundColor.z);
}

// Collects the visible decals into one vertex list and draws them with a single call, in the
// world's order. Those that are inactive, fully clear or without size are left out before any GL
// work.
void SceneRenderer::DrawDecals(RenderWorld& world, const Vec4 planes[6]) {
    if (world.decals().empty()) return;
    constexpr float kLift = 0.3f;  // above the ground's bumps, under anything standing on it
    constexpr int kFloats = 10;    // position 3, corner 2, colour 4, shape 1
    const FrameUniforms& f = frameUniforms_;
    // Shadows slide away from the light, less than a true projection would (a
    // long smear reads as a second creature).
    const float down = std::max(-f.lightDir.y, 0.35f);
    // A light along (0.6, -0.8, 0) gives down = 0.8 and a slide of 0.375 per unit of height, so
    // the shadow of something 2 above its plane moves 0.75 along x. The lower bound of 0.35 limits
    // the slide under a light near the horizon.
    const Vec2 slide = Vec2(f.lightDir.x, f.lightDir.z) / down * 0.5f;
    decalVertices_.clear();
    int count = 0;
    for (GroundDecal* d : world.decals()) {
        if (!d->isActiveAndEnabled()) continue;
        const Color colour = d->currentColor();
        if (colour.a <= 0) continue;
        const float radius = d->worldRadius();
        if (radius <= 0) continue;
        const Vec3 at = d->gameObject()->position();
        const float plane = d->planeY();
        Vec3 c(at.x, plane + kLift, at.z);
        if (d->followsLight) {
            // Something below its plane counts as height 0, so its shadow does not slide the wrong
            // way.
            const float height = std::max(at.y - plane, 0.0f);
            c.x += slide.x * height;
            c.z += slide.y * height;
        }
        bool inside = true;
        // The planes face inwards, so a value below -radius puts the whole circle outside that
        // side of the view.
        for (int i = 0; i < 6 && inside; ++i) inside = glm::dot(Vec3(planes[i]), c) + planes[i].w >= -radius;
        // Wholly past a linear fog's end a decal has faded out.
        if (!inside || (f.fog == 1 && glm::length(c - cameraPos_) - radius > f.fogParams.z)) continue;
        const float shape = d->shape == DecalShape::Ring ? 1.0f : 0.0f;
        for (const Vec2& k : kOctagonFan) {
            const float v[kFloats] = {c.x + k[0] * radius,
                                      c.y,
                                      c.z + k[1] * radius,
                                      k[0],
                                      k[1],
                                      colour.r,
                                      colour.g,
                                      colour.b,
                                      colour.a,
                                      shape};
            decalVertices_.insert(decalVertices_.end(), v, v + kFloats);
        }
        ++count;
    }
    if (!count) return;
    PlainProgram* p = PlainProgramFor(decalPrograms_[f.fog], DecalShaderSource(f.fog));
    if (!p) return;
    if (!decalVao_) {
        glGenVertexArrays(1, &decalVao_);
        glGenBuffers(1, &decalVbo_);
        glBindVertexArray(decalVao_);
        glBindBuffer(GL_ARRAY_BUFFER, decalVbo_);
        // The layout is recorded once in the vertex array and must match the vertex written above:
        // position at float 0, corner at 3, colour at 5 and shape at 9. Later glBufferData calls
        // keep the buffer's name, so the record stays valid.
        const GLsizei stride = kFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    }
    glBindVertexArray(decalVao_);
    glBindBuffer(GL_ARRAY_BUFFER, decalVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(decalVertices_.size() * sizeof(float)),
                 decalVertices_.data(), GL_STREAM_DRAW);
    SetFrameUniforms(*p);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so overlapping decals blend rather than hide one
    // another. These settings are left as they are: the next DrawItems replaces them, and the end
    // of Render resets them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, count * static_cast<GLsizei>(kOctagonFan.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.decals = count;
}

// Counts the backdrop rows, from the bottom of the screen, that the floor hides completely, so
// that DrawBackdrop can start above them. Too low a count only paints more than needed; too high a
// count would leave unpainted pixels, since the colour is not cleared under a backdrop. Doubtful
// cases therefore give the lower number.
int BackdropRowsUnderFloor(const Mat4& viewProj, const Vec3& eye, const RenderSettings::Floor& floor,
                           float reach) {
    const float half = floor.halfExtent;
    auto inSquare = [&](const Vec3& p) {
        // The floor's centre is two-dimensional, and its y is the world's z.
        return std::fabs(p.x - floor.center.x) <= half && std::fabs(p.z - floor.center.y) <= half;
    };
    // Written as negated comparisons, so that a NaN also ends in 0 rows.
    if (!(half > 0) || !(eye.y > floor.highest) || !inSquare(eye)) return 0;
    const Mat4 inverse = glm::inverse(viewProj);
    // The pixel's ray from the near plane crosses the floor's lowest height in
    // the square and within reach. Starting above its highest point over the
    // square, the ray then meets the floor's surface itself before that, nearer
    // still and in the square.
    auto covered = [&](float x, float y) {
        // Takes the screen point back into the world on the near plane (z = -1) and on the far
        // plane (z = 1). If either w is not positive, the point counts as not covered.
        const Vec4 n = inverse * Vec4(x, y, -1, 1), f = inverse * Vec4(x, y, 1, 1);
        if (!(n.w > 0) || !(f.w > 0)) return false;
        const Vec3 a = Vec3(n) / n.w, b = Vec3(f) / f.w;
        if (!(a.y > floor.highest) || !inSquare(a) || !(b.y < floor.lowest)) return false;
        // With the near point at height 10, the floor's lowest height at 0 and the far point at
        // -30, the crossing lies a quarter of the way along the ray.
        const Vec3 at = a + (b - a) * ((a.y - floor.lowest) / (a.y - b.y));
        return inSquare(at) && glm::length(at - eye) < reach;
    };
    // What the floor covers is convex on the screen (a convex piece of a plane,
    // all in front of the eye): a row whose corners are all covered is covered.
    for (int edge = 0; edge <= kBackdropRows; ++edge) {
        const float y = static_cast<float>(edge) / kBackdropRows * 2 - 1;
        // Edge n is the border between rows n - 1 and n. When edge 3 is the first with a gap,
        // edges 0 to 2 are covered and so are rows 0 and 1, which gives 2. A gap on edge 0 would
        // give -1, hence the lower bound.
        for (int i = 0; i <= kBackdropColumns; ++i)
            if (!covered(static_cast<float>(i) / kBackdropColumns * 2 - 1, y)) return std::max(edge - 1, 0);
    }
    return kBackdropRows;
}

// Paints the rows from firstRow upwards. Depth is neither tested nor written, so the cleared depth
// buffer is left untouched for the scene, and Render switches the test on again afterwards.
void SceneRenderer::DrawBackdrop(int firstRow) {
    if (firstRow >= kBackdropRows) return;
    PlainProgram* p = PlainProgramFor(backdropProgram_, BackdropShaderSource());
    if (!p) return;
    // No vertex buffer is read for this draw, but a core profile still requires a bound vertex
    // array.
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    SetFrameUniforms(*p);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // The grid's quads run row by row from the bottom, six vertices each.
    const GLint first = firstRow * kBackdropColumns * 6;
    glDrawArrays(GL_TRIANGLES, first, BackdropVertexCount() - first);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.backdropRows = kBackdropRows - firstRow;
}

// Brings a mesh's GPU copy up to date and returns it, or null for a mesh without positions or
// indices. The copy is current while the same object has the same version and any skin data asked
// for is there. `like` is the finer mesh whose chunks this one has to match.
SceneRenderer::GpuMesh* SceneRenderer::Upload(const MeshPtr& meshPtr, bool skinAttributes,
                                              const GpuMesh* like) {
    meshPtr->Realize();
    const Mesh& mesh = *meshPtr;
    if (mesh.positions.empty() || mesh.indices.empty()) return nullptr;
    GpuMesh& g = meshes_[&mesh];
    // Noted even when nothing is uploaded, because Render's clean-up drops meshes by the time
    // since they were last asked for.
    g.lastFrame = frame_;
    // The map is keyed by address, and a new mesh may get the address of a freed one. The weak
    // owner tells them apart even when their versions are equal.
    const bool sameOwner = !g.owner.expired() && g.owner.lock().get() == &mesh;
    if (sameOwner && g.version == mesh.version && g.vao && (!skinAttributes || g.skinVbo)) return &g;
    g.owner = meshPtr;
    g.version = mesh.version;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // This binding is stored in the vertex array, so on later uploads binding the array is
        // enough to reach the right index buffer. The GL_ARRAY_BUFFER binding is not stored, so
        // the other branch sets it again.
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
    // Any count other than one normal per vertex is treated as none. The work is done on a copy,
    // so the mesh itself stays unchanged.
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
    // Colours or texture coordinates that do not match the vertex count are replaced by white and
    // (0, 0).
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
    // The culling sphere around the box: corners (0, 0, 0) and (2, 4, 4) give the centre (1, 2, 2)
    // and radius 3.
    g.center = (mn + mx) * 0.5f;
    g.radius = glm::length(mx - mn) * 0.5f;
    const GLsizeiptr vbytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
    // Fresh storage each time: a draw still queued with the old data never stalls the update.
    glBufferData(GL_ARRAY_BUFFER, vbytes, scratch_.data(), GL_DYNAMIC_DRAW);
    g.vertexCapacity = n;
    // Once a mesh has skin data, it is refreshed on every later upload, even for a rigid draw, so
    // that it keeps matching the vertices.
    if (skinAttributes || g.skinVbo) {
        // Bones (four bytes) and weights (four floats) per vertex, blended as the CPU skinning blends them.
        constexpr size_t kSkinStride = 4 + 4 * sizeof(float);
        std::vector<uint8_t> skin(n * kSkinStride);
        g.influences = 1;
        for (size_t i = 0; i < n; ++i) {
            std::array<uint8_t, 4> bones;
            Vec4 w;
            BlendWeights(mesh, i, bones, w);
            // Finds the highest slot in use over all vertices: weights (0.7, 0.3, 0, 0) raise the
            // count to 2. Render chooses the shader variant by this number.
            for (int k = 3; k >= g.influences; --k)
                if (w[k] > 0) g.influences = k + 1;
            std::memcpy(&skin[i * kSkinStride], bones.data(), 4);
            std::memcpy(&skin[i * kSkinStride + 4], &w[0], 4 * sizeof(float));
        }
        if (!g.skinVbo) {
            glGenBuffers(1, &g.skinVbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
            glEnableVertexAttribArray(4);
            glVertexAttribIPointer(4, 4, GL_UNSIGNED_BYTE, kSkinStride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(5);
            glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, kSkinStride, reinterpret_cast<void*>(4));
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size()), skin.data(), GL_STATIC_DRAW);
    }
    if (!sameOwner || mesh.indices.size() != static_cast<size_t>(g.indexCount) || g.indexCapacity == 0) {
        // Indices rarely change for a mesh (skinning keeps them); upload when they may have.
        // A large mesh seen for the first time is cut into chunks (its index buffer
        // ordered chunk by chunk); a mesh that changes later is drawn whole.
        g.chunks.clear();
        g.partChunk.clear();
        g.chunkedLike = nullptr;
        g.longestEdge = LongestEdge(mesh);
        const std::vector<uint32_t>* indices = &mesh.indices;
        std::vector<uint32_t> ordered;
        // Only a mesh met for the first time, and without skin data, is cut. The cut reorders
        // triangles without losing one, so drawing the full index buffer still gives the whole
        // mesh.
        if (!sameOwner && !skinAttributes && !g.skinVbo) {
            if (like) {
                if (MakeChunksLike(mesh, like->partChunk, like->chunks.size(), g.chunks, ordered)) {
                    indices = &ordered;
                    // Remembers which mesh the chunks correspond to; Render compares it before
                    // exchanging one mesh's chunks for the other's.
                    g.chunkedLike = like;
                }
            } else if (MakeChunks(mesh, g.chunks, ordered, g.partChunk)) {
                indices = &ordered;
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(uint32_t)),
                     indices->data(), GL_STATIC_DRAW);
        g.indexCapacity = mesh.indices.size();
    } else if (sameOwner) {
        // The vertices changed under the same indices. Chunk bounds come from the former positions
        // and could cull something now in view, so the chunks are dropped. The index buffer keeps
        // its chunk order, which makes no difference to a mesh drawn whole.
        g.chunks.clear();
        g.partChunk.clear();
        g.chunkedLike = nullptr;
    }
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Unbound, so that a later index buffer binding cannot be recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    ++stats_.uploads;
    return &g;
}

// Returns the GL name, uploading when the object, its version or the wrap mode has changed, and 0
// when there is no picture or too few bytes: 2 by 2 pixels need 16. There is one copy per texture,
// hence one wrap mode at a time. An upload leaves the texture bound on the active unit.
GLuint SceneRenderer::UploadTexture(const TexturePtr& tex, bool repeat) {
    // Rows arrive top first; the 3D pass samples with v measured from the top too.
    if (!tex || tex->width() <= 0 || tex->height() <= 0 ||
        tex->pixels().size() < static_cast<size_t>(tex->width()) * tex->height() * 4)
        return 0;
    GpuTexture& g = textures_[tex.get()];
    const bool sameOwner = !g.owner.expired() && g.owner.lock().get() == tex.get();
    if (sameOwner && g.version == tex->version() && g.id && g.repeat == repeat) return g.id;
    g.owner = tex;
    g.version = tex->version();
    g.repeat = repeat;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only repeating textures get mipmaps. A clamped one has to use plain GL_LINEAR below, because
    // a mipmap filter without the levels makes a texture incomplete.
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    // Ground textures filter within the nearest mipmap level: blending two levels
    // doubles the samples of the frame's largest surface for a change the grain of
    // the ground hides.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

void SceneRenderer::ApplyMaterialState(const Material& m) {
    const GLenum src = GlBlend(m.GetFloat("_SrcBlend")), dst = GlBlend(m.GetFloat("_DstBlend"));
    // Factors one and zero replace the old colour, the same result as no blending at all.
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
    glDepthMask(m.GetFloat("_ZWrite") > 0.5f ? GL_TRUE : GL_FALSE);
    // 0 draws both sides, 1 hides front faces and any other value hides back faces. Render decides
    // which winding counts as the front.
    const int cull = static_cast<int>(m.GetFloat("_Cull"));
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

void SceneRenderer::Flush() {
    // Starts the queued commands without waiting for them to finish.
    glFlush();
    pendingTriangles_ = 0;
}

// Draws the items in the given order and sends only what differs from the item before. `last`
// starts empty, so the first item sets the full material state, whatever the backdrop, the decals
// or an earlier list left behind.
void SceneRenderer::DrawItems(std::vector<DrawItem>& items) {
    const Material* last = nullptr;
    const Program* lastProgram = nullptr;
    for (auto& item : items) {
        Program& p = *item.program;
        UseProgram(p);
        const Material& m = *item.material;
        // Colour and the uniforms after it belong to a program, so the same material under another
        // program needs them again. Blending, depth writes and culling belong to the context and
        // change only with the material.
        if (&m != last || &p != lastProgram) {
            if (&m != last) ApplyMaterialState(m);
            const Color c = m.HasProperty("_Color") ? m.color() : Color::white();
            glUniform4f(p.u.color, c.r, c.g, c.b, c.a);
            const Color e = m.effectiveEmission();
            glUniform3f(p.u.emission, e.r, e.g, e.b);
            glUniform1f(p.u.gloss, m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.0f);
            const bool detail = GroundTextured(m);
            const GLuint tex = m.mainTexture ? UploadTexture(m.mainTexture, detail) : 0;
            if (tex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex);
            }
            if (detail && p.u.detail >= 0) {
                if (p.u.detailTexture >= 0) {
                    // Unit 1 is made active before UploadTexture runs, so that a fresh upload
                    // cannot displace the main texture on unit 0.
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, UploadTexture(m.detailTexture, true));
                    glActiveTexture(GL_TEXTURE0);
                    glUniform1i(p.u.detailTexture, 1);
                }
                auto perUnit = [&](const char* name) {
                    // A scale of 4 units becomes the factor 0.25; a scale of 0 or less becomes 0
                    // rather than a division by zero.
                    const float units = m.GetFloat(name);
                    return units > 0 ? 1.0f / units : 0.0f;
                };
                glUniform3f(p.u.detail, perUnit("_MacroScale"), perUnit("_DetailScale"),
                            m.GetFloat("_DetailStrength"));
            }
            last = &m;
            lastProgram = &p;
        }
        glUniformMatrix4fv(p.u.model, 1, GL_FALSE, &item.model[0][0]);
        // Uneven scaling would tilt normals if they went through the model matrix itself. The
        // inverse transpose corrects that: a stretch by 2 along x halves a normal's x.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform1f(p.u.flash, item.flash);
        if (item.palette >= 0) {
            // Three vectors per bone, as addSkinned stores them. Items with a negative palette
            // index are rigid and skip this.
            glUniform4fv(p.u.bones, 3 * item.bones, &palette_[item.palette][0]);
            glUniform1i(p.u.boneCount, item.bones);
            glUniform3f(p.u.normalScale, item.normalScale.x, item.normalScale.y, item.normalScale.z);
            ++stats_.gpuSkinned;
        }
        glBindVertexArray(item.mesh->vao);
        if (item.rangeCount == 0) {
            glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            pendingTriangles_ += item.mesh->indexCount / 3;
        }
        for (int i = item.firstRange; i < item.firstRange + item.rangeCount; ++i) {
            const IndexRange& r = ranges_[i];
            // The offset is counted in bytes: a range that starts at index 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
            pendingTriangles_ += r.count / 3;
        }
        ++stats_.drawCalls;
        if (p.vertexFog) ++stats_.vertexFog;
        if (p.detailInAlpha) ++stats_.detailInAlpha;
        // Hand what is queued so far to the rasteriser: a software one then fills
        // pixels on its threads while this thread goes on with the draws that follow.
        if (pendingTriangles_ >= kFlushTriangles) Flush();
    }
    glBindVertexArray(0);
}

// Draws one frame into the bound framebuffer: clear, gather and draw the floor, gather and draw
// the rest, then clean up. The lambdas below do the gathering and share the lists and camera
// values set up before them. Without a camera the frame ends after the clear.
void SceneRenderer::Render(RenderWorld& world, int width, int height) {
    ++frame_;
    stats_ = {};
    // Other code, such as the overlay pass, may have bound a program of its own since the last
    // frame.
    current_ = nullptr;
    pendingTriangles_ = 0;
    glViewport(0, 0, width, height);
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->backgroundColor : Color::black();
    // The backdrop, drawn first over every pixel, stands in for clearing the colour.
    const bool backdrop = cam && cam->gameObject() && world.settings.backdrop &&
                          PlainProgramFor(backdropProgram_, BackdropShaderSource());
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the write masks, so depth writes must be on or the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    // Depth and stencil are cleared together: a software rasteriser then fills
    // whole words rather than keeping the stencil's bits of each.
    constexpr GLbitfield kDepthStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xff);
    glClearStencil(0);
    // When the backdrop's shader could not be built, `backdrop` is false and the background colour
    // is cleared as usual.
    glClear(backdrop ? kDepthStencil : GL_COLOR_BUFFER_BIT | kDepthStencil);
    if (!cam || !cam->gameObject()) return;

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Mat4 projection = cam->projectionMatrix(aspect);
    const Mat4 viewProj = projection * cam->viewMatrix();
    cameraPos_ = cam->viewPosition();
    Vec4 planes[6];
    FrustumPlanes(viewProj, planes);
    const Vec3 forward = glm::normalize(cam->gameObject()->forward());

    FrameUniforms& fu = frameUniforms_;
    fu.viewProj = viewProj;
    fu.lightDir = Vec3(0, -1, 0);
    fu.lightColor = Vec3(0);
    // The first active light lights the whole frame. Without one, the black light pointing
    // straight down set above remains.
    for (Light* l : world.lights()) {
        if (!l->isActiveAndEnabled()) continue;
        fu.lightDir = l->direction();
        fu.lightColor = l->color.rgb() * l->intensity;
        break;
    }
    const RenderSettings& s = world.settings;
    fu.ambient = Vec3(s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    fu.fogColor = Vec4(s.fogColor.r, s.fogColor.g, s.fogColor.b, 1);
    // 0 is no fog, 1 linear, 2 exponential and 3 the remaining mode. The same number goes into
    // fogParams and picks the decals' program.
    fu.fog = !s.fog ? 0 : s.fogMode == FogMode::Linear ? 1 : s.fogMode == FogMode::Exponential ? 2 : 3;
    fu.fogParams = Vec4(static_cast<float>(fu.fog), s.fogStartDistance, s.fogEndDistance, s.fogDensity);
    fu.backdrop = s.backdrop;
    fu.rimColor = s.rimColor.rgb();
    fu.skyColor = s.skyColor.rgb();
    fu.groundColor = s.groundColor.rgb();

    opaque_.clear();
    transparent_.clear();
    // Items refer to the palette and the ranges by index, because both lists grow during gathering
    // and a pointer into them could go stale.
    palette_.clear();
    ranges_.clear();
    // With a linear fog into the backdrop, what lies wholly past the fog's end
    // takes exactly the backdrop's colour: opaque things there are not drawn.
    const float fogEnd = fu.fog == 1 && fu.backdrop && s.fogEndDistance > 0
                             ? s.fogEndDistance
                             : std::numeric_limits<float>::max();
    auto inside = [&](const Vec3& center, float radius, bool opaque = false) {
        // A sphere just outside a corner of the view may pass, but nothing that reaches into the
        // view is rejected. With the fog ending at 100, an opaque sphere of radius 10 centred 120
        // away starts at 110 and is left out; transparent things skip that test.
        for (auto& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return !opaque || glm::length(center - cameraPos_) - radius <= fogEnd;
    };
    // Fog per vertex where a triangle is small for its distance: the distance and
    // the direction blended across it are then as good as worked out per pixel.
    const float fogFrom = fu.fog == 1 ? std::max(s.fogStartDistance, 0.0f) : 0.0f;
    // It pays where triangles cover several pixels: a far, finely cut mesh has
    // more vertices than pixels.
    const float pixelsPerRadian = static_cast<float>(height) * 0.5f * std::fabs(projection[1][1]);
    // At a 90 degree view and 1080 rows, pixelsPerRadian is 540, so an edge of 1 at distance 100
    // covers about 5.4 pixels. The distance is to the sphere's nearest point and turns negative
    // when the camera is inside, which the lower bounds catch.
    auto vertexFog = [&](const Vec3& center, float radius, float edge) {
        const float distance = glm::length(center - cameraPos_) - radius;
        const float reach = std::max(distance, fogFrom);
        return edge <= kVertexFogEdge * reach &&
               edge * pixelsPerRadian >= kVertexFogPixels * std::max(distance, 1e-3f);
    };
    auto visible = [&](const Vec3& center, float radius, bool opaque) {
        if (inside(center, radius, opaque)) return true;
        ++stats_.culled;
        return false;
    };
    auto queue = [&](DrawItem item, const Vec3& center) {
        // Depth of the item's centre along the view direction; the opaque list sorts it upwards
        // and the transparent list downwards.
        item.sortKey = glm::dot(center - cameraPos_, forward);
        if (item.material->isTransparent())
            transparent_.push_back(item);
        else
            opaque_.push_back(item);
    };
    auto maxScale = [](const Mat4& m) {
        // The first three columns are the scaled axes. Taking the longest keeps a bounding sphere
        // large enough under uneven scale: (1, 3, 2) gives 3.
        return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    };
    // Queues one rigid mesh after culling it as a whole and, if it has chunks, chunk by chunk.
    // `cut` is the renderer that may offer a coarser mesh, null when there is none. One call can
    // queue two items: near chunks from the mesh itself and far ones from the coarser mesh.
    auto add = [&](const MeshPtr& mesh, const Mat4& model, const Material* mat, float flash,
                   const MeshRenderer* cut = nullptr) {
        if (!mesh) return;
        GpuMesh* g = Upload(mesh, false);
        if (!g) return;
        const Vec3 center = Vec3(model * Vec4(g->center, 1));
        const float scale = maxScale(model);
        if (!mat) mat = defaultMaterial_.get();
        const bool opaque = !mat->isTransparent();
        if (!visible(center, g->radius * scale, opaque)) return;
        // The ground (world-space textured) is lit per vertex: it is nearly flat, cut
        // in small cells, and its light changes slowly across it.
        const bool ground = GroundTextured(*mat);
        Program* program =
            ProgramFor(*mat, 0, vertexFog(center, g->radius * scale, g->longestEdge * scale), ground);
        if (!program) return;
        DrawItem item{g, model, mat, program, flash, 0};
        if (!g->chunks.empty()) {
            // Far chunks of a mesh of small parts come from its coarser cut.
            GpuMesh* far = nullptr;
            if (cut && cut->farMesh && cut->farBeyond > 0 && !g->partChunk.empty()) {
                far = Upload(cut->farMesh, false, g);
                // The exchange needs chunk i to hold the same parts in both meshes. If the coarser
                // one was cut for another mesh, or not at all, near chunks are drawn at every
                // distance.
                if (far && (far->chunkedLike != g || far->chunks.size() != g->chunks.size())) far = nullptr;
            }
            farRanges_.clear();
            // The chunks in view, neighbours in the index buffer drawn as one range.
            auto append = [](std::vector<IndexRange>& to, size_t from, const Chunk& c) {
                if (c.count == 0) return;
                // Ranges {0, 6} and {6, 9} become {0, 15}. `from` keeps the merge within this
                // item, as an earlier item's range refers to another index buffer.
                if (to.size() > from && to.back().first + to.back().count == c.first)
                    to.back().count += c.count;
                else
                    to.push_back({c.first, c.count});
            };
            item.firstRange = static_cast<int>(ranges_.size());
            int seen = 0;
            for (size_t i = 0; i < g->chunks.size(); ++i) {
                const Chunk& c = g->chunks[i];
                const Vec3 at = Vec3(model * Vec4(c.center, 1));
                if (!inside(at, c.radius * scale, opaque)) {
                    ++stats_.chunksCulled;
                    continue;
                }
                // Measured to the chunk's nearest point, so it changes to the coarser cut only
                // when all of it is past farBeyond.
                if (far && glm::length(at - cameraPos_) - c.radius * scale > cut->farBeyond) {
                    append(farRanges_, 0, far->chunks[i]);
                    ++stats_.farChunks;
                    continue;
                }
                ++seen;
                append(ranges_, item.firstRange, c);
            }
            // Counted before the far ranges join the same list, or they would be drawn from the
            // wrong index buffer.
            item.rangeCount = static_cast<int>(ranges_.size()) - item.firstRange;
            if (!farRanges_.empty()) {
                // The coarser mesh has longer edges to judge by, so its fog variant may differ
                // from the near item's.
                Program* farProgram = ProgramFor(
                    *mat, 0, vertexFog(center, g->radius * scale, far->longestEdge * scale), ground);
                if (farProgram) {
                    DrawItem farItem{far, model, mat, farProgram, flash, 0};
                    farItem.firstRange = static_cast<int>(ranges_.size());
                    farItem.rangeCount = static_cast<int>(farRanges_.size());
                    ranges_.insert(ranges_.end(), farRanges_.begin(), farRanges_.end());
                    queue(farItem, center);
                }
            }
            // No near chunk is in view; the far item, if there is one, has been queued already.
            if (seen == 0) return;
            // Every chunk in view and near (none then went to the far cut): the whole mesh.
            if (seen == static_cast<int>(g->chunks.size())) {
                ranges_.resize(item.firstRange);
                item.rangeCount = 0;
            }
        }
        queue(item, center);
    };
    // A skinned renderer drawn from its bind mesh, deformed in the vertex stage.
    auto addSkinned = [&](SkinnedMeshRenderer& r) {
        static const Skeleton kNoBones;
        const Skeleton& skeleton = r.skeleton ? *r.skeleton : kNoBones;
        thread_local std::vector<Mat4> points;
        Vec3 normalScale;
        SkinningPalette(skeleton, static_cast<const SkinnedMeshRenderer&>(r).pose(), points, normalScale);
        const Material* mat = r.sharedMaterial() ? r.sharedMaterial().get() : defaultMaterial_.get();
        // A scale of zero or below stays on the skinned path.
        if (skeleton.bones.empty() && normalScale.x > 0 && normalScale.y > 0 && normalScale.z > 0) {
            // Without bones the pose only moves and scales the whole mesh: a rigid draw.
            add(r.sharedMesh, r.gameObject()->localToWorldMatrix() * points[0], mat, r.flash);
            return;
        }
        GpuMesh* g = Upload(r.sharedMesh, true);
        if (!g) return;
        // Bounds: every deformed vertex lies within (radius x largest scale) of the bind
        // centre as some bone moves it, so around the hull of those centres.
        Vec3 mn(1e30f), mx(-1e30f);
        float scale = 0;
        for (const Mat4& b : points) {
            const Vec3 c = Vec3(b * Vec4(g->center, 1));
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
            scale = std::max(scale, maxScale(b));
        }
        const Vec3 localCenter = (mn + mx) * 0.5f;
        // The spread of the moved centres plus the bind radius at the largest bone scale. Centres
        // at x = 0 and x = 4 with radius 1 and scale 1.5 give a sphere around x = 2 with radius
        // 3.5.
        const float localRadius = glm::length(mx - mn) * 0.5f + g->radius * scale;
        const Mat4 model = r.gameObject()->localToWorldMatrix();
        const Vec3 center = Vec3(model * Vec4(localCenter, 1));
        const float worldScale = maxScale(model);
        if (!visible(center, localRadius * worldScale, !mat->isTransparent())) return;
        if (r.farMesh && r.farBelowPixels > 0) {
            // Small on the screen: the coarser cut, whose triangles are still a few pixels each.
            const float distance = std::max(glm::length(center - cameraPos_), 1e-3f);
            // The sphere's diameter in pixels: radius 1 at distance 54 with 540 pixels per radian
            // is 20 across.
            const float across = 2 * localRadius * worldScale * pixelsPerRadian / distance;
            if (across < r.farBelowPixels) {
                // If the coarser mesh cannot be uploaded, the finer one is drawn. The bounds stay
                // those of the finer mesh either way.
                if (GpuMesh* far = Upload(r.farMesh, true)) {
                    g = far;
                    ++stats_.far;
                }
            }
        }
        Program* program =
            ProgramFor(*mat, g->influences,
                       vertexFog(center, localRadius * worldScale, g->longestEdge * scale * worldScale));
        if (!program) return;
        DrawItem item{g, model, mat, program, r.flash, 0};
        // Taken before the rows are added below, so that it points at this renderer's first row.
        item.palette = static_cast<int>(palette_.size());
        item.bones = static_cast<int>(points.size());
        item.normalScale = normalScale;
        for (const Mat4& b : points) {
            // The fourth row is left out, since it is (0, 0, 0, 1) for a matrix that only moves,
            // turns and scales. Two bones take six vectors.
            const Mat4 rows = glm::transpose(b);
            palette_.insert(palette_.end(), {rows[0], rows[1], rows[2]});
        }
        queue(item, center);
    };
    auto addRenderer = [&](Renderer& r) {
        // The bones must fit the shader's limit, kMaxGpuBones. A renderer with more, or with this
        // switched off, is drawn rigidly from what meshForDrawing returns.
        if (gpuSkinning_) {
            auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r);
            if (skinned && skinned->sharedMesh &&
                (!skinned->skeleton ||
                 skinned->skeleton->bones.size() <= static_cast<size_t>(kMaxGpuBones))) {
                addSkinned(*skinned);
                return;
            }
        }
        add(r.meshForDrawing(), r.gameObject()->localToWorldMatrix(), r.sharedMaterial().get(), r.flash,
            dynamic_cast<const MeshRenderer*>(&r));
    };
    // What is queued before the geometry (the floor) is gathered, drawn and
    // handed to the rasteriser first: a software one fills it on its threads
    // while this one gathers the rest.
    auto underGeometry = [](const Material* m) { return m && m->renderQueue() < RenderQueue::Geometry; };
    // Runs twice a frame, first for what lies under the geometry and then for the rest.
    // underGeometry sends each draw to one of the two calls; one without a material belongs to the
    // second. Transparent items from the first call wait in their list until the end. Comparing
    // programs and materials by address merely groups equal ones, and within a group nearer items
    // come first, so that their depth hides pixels behind them early.
    auto gather = [&](bool floor) {
        for (Renderer* r : world.renderers())
            if (underGeometry(r->sharedMaterial().get()) == floor && r->isVisible()) addRenderer(*r);
        for (const MeshDraw& d : world.frameDraws())
            if (underGeometry(d.material.get()) == floor) add(d.mesh, d.matrix, d.material.get(), 0);
        // Opaque: by queue, then program and material (fewer state changes), then front to back.
        std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
            const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            if (a.program != b.program) return a.program < b.program;
            if (a.material != b.material) return a.material < b.material;
            return a.sortKey < b.sortKey;
        });
    };

    gather(true);
    if (backdrop) {
        // Under a declared floor the backdrop is drawn only where the floor may
        // leave it showing (the floor is then drawn over every pixel left out).
        const bool floorDrawn = !opaque_.empty();
        // When the floor pass queued nothing opaque, the whole backdrop is painted, whatever the
        // settings say about a floor. fogEnd limits the reach, because opaque things wholly past
        // it are not drawn.
        DrawBackdrop(floorDrawn ? BackdropRowsUnderFloor(viewProj, cameraPos_, s.floor, fogEnd) : 0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside in a y-up, z-forward world;
    // the view's z flip makes their front faces clockwise on the screen.
    glFrontFace(GL_CW);
    if (!opaque_.empty()) {
        DrawItems(opaque_);
        Flush();
        // Emptied before the second gather, or the floor would be sorted in and drawn again.
        opaque_.clear();
    }

    gather(false);
    // Transparent: by queue, then back to front.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sort is stable, so items of equal queue and depth keep the order in which they were
        // gathered.
        const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        return a.sortKey > b.sortKey;
    });
    DrawItems(opaque_);
    // The opaque items' depth now hides covered decals, and the transparent items that follow
    // blend over the decals.
    DrawDecals(world, planes);
    DrawItems(transparent_);

    // Returns to plain state for whatever is drawn next. The depth test stays on, and
    // FramePipeline switches it off for its overlay.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    current_ = nullptr;

    // Forget meshes that are gone or were not drawn for a while.
    if (frame_ % 60 == 0) {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            // With a check every 60 frames, a mesh goes 121 to 180 frames after its last use: last
            // drawn in frame 10, it survives the check at 120 and goes at 180. Upload makes it
            // afresh if it returns.
            if (it->second.owner.expired() || frame_ - it->second.lastFrame > 120) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                if (it->second.skinVbo) glDeleteBuffers(1, &it->second.skinVbo);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            // Textures have no time limit and go only when their owner is gone.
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
