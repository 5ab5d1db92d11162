#include "desktop/gl_shader.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace pe::desktop {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uFlash;
uniform int uLit;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform float uPremultiply;
uniform float uGloss;

uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec4 uFogParams;    // mode (0 none, 1 linear, 2 exp, 3 exp2), start, end, density

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 base = uColor * vColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = dot(n, l);
        // Half-wrapped diffuse keeps the dark side readable.
        float diffuse = max((ndl + 0.25) / 1.25, 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + uGloss * 72.0) * uGloss * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        rgb = rgb * (ambient + uLightColor * diffuse) + uLightColor * spec * 0.5 + (uAmbient + uLightColor) * rim * 0.12;
    }
    rgb += uEmission + vec3(uFlash);
    if (uFogParams.x > 0.5) {
        float d = length(uCameraPos - vWorldPos);
        float f;
        if (uFogParams.x < 1.5) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
        else if (uFogParams.x < 2.5) f = exp(-uFogParams.w * d);
        else f = exp(-(uFogParams.w * d) * (uFogParams.w * d));
        rgb = mix(uFogColor.rgb, rgb, f);
    }
    float alpha = base.a;
    if (uPremultiply > 0.5) rgb *= alpha;
    fragColor = vec4(rgb, alpha);
}
)";

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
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

const std::vector<ShaderSource>& ShaderSources() {
    static const std::vector<ShaderSource> sources = {
        {"lit", kLitVertex, kLitFragment},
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
    return std::string("#version 300 es\n") + (fragment ? "precision highp float;\nprecision highp int;\n" : "") + body;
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
