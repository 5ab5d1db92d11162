// Every shader compiles as GLSL 3.30 core and as GLSL ES 3.00 (the reference
// compiler checks both; skipped when it is not installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/gl_shader.h"

using namespace pe::desktop;

// Writes both stages of each shader source, once per dialect, to files in a temporary directory
// named by process id, and runs the compiler on each through the shell.
TEST(ShaderSourcesTest, CompileAsDesktopAndEsGlsl) {
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator missing";
    const auto dir = std::filesystem::temp_directory_path() / ("pe_shaders_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // An empty list would run no loop body and pass with nothing checked.
    ASSERT_FALSE(ShaderSources().empty());
    for (const auto& s : ShaderSources()) {
        for (auto dialect : {GlslDialect::Core330, GlslDialect::Es300}) {
            const std::string tag = dialect == GlslDialect::Core330 ? "core" : "es";
            for (bool fragment : {false, true}) {
                // The compiler takes the stage from the extension; a shader named "a" gives
                // a_core.vert, a_core.frag, a_es.vert and a_es.frag.
                const auto file = dir / (s.name + "_" + tag + (fragment ? ".frag" : ".vert"));
                // The unnamed stream closes at the end of this statement, so the text is on disk
                // before the compiler reads it.
                std::ofstream(file) << WithVersion(fragment ? s.fragment : s.vertex, dialect, fragment);
                const std::string cmd =
                    "glslangValidator " + file.string() + " > " + (file.string() + ".log") + " 2>&1";
                const int rc = std::system(cmd.c_str());
                if (rc != 0) {
                    std::ifstream in(file.string() + ".log");
                    std::string text((std::istreambuf_iterator<char>(in)), {});
                    // Non-fatal, so the remaining combinations are still compiled and reported.
                    ADD_FAILURE() << file.filename() << ":\n" << text;
                }
            }
        }
    }
    std::filesystem::remove_all(dir);
}
