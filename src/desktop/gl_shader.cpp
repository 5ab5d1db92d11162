#include "desktop/gl_shader.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace pe::desktop {

namespace {

// The lit program comes in variants: each feature a material or the frame does
// not use is left out at compile time rather than branched over per fragment
// (a software rasteriser runs both sides of every branch).
//   PE_SKIN      bone palette skinning in the vertex stage, blending 1, 2 or 4 bones a vertex
//   PE_TEXTURE   the main texture (and its coordinates)
//   PE_LIT       the directional light, ambient and rim
//   PE_SPECULAR  the glossy highlight (lit materials with some gloss)
//   PE_FOG       0 none, 1 linear, 2 exponential, 3 exponential squared
//   PE_DETAIL    ground textures: a second, larger and turned sample of the main texture
//                breaks its repetition, a fine detail texture adds grain up close
//                (both in world x, z, so the ground's tiles show no seams)
//   PE_DETAIL_ALPHA  the grain is the main texture's alpha, read with its colour:
//                one texture read fewer for the frame's largest surface
//   PE_BACKDROP  fog takes the gradient backdrop's colour in the fragment's direction
//   PE_VERTEX_LIGHT  the light worked out per vertex and blended between them:
//                for the ground, nearly flat and cut in small cells, whose light
//                changes slowly across it; the colour, the light and a fog worked
//                out per vertex come to the fragment folded into what multiplies
//                its texture and what adds to it (fewer values blended per pixel)
//   PE_VERTEX_FOG  the fog's amount and colour worked out per vertex and blended
//                between them: for meshes whose triangles are small for their
//                distance, where it cannot be told from fog per fragment
//   PE_PREMULTIPLY  colour times alpha on output
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef PE_TEXTURE
layout(location = 3) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef PE_SKIN
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;  // sum to one
uniform vec4 uBones[3 * PE_MAX_BONES];  // per bone the rows of its 3 x 4 point transform
uniform int uBoneCount;
uniform vec3 uNormalScale;  // the inverse of the pose's root scale, squared
#endif

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;

out vec3 vWorldPos;
#if defined(PE_LIT) && !defined(PE_VERTEX_LIGHT)
out vec3 vNormal;
#endif
#if defined(PE_VERTEX_FOG) || defined(PE_VERTEX_LIGHT)
uniform vec3 uCameraPos;
#endif
#ifdef PE_VERTEX_LIGHT
// The colour, the light and the fog (when it too is worked out per vertex)
// folded into what multiplies the texture and what adds to it.
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uFlash;
out vec4 vScale;  // the colour times the light, times what the fog leaves of it; alpha
out vec3 vAdd;    // rim and highlight, emission and flash, and the fog's own colour
#else
out vec4 vColor;
#ifdef PE_VERTEX_FOG
out vec4 vFog;  // the fog's colour, and how much of the lit colour shows through it
#endif
#endif
#ifdef PE_DETAIL
uniform vec3 uDetail;  // macro repeats per unit, detail repeats per unit, detail strength
out vec4 vDetailUv;    // where the larger, turned copy and the detail are read
#endif

#ifdef PE_SKIN
void AddBone(uint i, float w, inout vec4 r0, inout vec4 r1, inout vec4 r2) {
    int b = 3 * (int(i) < uBoneCount ? int(i) : 0);
    r0 += uBones[b] * w;
    r1 += uBones[b + 1] * w;
    r2 += uBones[b + 2] * w;
}
#endif

void main() {
#ifdef PE_SKIN
    // PE_SKIN is the number of bones a vertex blends (1, 2 or 4).
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    AddBone(aBones.x, aWeights.x, r0, r1, r2);
#if PE_SKIN > 1
    AddBone(aBones.y, aWeights.y, r0, r1, r2);
#endif
#if PE_SKIN > 2
    AddBone(aBones.z, aWeights.z, r0, r1, r2);
    AddBone(aBones.w, aWeights.w, r0, r1, r2);
#endif
    vec4 p = vec4(aPosition, 1.0);
    vec4 local = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    vec3 localNormal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal)) * uNormalScale;
    float len2 = dot(localNormal, localNormal);
    localNormal = len2 > 1e-24 ? localNormal * inversesqrt(len2) : aNormal;
#else
    vec4 local = vec4(aPosition, 1.0);
    vec3 localNormal = aNormal;
#endif
    vec4 world = uModel * local;
    vWorldPos = world.xyz;
#if defined(PE_VERTEX_LIGHT)
    vec3 lightScale, lightAdd;
    Lighting(normalize(uNormalMatrix * localNormal), normalize(uCameraPos - world.xyz), lightScale, lightAdd);
    vec4 colour = uColor * aColor;
    vScale = vec4(colour.rgb * lightScale, colour.a);
    vAdd = lightAdd + uEmission + vec3(uFlash);
#else
#if defined(PE_LIT)
    vNormal = uNormalMatrix * localNormal;
#endif
    vColor = aColor;
#endif
#ifdef PE_TEXTURE
    vUv = aUv;
#endif
#ifdef PE_DETAIL
    vDetailUv = vec4(mat2(0.8, 0.6, -0.6, 0.8) * world.xz * uDetail.x + vec2(0.37, 0.71), world.xz * uDetail.y);
#endif
    gl_Position = uViewProj * world;
#ifdef PE_VERTEX_FOG
    vec3 toVertex = world.xyz - uCameraPos;
    float d = length(toVertex);
#ifdef PE_BACKDROP
    vec3 fogColor = BackdropColor(toVertex / max(d, 0.0001));
#else
    vec3 fogColor = uFogColor.rgb;
#endif
    float keep = FogKeep(d);
#ifdef PE_VERTEX_LIGHT
    vScale.rgb *= keep;
    vAdd = vAdd * keep + fogColor * (1.0 - keep);
#else
    vFog = vec4(fogColor, keep);
#endif
#endif
}
)";

// The gradient backdrop: the fog colour at the horizon, the sky colour
// overhead, the ground colour below. Fogged fragments take the same colour in
// their direction, so the far floor melts into the backdrop without a seam.
const char* kBackdropFunction = R"(
uniform vec4 uFogColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
vec3 BackdropColor(vec3 dir) {
    float y = dir.y;
    vec3 up = mix(uFogColor.rgb, uSkyColor, smoothstep(0.0, 0.7, y));
    vec3 down = mix(uFogColor.rgb, uGroundColor, smoothstep(0.0, 0.8, -y));
    return y >= 0.0 ? up : down;
}
)";

// The light on a surface of normal n seen along v (towards the eye): what
// multiplies its colour, and what adds to it.
const char* kLightFunction = R"(
uniform vec3 uLightDir;    // direction the light travels
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uRimColor;    // fresnel light at grazing angles
uniform float uGloss;
void Lighting(vec3 n, vec3 v, out vec3 scale, out vec3 add) {
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    // Half-wrapped diffuse keeps the dark side readable.
    float diffuse = max((ndl + 0.25) / 1.25, 0.0);
    float rim = 1.0 - max(dot(n, v), 0.0);
    rim = rim * rim * rim;
    scale = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * diffuse;
    // The rim light is strongest on the upper edges, as if lit from the water above.
    add = (uAmbient + uLightColor) * rim * 0.12 + uRimColor * rim * (0.6 + 0.4 * max(n.y, 0.0));
#ifdef PE_SPECULAR
    vec3 h = normalize(l + v);
    add += uLightColor * (pow(max(dot(n, h), 0.0), 8.0 + uGloss * 72.0) * uGloss * step(0.0, ndl) * 0.5);
#endif
}
)";

// How much of a colour shows through the fog at distance d (PE_FOG: 1 linear,
// 2 exponential, 3 exponential squared), with uFogParams (unused, start, end, density).
const char* kFogFunction = R"(
float FogKeep(float d) {
#if PE_FOG == 1
    return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
#elif PE_FOG == 2
    return exp(-uFogParams.w * d);
#else
    return exp(-(uFogParams.w * d) * (uFogParams.w * d));
#endif
}
)";

const char* kLitFragment = R"(
in vec3 vWorldPos;
#if defined(PE_LIT) && !defined(PE_VERTEX_LIGHT)
in vec3 vNormal;
#endif
#ifdef PE_TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef PE_DETAIL
#ifndef PE_DETAIL_ALPHA
uniform sampler2D uDetailTexture;
#endif
uniform vec3 uDetail;  // macro repeats per unit, detail repeats per unit, detail strength
in vec4 vDetailUv;
#endif

uniform vec3 uCameraPos;
#ifdef PE_VERTEX_LIGHT
in vec4 vScale;
in vec3 vAdd;
#else
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uFlash;
in vec4 vColor;
#ifdef PE_VERTEX_FOG
in vec4 vFog;
#endif
#endif

layout(location = 0) out vec4 fragColor;

void main() {
#ifdef PE_VERTEX_LIGHT
    vec4 base = vScale;
#else
    vec4 base = uColor * vColor;
#endif
#ifdef PE_TEXTURE
#ifdef PE_DETAIL
    vec4 tile = texture(uTexture, vUv);
    vec4 macro = texture(uTexture, vDetailUv.xy);
#ifdef PE_DETAIL_ALPHA
    base.rgb *= mix(tile.rgb, macro.rgb, 0.45);
    vec3 fine = vec3(tile.a);
#else
    base *= mix(tile, macro, 0.45);
    vec3 fine = texture(uDetailTexture, vDetailUv.zw).rgb;
#endif
    base.rgb *= 1.0 + uDetail.z * (fine - 0.5) * 2.0;
#else
    base *= texture(uTexture, vUv);
#endif
#endif
    vec3 rgb = base.rgb;
#if defined(PE_VERTEX_LIGHT)
    rgb += vAdd;
#else
#if defined(PE_LIT)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 scale, add;
    Lighting(n, normalize(uCameraPos - vWorldPos), scale, add);
    rgb = rgb * scale + add;
#endif
    rgb += uEmission + vec3(uFlash);
#endif
    // Fog per fragment: large floor triangles would smear a per-vertex fog.
#if defined(PE_VERTEX_FOG)
#ifndef PE_VERTEX_LIGHT
    rgb = mix(vFog.rgb, rgb, vFog.a);
#endif
#elif PE_FOG > 0
    vec3 toFragment = vWorldPos - uCameraPos;
    float d = length(toFragment);
#ifdef PE_BACKDROP
    vec3 fogColor = BackdropColor(toFragment / max(d, 0.0001));
#else
    vec3 fogColor = uFogColor.rgb;
#endif
    rgb = mix(fogColor, rgb, FogKeep(d));
#endif
    float alpha = base.a;
#ifdef PE_PREMULTIPLY
    rgb *= alpha;
#endif
    fragColor = vec4(rgb, alpha);
}
)";

// The backdrop: a grid of quads over the whole screen, drawn first in place of
// clearing the colour (with no depth test, the cheapest fill of every sample).
// The gradient is worked out at the grid's corners and blended between them: a
// software rasteriser then pays almost nothing per pixel.
const char* kBackdropVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vColor;
const vec2 kCorners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                 vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
    int quad = gl_VertexID / 6;
    vec2 cell = vec2(float(quad % PE_COLUMNS), float(quad / PE_COLUMNS)) + kCorners[gl_VertexID % 6];
    vec2 p = cell / vec2(float(PE_COLUMNS), float(PE_ROWS)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vColor = BackdropColor(normalize(far.xyz / far.w - uCameraPos));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackdropFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    // A faint dither keeps the gradient from banding in eight bits (interleaved
    // gradient noise: no sine per pixel).
    float grain = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColor = vec4(vColor + vec3(grain / 255.0), 1.0);
}
)";

// Ground decals: quads on the ground, one batch a frame. aCorner runs -1..1
// across the quad; aShape is 0 for a soft shadow, 1 for a ring. A decal is
// small for its distance: its fog is worked out at its corners.
const char* kDecalVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
#if PE_FOG > 0
uniform vec3 uCameraPos;
#endif
out vec2 vCorner;
out vec4 vColor;
out float vShape;
void main() {
    vCorner = aCorner;
    vColor = aColor;
#if PE_FOG > 0
    vColor.a *= FogKeep(length(aPosition - uCameraPos));
#endif
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kDecalFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    float r2 = min(dot(vCorner, vCorner), 1.0);
    float shape = (1.0 - r2) * (1.0 - r2);  // the soft shadow
    if (vShape > 0.0) {
        // Rings only: a shadow needs no root.
        float r = sqrt(r2);
        float ring = smoothstep(0.74, 0.84, r) * (1.0 - smoothstep(0.9, 1.0, r)) + 0.1 * (1.0 - r);
        shape = mix(shape, ring, vShape);
    }
    fragColor = vec4(vColor.rgb, vColor.a * shape);
}
)";

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        pe::Log::Error("render: shader \"" + name + "\" does not compile: " + Log(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string LitFeatures::Name() const {
    std::string n = "lit";
    if (skin) n += "+skin";
    if (texture) n += "+texture";
    if (texture && detail) n += detailInAlpha ? "+detailalpha" : "+detail";
    if (lit) n += "+light";
    if (lit && specular) n += "+specular";
    if (fog > 0) n += "+fog" + std::to_string(fog);
    if (fog > 0 && backdrop) n += "+backdrop";
    if (fog > 0 && vertexFog) n += "+vertexfog";
    if (lit && vertexLight) n += "+vertexlight";
    if (premultiply) n += "+premultiply";
    return n;
}

ShaderSource LitShaderSource(const LitFeatures& f) {
    std::string defines = "#define PE_MAX_BONES " + std::to_string(kMaxGpuBones) + "\n";
    if (f.skin > 0)
        defines += "#define PE_SKIN " + std::to_string(f.skin <= 1 ? 1 : f.skin <= 2 ? 2 : 4) + "\n";
    if (f.texture) defines += "#define PE_TEXTURE 1\n";
    if (f.texture && f.detail) defines += "#define PE_DETAIL 1\n";
    if (f.texture && f.detail && f.detailInAlpha) defines += "#define PE_DETAIL_ALPHA 1\n";
    if (f.lit) defines += "#define PE_LIT 1\n";
    if (f.lit && f.specular) defines += "#define PE_SPECULAR 1\n";
    defines += "#define PE_FOG " + std::to_string(f.fog < 0 || f.fog > 3 ? 0 : f.fog) + "\n";
    if (f.premultiply) defines += "#define PE_PREMULTIPLY 1\n";
    // The fog's functions and uniforms go to the stage that works it out.
    std::string fogStage;
    if (f.fog > 0) {
        if (f.backdrop) fogStage += std::string("#define PE_BACKDROP 1\n") + kBackdropFunction;
        if (!f.backdrop) fogStage += "uniform vec4 uFogColor;\n";
        fogStage += std::string("uniform vec4 uFogParams;\n") + kFogFunction;
    }
    const bool vertexFog = f.fog > 0 && f.vertexFog, vertexLight = f.lit && f.vertexLight;
    if (vertexFog) defines += "#define PE_VERTEX_FOG 1\n";
    if (vertexLight) defines += "#define PE_VERTEX_LIGHT 1\n";
    // The light's function and uniforms likewise.
    const std::string lightStage = f.lit ? kLightFunction : "";
    return {f.Name(), defines + (vertexFog ? fogStage : "") + (vertexLight ? lightStage : "") + kLitVertex,
            defines + (vertexFog ? "" : fogStage) + (vertexLight ? "" : lightStage) + kLitFragment};
}

ShaderSource BackdropShaderSource() {
    const std::string grid = "#define PE_COLUMNS " + std::to_string(kBackdropColumns) + "\n#define PE_ROWS " +
                             std::to_string(kBackdropRows) + "\n";
    return {"backdrop", grid + kBackdropFunction + kBackdropVertex, kBackdropFragment};
}

int BackdropVertexCount() {
    return kBackdropColumns * kBackdropRows * 6;
}

ShaderSource DecalShaderSource(int fog) {
    fog = fog < 0 || fog > 3 ? 0 : fog;
    const std::string defines = "#define PE_FOG " + std::to_string(fog) + "\n";
    const std::string fogFunction = fog > 0 ? std::string("uniform vec4 uFogParams;\n") + kFogFunction : "";
    return {"decal+fog" + std::to_string(fog), defines + fogFunction + kDecalVertex,
            defines + kDecalFragment};
}

const std::vector<ShaderSource>& ShaderSources() {
    // Variants that between them take every side of every feature switch.
    static const std::vector<ShaderSource> sources = {
        LitShaderSource({}),
        LitShaderSource(
            {.skin = 4, .texture = true, .lit = true, .specular = true, .fog = 1, .premultiply = true}),
        LitShaderSource({.skin = 2, .lit = true, .fog = 2}),
        LitShaderSource({.skin = 1, .lit = true, .fog = 3}),
        LitShaderSource({.texture = true, .fog = 3}),
        LitShaderSource({.lit = true, .specular = true}),
        LitShaderSource({.skin = 2, .texture = true, .lit = true, .fog = 1, .backdrop = true}),
        LitShaderSource(
            {.texture = true, .detail = true, .lit = true, .specular = true, .fog = 1, .backdrop = true}),
        LitShaderSource({.fog = 2, .backdrop = true}),
        LitShaderSource({.skin = 4,
                         .texture = true,
                         .detail = true,
                         .lit = true,
                         .specular = true,
                         .fog = 1,
                         .backdrop = true,
                         .vertexFog = true}),
        LitShaderSource({.lit = true, .fog = 2, .vertexFog = true}),
        LitShaderSource({.texture = true,
                         .detail = true,
                         .lit = true,
                         .specular = true,
                         .fog = 1,
                         .backdrop = true,
                         .vertexFog = true,
                         .vertexLight = true}),
        LitShaderSource({.skin = 2, .lit = true, .vertexLight = true}),
        LitShaderSource({.texture = true,
                         .detail = true,
                         .detailInAlpha = true,
                         .lit = true,
                         .fog = 1,
                         .backdrop = true,
                         .vertexFog = true,
                         .vertexLight = true}),
        LitShaderSource({.fog = 3, .vertexFog = true}),
        BackdropShaderSource(),
        DecalShaderSource(0),
        DecalShaderSource(1),
        DecalShaderSource(2),
        DecalShaderSource(3),
    };
    return sources;
}

const ShaderSource& FindShaderSource(const std::string& name) {
    for (auto& s : ShaderSources())
        if (s.name == name) return s;
    throw std::out_of_range("no shader named " + name);
}

std::string WithVersion(const std::string& body, GlslDialect dialect, bool fragment) {
    if (dialect == GlslDialect::Core330) return "#version 330 core\n" + body;
    return std::string("#version 300 es\n") +
           (fragment ? "precision highp float;\nprecision highp int;\n" : "") + body;
}

GlslDialect CurrentDialect() {
    return epoxy_is_desktop_gl() ? GlslDialect::Core330 : GlslDialect::Es300;
}

GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect) {
    GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(source.vertex, dialect, false), source.name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, WithVersion(source.fragment, dialect, true), source.name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        pe::Log::Error("render: shader \"" + source.name + "\" does not link: " + Log(p, true));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace pe::desktop
