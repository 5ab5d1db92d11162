// The species catalogue: the loaders, the template tables, and the authored
// catalogue checked against the size rules its levels are played under.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/EnemySpecies.h"
#include "game/data/EnemyTypeData.h"
#include "game/data/GameUtil.h"
#include "game/data/LoadJson.h"
#include "game/data/Root.h"
#include "game/data/SpeciesTypes.h"

using namespace pe;

namespace fs = std::filesystem;

namespace {

// Unlike a game run, this fixture adds no resource root by itself. Each test chooses what the
// loaders can see: a served text, a data folder, the shipped resources or nothing at all.
class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests change speiesJsonUrl on this singleton, so it is reset to keep the changed
        // address out of other tests.
        GameUtil::ResetInstance();
        std::string tmpl = (fs::temp_directory_path() / "pe-cat-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override {
        GameUtil::ResetInstance();
        fs::remove_all(dir_);
    }
    // Serves `text` as the resource "Json/Test".
    void ServeCatalogue(const std::string& text) {
        Write("res/Json/Test.json", text);
        // Clearing first leaves the served folder as the only root, however often a test calls
        // this, so no other catalogue can fill in for a bad one.
        engine.resources().ClearRoots();
        engine.resources().AddRoot(dir_ + "/res");
    }
    // The path is relative to the temporary folder. Missing parent folders are created, and an
    // existing file is replaced in full.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path p = fs::path(dir_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    pe::Engine engine;
    std::string dir_;
};

}  // namespace

TEST_F(CatalogueTest, ResourcesLoadJsonReturnsTheTreeOrNothing) {
    ServeCatalogue(R"([{"upgradeExp": 100, "playerName": "Primal Cell", "enemyDataArr": []}])");
    pe::ScopedLogCapture log;
    const pe::JsonValue tree = LoadJson::ResourcesLoadJson();
    ASSERT_TRUE(tree.HasValue());
    EXPECT_EQ(tree[0]["upgradeExp"].AsInt(), 100);
    EXPECT_EQ(tree[0]["enemyDataArr"].Count(), 0);
    // Without a catalogue of the game's own behind it, the missing levels get
    // plain records: pellets to eat.
    ASSERT_EQ(tree.Count(), 19);
    // Only level 0 was served, so the record for level 18 is a made-up one: species 0 as its first
    // enemy and a threshold of 1000.
    EXPECT_EQ(tree[18]["enemyDataArr"][0]["enemyIndex"].AsInt(), 0);
    EXPECT_EQ(tree[18]["upgradeExp"].AsInt(), 1000);

    // Covers an empty list, valid JSON that is not a list, a syntax error and an empty file. With
    // nothing to fall back on, each must give no tree and a single line.
    for (const char* empty : {"[]", "{}", "7", "[1, 2,, 3]", ""}) {
        SCOPED_TRACE(empty);
        ServeCatalogue(empty);
        // The capture lasts for the whole test, so it is emptied before each load to make the
        // count of one hold.
        log.sink().Clear();
        EXPECT_FALSE(LoadJson::ResourcesLoadJson().HasValue());
        ASSERT_EQ(log.sink().Lines().size(), 1u);
        // rfind with position 0 can match only at the start, so this checks that the line begins
        // with the path of the bad file.
        EXPECT_EQ(log.sink().Lines()[0].rfind("catalogue " + dir_ + "/res/Json/Test.json: ", 0), 0u);
        EXPECT_TRUE(log.Contains("; no species data is loaded"));
    }
    // With no roots there is no file to name, so the message gives the resource name instead of a
    // path.
    engine.resources().ClearRoots();
    log.sink().Clear();
    EXPECT_FALSE(LoadJson::ResourcesLoadJson().HasValue());
    EXPECT_EQ(log.sink().Lines(),
              std::vector<std::string>{"catalogue: the text resource \"Json/Test\" is missing; "
                                       "no species data is loaded"});
}

TEST_F(CatalogueTest, TreeReadsStayStrict) {
    ServeCatalogue(R"([{"upgradeExp": 100, "playerName": "A", "enemyDataArr": []}])");
    pe::ScopedLogCapture log;
    const pe::JsonValue tree = LoadJson::ResourcesLoadJson();
    // The loader fills the single served record up to 19 levels, so 18 is the last valid index and
    // 19 the first that throws.
    EXPECT_THROW(tree[19], pe::IndexOutOfRangeError);  // a level without a record
    EXPECT_THROW(tree[0]["noSuchKey"], pe::MissingKeyError);
    // A text is not converted to a number; reading it as the wrong type throws.
    EXPECT_THROW(tree[0]["playerName"].AsInt(), pe::JsonTypeError);
}

TEST_F(CatalogueTest, LoadJsonFromFileMapsOneRecord) {
    engine.resources().SetDataPath(dir_);
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(LoadJson::LoadJsonFromFile().has_value());  // no file yet

    // The default "/Test.json" joins with a double slash, which the file system accepts.
    Write("Resources/Test.json", R"({"level": 3, "levelName": "Soup", "playerName": "Gourd Cell",
        "playerDec": "not a field", "upgradeExp": 700,
        "enemyDataArr": [{"enemyIndex": 4, "enemyName": "Gourd Cell", "enemyDensity": 3, "enmeyExp": 40,
                          "isHarmful": false}]})");
    const auto record = LoadJson::LoadJsonFromFile();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->level, 3);
    EXPECT_EQ(record->playerName, "Gourd Cell");
    EXPECT_EQ(record->upgradeExp, 700);
    ASSERT_EQ(record->enemyDataArr.size(), 1u);
    EXPECT_EQ(record->enemyDataArr[0].enemyDensity, 3);
    // The key in the file has the same spelling as the field. Changing only one of them would
    // break the link between the two.
    EXPECT_EQ(record->enemyDataArr[0].enmeyExp, 40);

    GameUtil::GetInstance().speiesJsonUrl = "";
    EXPECT_FALSE(LoadJson::LoadJsonFromFile().has_value());
    GameUtil::GetInstance().speiesJsonUrl = "/Empty.json";
    Write("Resources/Empty.json", "");
    EXPECT_FALSE(LoadJson::LoadJsonFromFile().has_value());
}

TEST_F(CatalogueTest, LoadJsonFromListJsonLogsTheAddressAndText) {
    engine.resources().SetDataPath(dir_);
    // This loader reads from the data path itself, while LoadJsonFromFile reads from the Resources
    // folder below it.
    Write("Test.json", "[{\"level\": 0}]");
    pe::ScopedLogCapture log;
    const pe::JsonValue tree = LoadJson::LoadJsonFromListJson();
    ASSERT_TRUE(tree.HasValue());
    EXPECT_EQ(tree.Count(), 1);
    const auto lines = log.sink().Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Both lines are logged on a successful load too: first the address, then the whole text that
    // was read.
    EXPECT_EQ(lines[0], "未加载到===jar:file://" + dir_ + "/Test.json");
    EXPECT_EQ(lines[1], "未加载到==[{\"level\": 0}]");

    Write("Test.json", "[]");
    // An empty list counts as no data, the same result as the missing file below.
    EXPECT_FALSE(LoadJson::LoadJsonFromListJson().HasValue());
    GameUtil::GetInstance().speiesJsonUrl = "/Missing.json";
    EXPECT_FALSE(LoadJson::LoadJsonFromListJson().HasValue());
}

TEST_F(CatalogueTest, TemplateTablesAreIndexedBySpeciesNumber) {
    pe::Object* holder = pe::Object::Create("SpeciesTypes");
    auto* types = holder->AddComponent<SpeciesTypes>();
    EXPECT_EQ(SpeciesTypes::_instance.TryGet(), types);
    // The upper bound is included, so this makes 23 templates, numbered 0 to 22. A template's
    // position in the list must equal its species number, since the lookup is by index.
    for (int n = 0; n <= static_cast<int>(EnemySpecies::河豚); ++n)
        types->speciesTypes_Enemy.emplace_back(pe::Object::CreateTemplate("Enemy_" + std::to_string(n)));
    for (int l = 0; l < 19; ++l)
        types->speciesTypes_Player.emplace_back(pe::Object::CreateTemplate("Player_" + std::to_string(l)));

    EXPECT_EQ(types->GetTemplateByEnemyType(static_cast<Species>(22))->name(), "Enemy_22");
    // The enum names count from 1 and their values from 0, so type_1 finds template 0 and type_19
    // finds player template 18.
    EXPECT_EQ(types->GetTemplateByEnemyType(Species::type_1)->name(), "Enemy_0");
    EXPECT_EQ(types->GetTemplateByPlayerType(Species::type_19)->name(), "Player_18");
    // type_24 has the value 23, one past the last enemy template; type_20 is likewise one past the
    // 19 player templates.
    EXPECT_THROW(types->GetTemplateByEnemyType(Species::type_24), pe::IndexOutOfRangeError);
    EXPECT_THROW(types->GetTemplateByPlayerType(Species::type_20), pe::IndexOutOfRangeError);

    const EnemyTypeData kind(static_cast<Species>(7), 5);
    EXPECT_EQ(kind.enemySpecie, Species::type_8);
    EXPECT_EQ(kind.maxNum, 5);
}

// --- the authored catalogue ------------------------------------------------------

namespace {

// AD marks the species with a fixed role outside the size order. Untagged marks a pairing with no
// size rule, which the catalogue must not contain.
enum class Size { Little, Equal, Larger, AD, Untagged };

// How an enemy species compares with the player creature of a level.
Size SizeAt(int species, int level) {
    // equal is the one level where the species matches the player, and larger holds the levels
    // where it is a threat. Species 8 has equal 7 and larger {5, 6}: Larger at level 5, Equal at 7
    // and Little at 8.
    struct Row {
        int equal;
        std::set<int> larger;
    };
    static const std::map<int, Row> rows = {
        {1, {0, {}}},         {2, {1, {}}},         {3, {2, {1}}},        {4, {3, {2}}},
        {5, {4, {3}}},        {6, {5, {4}}},        {7, {6, {5}}},        {8, {7, {5, 6}}},
        {9, {8, {6, 7}}},     {12, {9, {}}},        {13, {10, {9}}},      {14, {11, {10}}},
        {15, {12, {11}}},     {16, {13, {11, 12}}}, {17, {14, {12, 13}}}, {18, {15, {13, 14}}},
        {19, {16, {14, 15}}}, {20, {17, {15, 16}}}, {21, {18, {16, 17}}},
    };
    // Species with a fixed role are settled before the lookup. They have no row, so they would
    // otherwise come out as Untagged.
    if (species == 10 || species == 22) return Size::AD;
    if (species == 0 || species == 11) return Size::Little;
    auto it = rows.find(species);
    if (it == rows.end()) return Size::Untagged;
    if (it->second.equal == level) return Size::Equal;
    if (it->second.larger.count(level)) return Size::Larger;
    // Levels not named in a row default to Little, except for species 21, which is never prey:
    // outside levels 16 to 18 it has no valid size.
    return species == 21 ? Size::Untagged : Size::Little;
}

// Experience of one eat of each enemy species, by the template it is made from.
int EatExperience(int species) {
    // Indexed directly by species number, with entries for 0 to 22 and no range check, so the
    // caller must check the number first.
    static const int exp[] = {5,  10, 20, 30, 40, 60, 80, 100, 120, 160, 50, 5,
                              10, 15, 20, 30, 40, 60, 80, 100, 120, 160, 50};
    return exp[species];
}

}  // namespace

TEST_F(CatalogueTest, AuthoredCatalogueGivesEveryLevelPreyEqualsAndThreats) {
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    const pe::JsonValue tree = LoadJson::ResourcesLoadJson();
    ASSERT_TRUE(tree.HasValue());
    ASSERT_EQ(tree.Count(), 19);
    // Wraps the list in an object because Root expects it under the key speiesData. This also
    // checks that the repaired text maps onto the typed records.
    const auto root = pe::JsonMapText<Root>("{\"speiesData\": " + tree.Dump() + "}");
    ASSERT_EQ(root.speiesData.size(), 19u);

    std::set<std::string> names;
    for (int level = 0; level < 19; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const pe::JsonValue record = tree[level];
        // The comparison includes the order of the keys, so moving a field within a record fails
        // here as well as adding or removing one.
        EXPECT_EQ(record.Keys(),
                  (std::vector<std::string>{"level", "levelName", "sceneIndex", "sceneName", "playerIndex",
                                            "playerName", "playerDec", "upgradeExp", "enemyDataArr"}));
        EXPECT_EQ(root.speiesData[level].level, level);
        EXPECT_FALSE(record.GetText("playerName").empty());
        // insert reports false for a name already in the set, so this fails when two levels share
        // a player name.
        EXPECT_TRUE(names.insert(record.GetText("playerName")).second);
        const std::string dec = record.GetText("playerDec");
        EXPECT_TRUE(!dec.empty() && dec.back() == '.');

        const pe::JsonValue enemies = record["enemyDataArr"];
        ASSERT_GT(enemies.Count(), 0);
        int prey = 0, equals = 0, larger = 0, preyWeight = 0, preyExp = 0;
        std::set<int> seen;
        for (int i = 0; i < enemies.Count(); ++i) {
            const int species = enemies[i]["enemyIndex"].AsInt();
            const int density = enemies[i]["enemyDensity"].AsInt();
            // These two stop the test instead of only recording a failure, because the number is
            // used below as an index into the experience table.
            ASSERT_GE(species, 0);
            ASSERT_LE(species, 22);
            EXPECT_TRUE(seen.insert(species).second) << "species " << species << " listed twice";
            EXPECT_GT(density, 0);
            // Levels 0 to 8 are played on the cell map and 9 to 18 on the sea map.
            const bool sea = level >= 9;
            // Tested first because 22 would also match the last branch. Species 0 matches no
            // branch and may appear on both maps.
            if (species == 10 || species == 22) {
                EXPECT_TRUE(sea) << "advert creature on the cell map";
            } else if (species >= 1 && species <= 9) {
                EXPECT_FALSE(sea) << "cell on the sea map";
            } else if (species >= 11) {
                EXPECT_TRUE(sea) << "sea creature on the cell map";
            }
            const Size size = SizeAt(species, level);
            EXPECT_NE(size, Size::Untagged) << "species " << species;
            // The flag must agree with the size rule in both directions: set for every larger
            // creature and clear for prey, equals and the AD species.
            EXPECT_EQ(enemies[i]["isHarmful"].AsBool(), size == Size::Larger) << "species " << species;
            if (size == Size::Little) {
                prey += density;
                preyWeight += density;
                // Weights each species by its density, so the average below reflects how often the
                // player is likely to meet it.
                preyExp += density * EatExperience(species);
            }
            equals += size == Size::Equal ? density : 0;
            larger += size == Size::Larger ? density : 0;
        }
        EXPECT_GE(prey, 10) << "plenty of prey";
        EXPECT_GE(equals, 2);
        EXPECT_LE(equals, 3);
        // The tags make no creature larger than the first cell, the last cell or the whale.
        if (level == 0 || level == 8 || level == 18) {
            EXPECT_EQ(larger, 0);
        } else {
            EXPECT_GE(larger, 1);
            EXPECT_LE(larger, 3);
        }
        // At an eat every two to three seconds a level should take one to three minutes.
        const double eatsNeeded = record["upgradeExp"].AsInt() / (static_cast<double>(preyExp) / preyWeight);
        // Ten prey worth 5 and ten worth 10 average 7.5, so a threshold of 300 needs 40 eats. The
        // limits of 25 and 60 eats correspond to about 50 seconds at the fast pace and 180 at the
        // slow one.
        EXPECT_GE(eatsNeeded, 25);
        EXPECT_LE(eatsNeeded, 60);
    }
}
