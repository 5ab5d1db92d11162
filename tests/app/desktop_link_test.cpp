// The executable and the desktop runtime module: a headless run loads none of
// SDL, GL or libcurl, a window without the module says so in one line, and the
// executable's own PNG decoder reads what the game writes and refuses the rest,
// and picture files are decoded with it when their pixels are first used.
#include "app/desktop_link.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fstream>

#include "../support/shell_run.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/png_encoder.h"
#include "engine/ui/texture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Shell;
using testsupport::ShellRun;

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "pe-desktop-link-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(DesktopModule, AHeadlessRunLoadsNoSdlAndAWindowWithoutTheModuleSaysWhy) {
    TempDir dir;
    const std::string save = "--save-dir " + (dir.path() / "save").string();
    // The dynamic loader names every library it loads.
    const ShellRun headless = Shell("LD_DEBUG=files " + std::string(PRIMORDIAL_BINARY) +
                                    " --headless --scene game --frames 2 --ad-mode 0 " + save);
    ASSERT_EQ(headless.status, 0) << headless.output.substr(0, 2000);
    EXPECT_NE(headless.output.find("file=libpng16"), std::string::npos) << "LD_DEBUG printed nothing";
    // Nor libcurl, opened by the first download.
    for (const char* lib : {"libSDL2", "libepoxy", "libGL", "libprimordial_desktop", "libcurl"})
        EXPECT_EQ(headless.output.find(std::string("file=") + lib), std::string::npos) << lib;

    // A copy of the executable with no module beside it: headless plays, a
    // window cannot open and says why.
    const fs::path lone = dir.path() / "primordial";
    fs::copy_file(PRIMORDIAL_BINARY, lone);
    const ShellRun alone = Shell(lone.string() + " --headless --scene game --frames 2 --ad-mode 0 " + save);
    EXPECT_EQ(alone.status, 0) << alone.output.substr(0, 2000);
    const ShellRun window = Shell(lone.string() + " --scene game --frames 2 --ad-mode 0 " + save);
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.output.find(
                  "primordial: the desktop runtime cannot be loaded (no libprimordial_desktop.so in " +
                  dir.path().string()),
              std::string::npos)
        << window.output.substr(0, 2000);
}

TEST(PngDecoder, ReadsWhatTheGameWritesAndRefusesTheRest) {
    // An odd size with every channel different, alpha included.
    const int w = 5, h = 3;
    std::vector<uint8_t> pixels(w * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> png = pe::EncodePng(w, h, pixels.data());
    int gotW = 0, gotH = 0;
    std::vector<uint8_t> got;
    ASSERT_TRUE(app::DecodePng(png, gotW, gotH, got));
    EXPECT_EQ(gotW, w);
    EXPECT_EQ(gotH, h);
    EXPECT_EQ(got, pixels);

    // A header claiming 20000 x 20000 pixels (1.6 GB as RGBA, which libpng
    // would read): refused before anything that size is asked for.
    std::vector<uint8_t> huge = png;
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 20000);  // IHDR width
    put32(20, 20000);  // IHDR height
    put32(29, static_cast<uint32_t>(
                  crc32(0, huge.data() + 12, 17)));  // the chunk's check, so only the size is wrong
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case refused[] = {
        {"nothing", {}},
        {"cut short", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"a JPEG's first bytes", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}},
    };
    for (const Case& c : refused) {
        got = {1, 2, 3};
        EXPECT_FALSE(app::DecodePng(c.bytes, gotW, gotH, got)) << c.what;
    }
    // The large one in a child allowed 256 MB more than it has: asking for the
    // pixels would fail there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t limit =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
        const rlimit rl{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(2);
        try {
            _exit(app::DecodePng(huge, gotW, gotH, got) ? 1 : 0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: decoded; 2: no limit could be set; 3: it asked for the pixels";
}

TEST(PictureFiles, APngIsDecodedWhenItsPixelsAreFirstUsed) {
    pe::Engine engine;
    engine.SetImageDecoder(app::DecodePng);
    TempDir dir;
    const int w = 5, h = 3;
    std::vector<uint8_t> pixels(w * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> png = pe::EncodePng(w, h, pixels.data());
    std::vector<uint8_t> huge = png;  // a header claiming 20000 x 20000 pixels
    for (int at : {16, 20})
        for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<uint8_t>(20000u >> (24 - 8 * i));
    const std::vector<uint8_t> transparent(w * h * 4, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loaded;                  // a texture comes back
        std::vector<uint8_t> pixels;  // what it shows once used
    } cases[] = {
        {"whole", png, true, pixels},
        // The header is all that is read at first: the rest fails when used.
        {"header_only", std::vector<uint8_t>(png.begin(), png.begin() + 33), true, transparent},
        {"too_large", huge, false, {}},
        {"not_a_picture", {'n', 'o', 'p', 'e'}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir.path() / (std::string(c.name) + ".png");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        pe::ScopedLogCapture log;
        const pe::TexturePtr tex = pe::Texture::LoadFromFile(path.string());
        if (!c.loaded) {
            EXPECT_EQ(tex, nullptr);
            EXPECT_EQ(log.Count(c.name), 1);
            continue;
        }
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->name(), c.name);
        EXPECT_EQ(tex->width(), w);
        EXPECT_EQ(tex->height(), h);
        EXPECT_FALSE(tex->realized());
        EXPECT_EQ(log.Count(c.name), 0);
        EXPECT_EQ(tex->pixels(), c.pixels);
        EXPECT_EQ(log.Count(c.name), c.pixels == pixels ? 0 : 1);
    }

    // A picture that went from disk before it was first drawn shows
    // transparent, with one line.
    const fs::path gone = dir.path() / "gone.png";
    std::ofstream(gone, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const pe::TexturePtr tex = pe::Texture::LoadFromFile(gone.string());
    ASSERT_NE(tex, nullptr);
    fs::remove(gone);
    pe::ScopedLogCapture log;
    EXPECT_EQ(tex->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(log.Count("gone.png"), 1);
}

}  // namespace
