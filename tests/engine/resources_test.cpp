// Resources over ordered roots: overlay first, text by name without extension,
// folders merged across roots, and missing resources reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/util/resources.h"

namespace fs = std::filesystem;
using pe::Resources;

namespace {

// Gives each test a fresh temporary directory holding two resource roots whose files deliberately
// collide. Some share a full name, some differ only in extension, and the contents tell which one
// was picked. SetUp writes the files before registering the roots, and TearDown deletes the whole
// tree.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string rather than a
        // literal.
        std::string tmpl = (fs::temp_directory_path() / "pe-res-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        overlay_ = (fs::path(dir_) / "overlay").string();
        base_ = (fs::path(dir_) / "base").string();
        Write(base_, "Json/Test.json", "[base]");
        Write(base_, "Json/Notes.txt", "notes");
        Write(base_, "Json/Both.json", "json wins");
        Write(base_, "Json/Both.txt", "txt loses");
        Write(base_, "Sound/eat.wav", "");
        Write(base_, "Sound/btn.wav", "");
        // Neither this dot file nor the one in Sub may show up when Sound is listed.
        Write(base_, "Sound/.hidden", "");
        Write(base_, "Sound/Sub/deep.wav", "");
        Write(overlay_, "Json/Test.json", "[overlay]");
        Write(overlay_, "Sound/eat.ogg", "");
        Write(overlay_, "Sound/zz.wav", "");
        // Registration order is search order, so the overlay has to be added before the base.
        res.AddRoot(overlay_);
        res.AddRoot(base_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static void Write(const std::string& root, const std::string& rel, const std::string& text) {
        const fs::path p = fs::path(root) / rel;
        // An ofstream does not create missing folders, so the parents are made first.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string dir_, overlay_, base_;
    Resources res;
};

}  // namespace

TEST_F(ResourcesTest, TextByNameFirstRootWins) {
    EXPECT_EQ(res.LoadText("Json/Test"), "[overlay]");
    EXPECT_EQ(res.LoadText("Json/Notes"), "notes");
    EXPECT_EQ(res.LoadText("Json/Both"), "json wins");
    EXPECT_EQ(res.LoadText("Json/Notes.txt"), "notes");  // a full name works too
    EXPECT_EQ(res.Resolve("Json/Notes.txt"), (fs::path(base_) / "Json/Notes.txt").string());
    EXPECT_EQ(res.Resolve("Json/Missing.txt"), "");

    Resources baseOnly;
    baseOnly.AddRoot(base_);
    EXPECT_EQ(baseOnly.LoadText("Json/Test"), "[base]");
    // The base is already registered here, yet the overlay must still win, so this call has to
    // place its root ahead of existing ones.
    baseOnly.AddOverlayRoot(overlay_);
    EXPECT_EQ(baseOnly.LoadText("Json/Test"), "[overlay]");
}

TEST_F(ResourcesTest, MissingOrUnsafeNamesLogOneLineAndGiveNothing) {
    // From the overlay root, the second name leads to a file that does exist in the base, so it
    // must be refused for its form. The last one is a folder, not a text.
    for (const char* name : {"Json/Absent", "../base/Json/Test", "/etc/passwd", "", "Json"}) {
        SCOPED_TRACE(name);
        // A new capture on each pass keeps the count of one line per name.
        pe::ScopedLogCapture log;
        EXPECT_FALSE(res.LoadText(name).has_value());
        EXPECT_EQ(log.sink().Lines().size(), 1u);
    }
    pe::ScopedLogCapture log;
    EXPECT_TRUE(res.ListFolder("NoSuchFolder").empty());
    EXPECT_TRUE(log.Contains("NoSuchFolder"));
}

TEST_F(ResourcesTest, FolderListsFilesOfEveryRootOverlayFirst) {
    std::vector<std::string> names, paths;
    for (auto& f : res.ListFolder("Sound")) {
        names.push_back(f.name);
        paths.push_back(f.path);
    }
    // Overlay files first (sorted), then the base's files not shadowed by name.
    EXPECT_EQ(names, (std::vector<std::string>{"eat", "zz", "btn"}));
    // The overlay's eat.ogg hides the base's eat.wav, because shadowing compares names without
    // their extensions.
    EXPECT_EQ(paths[0], (fs::path(overlay_) / "Sound/eat.ogg").string());
}

TEST_F(ResourcesTest, FilesAndDataPath) {
    const std::string notes = (fs::path(base_) / "Json/Notes.txt").string();
    EXPECT_TRUE(Resources::FileExists(notes));
    EXPECT_FALSE(Resources::FileExists(base_));  // a folder is not a file
    EXPECT_FALSE(Resources::FileExists(""));
    EXPECT_EQ(Resources::ReadFile(notes), "notes");
    // An empty file yields an empty string, which stays distinct from the missing value returned
    // for an absent file.
    EXPECT_EQ(Resources::ReadFile((fs::path(base_) / "Sound/eat.wav").string()), "");  // empty, but there
    EXPECT_FALSE(Resources::ReadFile(notes + ".missing").has_value());

    EXPECT_FALSE(res.dataPath().empty());
    res.SetDataPath("/opt/game/data");
    EXPECT_EQ(res.dataPath(), "/opt/game/data");
}
