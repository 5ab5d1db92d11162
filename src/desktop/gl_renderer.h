// The forward renderer of the 3D pass: one directional light, ambient light,
// fog, emission, per-vertex colours; opaque renderers first, then transparent
// ones sorted back to front. Meshes are uploaded once per mesh version (skinned
// renderers re-upload their deformed mesh when the pose changed).
// Needs a current OpenGL 3.3 core (or ES 3.0) context.
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_world.h"

namespace pe {
class Camera;
}  // namespace pe

namespace pe::desktop {

struct ShaderSource;

struct RenderStats {
    int drawCalls = 0;
    int culled = 0;
    int uploads = 0;
    int gpuSkinned = 0;  ///< draws skinned in the vertex stage
    int programSwitches = 0;
    int decals = 0;         ///< ground decals drawn (in one batch)
    int chunksCulled = 0;   ///< chunks of large meshes left out
    int vertexFog = 0;      ///< draws fogged per vertex
    int detailInAlpha = 0;  ///< ground draws reading their grain from their texture's alpha
    int far = 0;            ///< skinned draws of their coarser cut
    int backdropRows = 0;   ///< rows of the backdrop's grid drawn (the rest lay under the floor)
    int farChunks = 0;      ///< chunks drawn from their mesh's coarser cut
};

/// How many rows of the backdrop's grid, from the bottom of the screen, the
/// floor surely hides seen through `viewProj` from `eye`: every point of them
/// looks at the floor nearer than `reach` (where it is drawn). 0 when the eye is
/// not above the floor or no floor is declared.
int BackdropRowsUnderFloor(const Mat4& viewProj, const Vec3& eye, const RenderSettings::Floor& floor,
                           float reach);

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    /// Compiles the shaders; false (with a log line) when the context cannot run them.
    bool Init();
    /// Draws the world's main camera view into the bound framebuffer of size w x h
    /// (clears it to the camera's background, or black without a camera).
    void Render(RenderWorld& world, int width, int height);
    const RenderStats& stats() const { return stats_; }
    /// Skinned renderers are deformed in the vertex stage (the default) or, when off,
    /// on the CPU and uploaded again every frame their pose changed. Renderers whose
    /// skeleton has more than kMaxGpuBones bones are always deformed on the CPU.
    void SetGpuSkinning(bool on) { gpuSkinning_ = on; }
    bool gpuSkinning() const { return gpuSkinning_; }
    /// Number of meshes held on the GPU.
    size_t cachedMeshes() const { return meshes_.size(); }

  private:
    /// A range of a mesh's index buffer whose triangles lie close together.
    struct Chunk {
        GLsizei first = 0, count = 0;  ///< in indices
        Vec3 center{0};
        float radius = 0;
    };
    /// Meshes of at least this many triangles are cut into chunks...
    static constexpr int kChunkAbove = 4096;
    /// ...on a grid of up to this many cells a side.
    static constexpr int kChunkGrid = 16;
    /// Fog is worked out per vertex for draws whose longest triangle edge is at most
    /// this share of their distance (or of the linear fog's start, when further).
    static constexpr float kVertexFogEdge = 0.3f;
    /// ...and whose longest edge spans at least this many pixels where nearest.
    static constexpr float kVertexFogPixels = 6.0f;
    static float LongestEdge(const Mesh& mesh);
    /// Cuts `mesh` into chunks and orders its indices by chunk; false when too small.
    /// A mesh of small separate parts is cut between parts, and `partChunk` then
    /// names the chunk of each part (in the order they first appear).
    static bool MakeChunks(const Mesh& mesh, std::vector<Chunk>& chunks, std::vector<uint32_t>& ordered,
                           std::vector<int>& partChunk);
    /// The separate parts of a mesh (triangles joined by shared vertices): the
    /// part of each triangle, numbered in the order they first appear; returns their number.
    static int Parts(const Mesh& mesh, std::vector<int>& partOf);
    /// Orders the triangles by the bin each is in (`binOf`, one per triangle)
    /// into `ordered`: the range and bounds of each bin (empty ones too).
    static std::vector<Chunk> OrderByBin(const Mesh& mesh, const std::vector<int>& binOf, size_t bins,
                                         std::vector<uint32_t>& ordered);
    /// Orders a coarser cut of a chunked mesh's parts chunk by chunk as `like`
    /// is ordered, into chunks matching its; false when the parts differ.
    static bool MakeChunksLike(const Mesh& mesh, const std::vector<int>& partChunk, size_t chunkCount,
                               std::vector<Chunk>& chunks, std::vector<uint32_t>& ordered);
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0, skinVbo = 0;
        int influences = 0;  ///< most bones a vertex blends (with skinVbo)
        GLsizei indexCount = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        Vec3 center{0};
        float radius = 0;
        int64_t lastFrame = 0;
        std::vector<Chunk> chunks;             ///< a large static mesh's parts, culled one by one
        std::vector<int> partChunk;            ///< the chunk of each separate part (cut between parts)
        float longestEdge = 0;                 ///< of its triangles, in the mesh's units
        const GpuMesh* chunkedLike = nullptr;  ///< a far cut: the mesh whose chunks its chunks match
    };
    struct Program;
    struct DrawItem {
        GpuMesh* mesh;
        Mat4 model;
        const Material* material;
        Program* program;
        float flash;
        float sortKey;
        int palette = -1;  ///< first bone matrix in palette_ (skinned in the vertex stage), or -1
        int bones = 0;
        Vec3 normalScale{1};
        int firstRange = 0, rangeCount = 0;  ///< the visible chunks in ranges_ (none: the whole mesh)
    };
    struct Uniforms {
        GLint model, viewProj, normalMatrix, color, emission, flash, texture, gloss, lightDir, lightColor,
            ambient, cameraPos, fogColor, fogParams, bones, boneCount, normalScale, rimColor, skyColor,
            groundColor, detailTexture, detail;
    };
    struct Program {
        GLuint id = 0;
        Uniforms u{};
        int64_t frame = -1;  ///< the frame whose shared uniforms it holds
        bool vertexFog = false;
        bool detailInAlpha = false;
    };
    /// `like`: for a renderer's far cut, the uploaded mesh whose chunks it is cut into.
    GpuMesh* Upload(const MeshPtr& mesh, bool skinAttributes, const GpuMesh* like = nullptr);
    /// Hands what is queued so far to the rasteriser (a software one fills it on
    /// its threads while this one goes on).
    void Flush();
    void DrawItems(std::vector<DrawItem>& items);
    void ApplyMaterialState(const Material& m);
    /// `repeat`: wrapped and mipmapped, for textures sampled in world space.
    GLuint UploadTexture(const TexturePtr& t, bool repeat = false);
    /// The program for a material (and skinning); nullptr when it does not build.
    /// `skin`: bones blended per vertex (0 for a rigid mesh).
    /// `vertexFog`: the fog worked out per vertex (when the frame has fog).
    /// `vertexLight`: the light worked out per vertex.
    Program* ProgramFor(const Material& m, int skin, bool vertexFog = false, bool vertexLight = false);
    Program* BuildProgramFor(const Material& m, int skin, bool vertexFog, bool vertexLight);
    std::map<std::pair<const Material*, int>, Program*> materialPrograms_;
    int64_t programFrame_ = -1;
    void UseProgram(Program& p);

    std::unordered_map<uint32_t, Program> programs_;
    struct FrameUniforms {
        Mat4 viewProj{1};
        Vec3 lightDir{0, -1, 0}, lightColor{0}, ambient{0};
        Vec4 fogColor{0}, fogParams{0};
        Vec3 rimColor{0}, skyColor{0}, groundColor{0};
        int fog = 0;
        bool backdrop = false;
    } frameUniforms_;
    /// A small program of its own (backdrop, decals) with the frame's shared uniforms.
    struct PlainProgram {
        GLuint id = 0;
        bool tried = false;
        GLint viewProj = -1, invViewProj = -1, cameraPos = -1, fogColor = -1, fogParams = -1, skyColor = -1,
              groundColor = -1;
    };
    PlainProgram* PlainProgramFor(PlainProgram& slot, const ShaderSource& source);
    void SetFrameUniforms(const PlainProgram& p);
    /// The ground decals of the frame in one draw (after the opaque pass).
    void DrawDecals(RenderWorld& world, const Vec4 planes[6]);
    /// The gradient backdrop from row `firstRow` of its grid to the top of the
    /// image (in place of the clear colour, before anything else is drawn).
    void DrawBackdrop(int firstRow);
    PlainProgram backdropProgram_, decalPrograms_[4];
    GLuint decalVao_ = 0, decalVbo_ = 0, emptyVao_ = 0;
    std::vector<float> decalVertices_;
    Program* current_ = nullptr;
    bool gpuSkinning_ = true;
    int pendingTriangles_ = 0;
    std::vector<Vec4> palette_;  ///< bone rows of this frame's skinned draws
    struct IndexRange {
        GLsizei first, count;
    };
    std::vector<IndexRange> ranges_;     ///< index ranges of this frame's chunked draws
    std::vector<IndexRange> farRanges_;  ///< scratch: the far cut's ranges of the draw being queued
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        uint64_t version = 0;
        GLuint id = 0;
        bool repeat = false;
    };
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::shared_ptr<Material> defaultMaterial_;
    std::vector<DrawItem> opaque_, transparent_;
    Vec3 cameraPos_{0};
    int64_t frame_ = 0;
    RenderStats stats_;
    std::vector<float> scratch_;
};

}  // namespace pe::desktop
