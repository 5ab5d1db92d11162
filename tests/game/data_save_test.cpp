// Saved progress on the engine's settings store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/data/DataSave.h"

using namespace pe;

namespace {

// Exercises the DataSave singleton against the settings store of a live engine. Tests write
// through save() and look at the raw keys through store(), so that both the value the game reads
// and the one that is kept are checked. The singleton outlives a single test, so it is dropped
// before and after each one. Tests about files put a store on a SQLite file in a fresh folder, and
// play a restart by opening that file again.
class DataSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { DataSave::ResetInstance(); }
    // The order matters: the engine is given a new store first, so that it no longer holds one on
    // a file in dir_ when the folder is removed. dir_ stays empty in tests that never call
    // SaveFile(), and then nothing is deleted.
    void TearDown() override {
        DataSave::ResetInstance();
        engine.SetSettingsStore(std::make_unique<pe::SettingsStore>());
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    /// The path of a settings file in a fresh folder of this test.
    std::string SaveFile() {
        // mkdtemp writes the folder's final name over the six X characters, so it needs the
        // writable buffer of a std::string, not a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pe-save-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        return dir_ + "/settings.sqlite";
    }
    pe::SettingsStore& store() { return engine.settings(); }
    DataSave& save() { return DataSave::getInstance(); }
    pe::Engine engine;
    std::string dir_;
};

// One character for each level from 0 to 18, counted from the left; only level 0 is open.
constexpr const char* kDefaultUnlock = "1000000000000000000";

}  // namespace

TEST_F(DataSaveTest, FreshInstallReadsCreateTheirKeys) {
    EXPECT_EQ(&save(), &DataSave::getInstance());
    // This must come before the getter, because GetCurrentLevel() itself creates the missing key
    // with 0 as an integer.
    EXPECT_FALSE(store().HasKey("currentLev"));
    EXPECT_EQ(save().GetCurrentLevel(), 0);
    EXPECT_TRUE(store().HasKey("currentLev"));
    EXPECT_EQ(store().KindOf("currentLev"), pe::SettingsStore::Kind::Int);

    EXPECT_TRUE(save().GetLevelUnLockState(0));
    EXPECT_FALSE(save().GetLevelUnLockState(1));
    EXPECT_FALSE(save().GetLevelUnLockState(18));
    EXPECT_FALSE(store().HasKey("levelUnLock"));  // reading the unlocks creates nothing

    EXPECT_FLOAT_EQ(save().GetfloatVal("f"), 0.0f);
    EXPECT_EQ(store().KindOf("f"), pe::SettingsStore::Kind::Float);
    EXPECT_EQ(save().GetStringVal("s"), "");
    EXPECT_EQ(store().KindOf("s"), pe::SettingsStore::Kind::String);
}

TEST_F(DataSaveTest, SetLevelUnLockMarksOnePositionAndAlwaysStores) {
    struct Case {
        std::vector<int> unlocks;
        const char* stored;
    };
    // Positions count from the left, and position 0 is open from the start. {3, 18, 3} therefore
    // gives ones at 0, 3 and 18, and the repeated 3 changes nothing.
    const Case cases[] = {
        {{3}, "1001000000000000000"}, {{19}, kDefaultUnlock},  // outside: unchanged, but the key is created
        {{-1}, kDefaultUnlock},       {{0}, kDefaultUnlock},  {{3, 18, 3}, "1001000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Both the keys and the singleton are dropped, so that each row starts from the default
        // string and not from the unlocks of the row before.
        store().DeleteAll();
        DataSave::ResetInstance();
        for (int i : c.unlocks) save().SetLevelUnLock(i);
        ASSERT_TRUE(store().HasKey("levelUnLock"));
        EXPECT_EQ(store().GetString("levelUnLock"), c.stored);
        EXPECT_EQ(save().GetLevelState(), c.stored);
    }
    // These read what the last row left behind, so {3, 18, 3} has to stay at the end of the table.
    EXPECT_TRUE(save().GetLevelUnLockState(3));
    EXPECT_TRUE(save().GetLevelUnLockState(18));
    EXPECT_FALSE(save().GetLevelUnLockState(4));
}

TEST_F(DataSaveTest, ExperienceAddsUpAndClears) {
    // SetGetExpValue() adds to the total instead of replacing it. The 7 is there to be cleared:
    // the sum is 20, and would be 27 if ClearExpValue() had no effect.
    save().SetGetExpValue(7);
    save().ClearExpValue();
    save().SetGetExpValue(10);
    save().SetGetExpValue(10);
    EXPECT_EQ(store().GetInt("getExpValue"), 20);
    EXPECT_EQ(save().GetExpValue(), 20);
}

TEST_F(DataSaveTest, ClearAllDataKeepsTheUnlocks) {
    save().SetCurrentLevel(7);
    save().SetGetExpValue(50);
    save().SetLevelUnLock(4);
    save().ClearAllData();
    EXPECT_EQ(save().GetCurrentLevel(), 0);
    EXPECT_EQ(save().GetExpValue(), 0);
    EXPECT_EQ(store().GetString("levelUnLock"), "1000100000000000000");
    EXPECT_TRUE(save().GetLevelUnLockState(4));
}

TEST_F(DataSaveTest, AnIndexBeyondTheUnlockStringIsAnError) {
    // 18 is the last valid position, so 19 is the first one past the end. Reading it throws, while
    // SetLevelUnLock(19) leaves the string unchanged.
    EXPECT_THROW(save().GetLevelUnLockState(19), pe::IndexOutOfRangeError);
}

// Rows written behind the game's back (another program, a damaged disk, an
// older build): each is repaired with one line, written back, and read
// quietly from then on.
TEST_F(DataSaveTest, BadSavedValuesAreRepairedOnceWithALine) {
    const std::string path = SaveFile();
    struct Case {
        const char* key;
        const char* kindAndValue;  // SQL for the kind and value columns
        std::string line;          // after "saved progress: \"<key>\" holds "
        std::string read;          // what the game then reads
    };
    // Ones at positions 0 to 4. The currentLev rows that are rejected are expected to fall back to
    // 4, the last open level here.
    const std::string unlocked4 = "1111100000000000000";
    // Some numbers catch narrowing before the range check: 4294967301 is 2^32 + 5 and would pass
    // as level 5 in 32 bits, and 1099511627776 is 2^40 and would pass as 0. The value 7.0 is
    // whole, so it is kept, but still logged because of its kind. Unlock text that is too short is
    // filled up with zeros, text that is too long is cut to 19 characters, and a number gives way
    // to the default string.
    const Case cases[] = {
        {"currentLev", "1, -1", "-1, outside 0 to 19; using 4", "4"},
        {"currentLev", "1, -2147483648", "-2147483648, outside 0 to 19; using 4", "4"},
        {"currentLev", "1, 9223372036854775807", "9223372036854775807, outside 0 to 19; using 4", "4"},
        {"currentLev", "1, 4294967301", "4294967301, outside 0 to 19; using 4", "4"},
        {"currentLev", "2, 1e300", "1e+300, outside 0 to 19; using 4", "4"},
        {"currentLev", "2, 7.0", "7, not stored as an integer; using 7", "7"},
        {"currentLev", "2, 2.5", "2.5, not a whole number; using 4", "4"},
        {"currentLev", "3, '12'", "the text \"12\", not a whole number; using 4", "4"},
        {"currentLev", "1, NULL", "NULL, not a whole number; using 4", "4"},
        {"currentLev", "1, x'00010203'", "a blob of 4 bytes, not a whole number; using 4", "4"},
        {"currentLev", "9, 5", "5 of unknown kind 9, not a whole number; using 4", "4"},
        {"getExpValue", "1, -5", "-5, outside 0 to 2147483647; using 0", "0"},
        {"getExpValue", "1, 1099511627776", "1099511627776, outside 0 to 2147483647; using 0", "0"},
        {"levelUnLock", "3, '11'", "the text \"11\", of 2 characters, not 19; using \"1100000000000000000\"",
         "1100000000000000000"},
        {"levelUnLock", "3, '11111000000000000000000000000000000000000000000000'",
         "the text \"1111100000000000000000000000000000000000...\", of 50 characters, not 19; using \"" +
             unlocked4 + "\"",
         unlocked4},
        {"levelUnLock", "1, 5", "5, not an unlock string; using \"1000000000000000000\"", kDefaultUnlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.kindAndValue);
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        {
            // Opening a store first creates the settings table that the INSERT below needs. The
            // inner scope closes it again before the row is written from outside.
            auto fresh = pe::SettingsStore::Open(path);
            fresh->SetString("levelUnLock", unlocked4);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A plain SQLite connection can write rows such as kind 9, or NULL under kind 1. OR
        // REPLACE lets a levelUnLock row take the place of the one stored above.
        const std::string sql = std::string("INSERT OR REPLACE INTO settings (key, kind, value) VALUES ('") +
                                c.key + "', " + c.kindAndValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        engine.SetSettingsStore(pe::SettingsStore::Open(path));
        DataSave::ResetInstance();
        // The capture starts after the store is opened, so the exact comparison below covers what
        // reading the value logs.
        pe::ScopedLogCapture log;
        const std::string key = c.key;
        auto read = [&] {
            return key == "levelUnLock" ? save().GetLevelState()
                                        : std::to_string(key == "currentLev" ? save().GetCurrentLevel()
                                                                             : save().GetExpValue());
        };
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(log.sink().Lines(),
                  std::vector<std::string>{"saved progress: \"" + key + "\" holds " + c.line});
        // A second read that logs nothing more shows that the repaired value replaced the bad one.
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(log.sink().Lines().size(), 1u);  // repaired for good
        engine.SetSettingsStore(pe::SettingsStore::Open(path));
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(log.sink().Lines().size(), 1u);  // also after a restart
    }
}

TEST_F(DataSaveTest, ALevelUpReachesTheSaveInOneCommit) {
    const std::string path = SaveFile();
    engine.SetSettingsStore(pe::SettingsStore::Open(path));
    save().SetCurrentLevel(3);
    // A second store on the same path sees only what has been committed, as another process would.
    auto onDisk = [&] { return pe::SettingsStore::Open(path); };
    {
        // The scope of this object is the transaction, which commits at the closing brace, so it
        // needs a name to live that long. The store named before is declared later and is thus
        // destroyed first, closing its connection ahead of the commit.
        auto transaction = save().Transaction();
        save().SaveIntVal(save().currentLev, 4);
        save().SetLevelUnLock(4);
        // Nothing of it is in the file yet: a process killed now keeps level 3.
        auto before = onDisk();
        EXPECT_EQ(before->GetInt("currentLev"), 3);
        EXPECT_FALSE(before->HasKey("levelUnLock"));
        EXPECT_EQ(save().GetCurrentLevel(), 4);  // while the game reads what it wrote
    }
    auto after = onDisk();
    EXPECT_EQ(after->GetInt("currentLev"), 4);
    EXPECT_EQ(after->GetString("levelUnLock"), "1000100000000000000");
}

TEST_F(DataSaveTest, ProgressSurvivesARestart) {
    const std::string path = SaveFile();
    engine.SetSettingsStore(pe::SettingsStore::Open(path));
    save().SetCurrentLevel(9);
    save().SetGetExpValue(42);
    save().SetLevelUnLock(9);
    DataSave::ResetInstance();
    {
        // The fixture's engine still has its own store open on this file, so the values have to be
        // on disk without that store being closed first.
        pe::Engine restarted;
        restarted.SetSettingsStore(pe::SettingsStore::Open(path));
        EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 9);
        EXPECT_EQ(DataSave::getInstance().GetExpValue(), 42);
        EXPECT_TRUE(DataSave::getInstance().GetLevelUnLockState(9));
    }
}
