// Shader programs. Sources are written once without a version line; the
// desktop build prefixes GLSL 3.30 core, the phone build GLSL ES 3.00, so every
// shader must compile as both (a test checks it with glslangValidator).
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pe::desktop {

enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
    std::string name;      ///< For log lines and dumped files ("lit").
    std::string vertex;    ///< Body without a version line.
    std::string fragment;  ///< Body without a version line.
};

/// Most bones a skinned mesh may have to be skinned in the vertex stage.
constexpr int kMaxGpuBones = 32;

/// The switches of the lit program (what a draw needs; the rest is compiled out).
struct LitFeatures {
    int skin = 0;                ///< bone palette skinning: bones blended per vertex (0 none, 1, 2 or 4)
    bool texture = false;        ///< the material's main texture
    bool detail = false;         ///< ground texturing in world space with a detail texture (with `texture`)
    bool detailInAlpha = false;  ///< the detail is the main texture's alpha, laid as it is (with `detail`)
    bool lit = false;            ///< the directional light, ambient and rim
    bool specular = false;       ///< the glossy highlight (with `lit`)
    int fog = 0;                 ///< 0 none, 1 linear, 2 exponential, 3 exponential squared
    bool premultiply = false;    ///< colour times alpha
    bool backdrop = false;       ///< fog takes the gradient backdrop's colour (with `fog`)
    bool vertexFog = false;      ///< fog worked out per vertex (with `fog`; for small triangles)
    bool vertexLight = false;    ///< the light worked out per vertex (with `lit`; for the ground)
    /// A name for log lines ("lit+skin+light+fog1").
    std::string Name() const;
    /// A small number that tells variants apart.
    uint32_t Key() const {
        const uint32_t bones = skin <= 0 ? 0u : skin == 1 ? 1u : skin == 2 ? 2u : 3u;
        return bones | (texture ? 4u : 0u) | (lit ? 8u : 0u) | (lit && specular ? 16u : 0u) |
               (premultiply ? 32u : 0u) | (static_cast<uint32_t>(fog & 3) << 6) |
               (fog > 0 && backdrop ? 256u : 0u) | (texture && detail ? 512u : 0u) |
               (fog > 0 && vertexFog ? 1024u : 0u) | (lit && vertexLight ? 2048u : 0u) |
               (texture && detail && detailInAlpha ? 4096u : 0u);
    }
};

/// The lit program's source for a set of features.
ShaderSource LitShaderSource(const LitFeatures& features);

/// The gradient backdrop drawn behind the scene: a grid of quads over the
/// screen, row by row from the bottom, and how many vertices it draws.
constexpr int kBackdropColumns = 8, kBackdropRows = 24;
ShaderSource BackdropShaderSource();
int BackdropVertexCount();
/// The batch of ground decals (shadows and rings), faded by fog mode `fog` (0 to 3).
ShaderSource DecalShaderSource(int fog);

/// Shader programs of the desktop backend: the lit program in variants that between
/// them compile every side of every feature switch.
const std::vector<ShaderSource>& ShaderSources();
/// The source by name (throws std::out_of_range when unknown).
const ShaderSource& FindShaderSource(const std::string& name);
/// The full source of one stage for a dialect (version line and precision added).
std::string WithVersion(const std::string& body, GlslDialect dialect, bool fragment);

/// The dialect of the current context: GLSL ES 3.00 in an OpenGL ES context, else 3.30 core.
GlslDialect CurrentDialect();
/// Compiles and links a program; 0 on failure (the compiler's message is logged).
GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect);
/// The same, in the dialect of the current context.
inline GLuint BuildProgram(const ShaderSource& source) {
    return BuildProgram(source, CurrentDialect());
}

}  // namespace pe::desktop
