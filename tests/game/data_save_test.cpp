// Saved progress on the engine's settings store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "game/data/DataSave.h"

using namespace pe;

namespace {

class DataSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { DataSave::ResetInstance(); }
    void TearDown() override { DataSave::ResetInstance(); }
    pe::SettingsStore& store() { return engine.settings(); }
    DataSave& save() { return DataSave::getInstance(); }
    pe::Engine engine;
};

constexpr const char* kDefaultUnlock = "1000000000000000000";

}  // namespace

TEST_F(DataSaveTest, FreshInstallReadsCreateTheirKeys) {
    EXPECT_EQ(&save(), &DataSave::getInstance());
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
    const Case cases[] = {
        {{3}, "1001000000000000000"}, {{19}, kDefaultUnlock},  // outside: unchanged, but the key is created
        {{-1}, kDefaultUnlock},       {{0}, kDefaultUnlock},  {{3, 18, 3}, "1001000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().DeleteAll();
        DataSave::ResetInstance();
        for (int i : c.unlocks) save().SetLevelUnLock(i);
        ASSERT_TRUE(store().HasKey("levelUnLock"));
        EXPECT_EQ(store().GetString("levelUnLock"), c.stored);
        EXPECT_EQ(save().GetLevelState(), c.stored);
    }
    EXPECT_TRUE(save().GetLevelUnLockState(3));
    EXPECT_TRUE(save().GetLevelUnLockState(18));
    EXPECT_FALSE(save().GetLevelUnLockState(4));
}

TEST_F(DataSaveTest, ExperienceAddsUpAndClears) {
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

TEST_F(DataSaveTest, OddStoredValuesFollowTheStoreRules) {
    EXPECT_THROW(save().GetLevelUnLockState(19), pe::IndexOutOfRangeError);

    // A short unlock string is used as it is.
    store().SetString("levelUnLock", "11");
    EXPECT_TRUE(save().GetLevelUnLockState(1));
    EXPECT_THROW(save().GetLevelUnLockState(2), pe::IndexOutOfRangeError);
    save().SetLevelUnLock(5);
    EXPECT_EQ(store().GetString("levelUnLock"), "11");

    // A value of another kind under an integer key reads as 0 and is left alone.
    store().SetString("currentLev", "12");
    EXPECT_EQ(save().GetCurrentLevel(), 0);
    EXPECT_EQ(store().GetString("currentLev"), "12");
}

TEST_F(DataSaveTest, ProgressSurvivesARestart) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pe-save-XXXXXX").string();
    const std::string dir = mkdtemp(tmpl.data());
    const std::string path = dir + "/settings.sqlite";
    engine.SetSettingsStore(pe::SettingsStore::Open(path));
    save().SetCurrentLevel(9);
    save().SetGetExpValue(42);
    save().SetLevelUnLock(9);
    DataSave::ResetInstance();
    {
        pe::Engine restarted;
        restarted.SetSettingsStore(pe::SettingsStore::Open(path));
        EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 9);
        EXPECT_EQ(DataSave::getInstance().GetExpValue(), 42);
        EXPECT_TRUE(DataSave::getInstance().GetLevelUnLockState(9));
    }
    engine.SetSettingsStore(std::make_unique<pe::SettingsStore>());
    std::filesystem::remove_all(dir);
}
