// Shader programs. Sources are written once without a version line; the
// desktop build prefixes GLSL 3.30 core, the phone build GLSL ES 3.00, so every
// shader must compile as both (a test checks it with glslangValidator).
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace pe::desktop {

enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
    std::string name;      ///< For log lines and dumped files ("lit").
    std::string vertex;    ///< Body without a version line.
    std::string fragment;  ///< Body without a version line.
};

/// Every shader program of the desktop backend.
const std::vector<ShaderSource>& ShaderSources();
/// The source by name (throws std::out_of_range when unknown).
const ShaderSource& FindShaderSource(const std::string& name);
/// The full source of one stage for a dialect (version line and precision added).
std::string WithVersion(const std::string& body, GlslDialect dialect, bool fragment);

/// Compiles and links a program; 0 on failure (the compiler's message is logged).
GLuint BuildProgram(const ShaderSource& source, GlslDialect dialect = GlslDialect::Core330);

}  // namespace pe::desktop
