// Settings store: kinds, keys that look like SQL, persistence across a killed
// process, and a damaged file set aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace fs = std::filesystem;
using pe::SettingsStore;

namespace {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "pe-store-XXXXXX").string();
        // mkdtemp fills in the X's in place and so needs the writable buffer. The changed string
        // is the name of the new folder.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& rel) const { return (fs::path(path_) / rel).string(); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SettingsStore, ValuesKeepTheirKindAndOtherKindsReadAsZero) {
    // Built without a path, the store lives in memory only and is therefore not persistent.
    SettingsStore store;
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), 0);
    EXPECT_EQ(store.GetString("a"), "");

    store.SetInt("i", -42);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "1000000000000000000");
    // Only the getter of the stored kind returns the value. Nothing is converted: the text in "s"
    // is all digits and still reads as 0 through GetInt.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    for (const Case& c :
         {Case{"i", -42, 0.0f, ""}, Case{"f", 0, 2.5f, ""}, Case{"s", 0, 0.0f, "1000000000000000000"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.GetInt(c.key), c.asInt);
        EXPECT_FLOAT_EQ(store.GetFloat(c.key), c.asFloat);
        EXPECT_EQ(store.GetString(c.key), c.asString);
    }

    // A new value of another kind replaces the old one entirely.
    store.SetString("i", "now text");
    // The former -42 must not show through after the key has become text.
    EXPECT_EQ(store.GetInt("i"), 0);
    EXPECT_EQ(store.KindOf("i"), SettingsStore::Kind::String);

    store.DeleteKey("i");
    EXPECT_FALSE(store.HasKey("i"));
    EXPECT_TRUE(store.HasKey("f"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_FALSE(store.HasKey("s"));
}

TEST(SettingsStore, KeysAndValuesAreDataNotSql) {
    SettingsStore store;
    // Pasted into a statement, the quote and bracket would end the value and the rest would drop
    // the table. The value below tries the same with a DELETE.
    const std::string evilKey = "x'); DROP TABLE settings; --";
    const std::string evilValue = "'; DELETE FROM settings; --";
    store.SetInt("keep", 7);
    store.SetString(evilKey, evilValue);
    store.SetString("zh", "未加载到===");
    EXPECT_EQ(store.GetString(evilKey), evilValue);
    EXPECT_EQ(store.GetString("zh"), "未加载到===");
    // Still there, so neither the DROP nor the DELETE was carried out.
    EXPECT_EQ(store.GetInt("keep"), 7);
    // "x" is the part of the key before its quote; finding it would mean that the key had been cut
    // short there.
    EXPECT_FALSE(store.HasKey("x"));
}

TEST(SettingsStore, FileStoreKeepsValuesAndCreatesItsFolder) {
    TempDir dir;
    // Neither of the two folders exists yet, so opening the store has to create both.
    const std::string path = dir / "nested/deeper/settings.sqlite";
    {
        auto store = SettingsStore::Open(path);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->path(), path);
        store->SetInt("currentLev", 5);
        store->SetFloat("f", 0.25f);
        store->SetString("levelUnLock", "1100000000000000000");
    }
    // The first store was closed at the end of its block, so these values can come only from the
    // file.
    auto again = SettingsStore::Open(path);
    EXPECT_EQ(again->GetInt("currentLev"), 5);
    EXPECT_FLOAT_EQ(again->GetFloat("f"), 0.25f);
    EXPECT_EQ(again->GetString("levelUnLock"), "1100000000000000000");
}

TEST(SettingsStore, EveryAcknowledgedWriteSurvivesAKilledProcess) {
    TempDir dir;
    const std::string path = dir / "settings.sqlite";
    // The child reports through this pipe: fds[0] is the end for reading and fds[1] the end for
    // writing.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, which skips exit handlers and the buffers copied from
    // the test process, so it cannot go on to run other tests.
    if (child == 0) {
        close(fds[0]);
        pe::Log::SetStderr(false);
        auto store = SettingsStore::Open(path);
        // Far more rounds than the parent waits for, so the child is still writing when it is
        // killed. Even numbers are stored as ints and odd ones as strings.
        for (int i = 0; i < 1000000; ++i) {
            const bool ok = i % 2 ? store->SetString("s" + std::to_string(i), "v" + std::to_string(i))
                                  : store->SetInt("i" + std::to_string(i), i);
            // Exit code 3 means that the store refused a write, and 4 that the pipe did.
            if (!ok) _exit(3);
            // Sent only after the store has reported success, so each number the parent reads
            // stands for a value that must survive.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // While the parent held this end open, read would never see the end of the pipe, and a child
    // that stopped early would leave the test hanging.
    close(fds[1]);
    int acknowledged = -1;
    // Numbers arrive in order from 0, so the loop ends with 300 or, if the child stops sooner, at
    // the last number it sent.
    for (int got; acknowledged < 300 && read(fds[0], &got, sizeof got) == sizeof got;) acknowledged = got;
    // SIGKILL cannot be caught, so the child closes nothing and runs no destructor: what is found
    // later was already handed over when each write returned.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";
    ASSERT_GE(acknowledged, 300);

    auto store = SettingsStore::Open(path);
    // Stops at the last number read. The child may have got further before the kill, but nothing
    // is promised about those values.
    for (int i = 0; i <= acknowledged; ++i) {
        if (i % 2)
            ASSERT_EQ(store->GetString("s" + std::to_string(i)), "v" + std::to_string(i)) << i;
        else
            ASSERT_EQ(store->GetInt("i" + std::to_string(i)), i) << i;
    }
}

TEST(SettingsStore, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) { std::ofstream(p) << std::string(4096, 'x') << "this is no database"; }},
        {"damaged header",
         [](const std::string& p) {
             {
                 // The inner block closes the store, so the file is complete and no longer in use
                 // when it is damaged.
                 auto s = SettingsStore::Open(p);
                 s->SetInt("old", 1);
             }
             // With the side files gone, SQLite cannot take an intact first page from its log in
             // place of the damaged one.
             fs::remove(p + "-wal");
             fs::remove(p + "-shm");
             // Opening for both input and output keeps the contents. Only the first 47 bytes are
             // overwritten, which includes the text by which SQLite knows its files.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f << "garbage garbage garbage garbage garbage garbage";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir / "settings.sqlite";
        c.spoil(path);
        // Kept to prove later that the file was moved as it was and not changed.
        const std::string spoiled = Slurp(path);

        pe::ScopedLogCapture log;
        auto store = SettingsStore::Open(path);
        ASSERT_TRUE(store->persistent());
        EXPECT_FALSE(store->HasKey("old"));
        EXPECT_TRUE(store->SetInt("fresh", 3));

        std::vector<std::string> aside;
        // The name continues after this prefix with a part the test does not know, so the folder
        // is searched.
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("settings.sqlite.corrupt-"))
                aside.push_back(e.path().string());
        // Side files may have been moved along with the database; only the main file is counted.
        std::erase_if(aside, [](const std::string& p) { return p.ends_with("-wal") || p.ends_with("-shm"); });
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Slurp(aside[0]), spoiled);

        // One error line has to name both the original path and the new place, so that the old
        // data can be found.
        ASSERT_EQ(log.sink().ErrorCount(), 1);
        const std::string line = log.sink().Lines().back();
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0]), std::string::npos) << line;

        store.reset();
        EXPECT_EQ(SettingsStore::Open(path)->GetInt("fresh"), 3);
    }
}

TEST(SettingsStore, DefaultSaveDirFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. From here on the
    // pointer only tells whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(SettingsStore::DefaultSaveDir(), "/data/xdg/primordial");
    // A relative XDG_DATA_HOME is ignored, so the result is the same as with none: .local/share
    // under HOME.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SettingsStore::DefaultSaveDir(), "/home/player/.local/share/primordial");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultSaveDir(), "/home/player/.local/share/primordial");

    // Environment changes last for the whole process, so the old value is put back for later
    // tests. If there was none, the unsetenv above has already restored that state.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsStore, UnopenableLocationFallsBackToMemoryWithAnErrorLine) {
    TempDir dir;
    fs::create_directories(dir / "settings.sqlite");  // a folder where the file should be
    for (const std::string& path : {dir / "settings.sqlite", std::string()}) {
        SCOPED_TRACE(path);
        pe::ScopedLogCapture log;
        auto store = SettingsStore::Open(path);
        // Unlike a file that merely cannot be written, this store has no file at all. Its writes
        // count as successful because memory is the only place they are meant to go.
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(log.sink().ErrorCount(), 1);
        EXPECT_TRUE(store->SetInt("k", 1));
        EXPECT_EQ(store->GetInt("k"), 1);
    }
    EXPECT_TRUE(fs::is_directory(dir / "settings.sqlite"));  // nothing was moved aside
}
