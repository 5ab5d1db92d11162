// Bad species catalogues in an overlay folder: each gives its own clear lines
// naming the file and the JSON path, the values the game reads stay inside
// their bounds (taken from the game's own catalogue where it has them), and a
// game scene on such a catalogue plays with enemies and no error line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/scenes/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/LoadJson.h"
#include "game/enemies/EnemyPool.h"

using namespace pe;
namespace fs = std::filesystem;

namespace {

// The path comes from a build-time definition of the source tree, so expected values are read from
// the same catalogue that the fixture adds as its second resource root.
const std::string kShipped = std::string(PRIMORDIAL_SOURCE_RESOURCES) + "/Json/Test.json";

// Parses the file directly, without the engine's resources or LoadJson, so the expected records do
// not depend on the loader being tested.
JsonTree Shipped() {
    std::ifstream in(kShipped);
    return JsonTree::parse(in);
}

// Each test gets its own engine and temporary folder. The folder holds the faulty catalogue, and
// the game's own resources stand behind it to supply replacement records.
class CatalogueBounds : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderr(false);
        // Both singletons outlive a single test in the same process, so they are reset before and
        // after each one; otherwise a level or setting from one test would reach the next.
        GameUtil::ResetInstance();
        DataSave::ResetInstance();
        std::string tmpl = (fs::temp_directory_path() / "pe-bounds-XXXXXX").string();
        // mkdtemp writes the generated name over the XXXXXX in place, which is why it is given the
        // string's writable buffer.
        dir_ = mkdtemp(tmpl.data());
        overlay_ = dir_ + "/Json/Test.json";
        // The overlay is added before the game's folder. The expected lines name the overlay's
        // file, so it has to be the one found first when both folders hold Json/Test.
        engine.resources().AddRoot(dir_);
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    }
    void TearDown() override {
        GameUtil::ResetInstance();
        DataSave::ResetInstance();
        fs::remove_all(dir_);
    }
    // Opening the stream truncates the file, so a short catalogue leaves no tail of a longer one
    // before it. The temporary stream closes at the end of the statement, so the text is on disk
    // before a load.
    void Serve(const std::string& text) {
        fs::create_directories(dir_ + "/Json");
        std::ofstream(overlay_, std::ios::binary) << text;
    }
    Engine engine;
    std::string dir_, overlay_;
};

// Nested(3) gives "[[[]]]". Building plain text lets a test ask for a depth of a million without
// making a tree that deep.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

// Every case is served, loaded once and checked twice: the log must hold exactly the listed lines
// in that order, and the returned tree must hold the repaired values.
TEST_F(CatalogueBounds, EachFaultGivesItsLinesAndPlayableValues) {
    const JsonTree shipped = Shipped();
    // The shipped catalogue with one change.
    auto edited = [&](const std::function<void(JsonTree&)>& edit) {
        // Edits a copy, so a change made for one case does not show up in the next or in the
        // expected records.
        JsonTree t = shipped;
        edit(t);
        return t.dump();
    };
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> lines;  // after "catalogue <overlay>: "; a trailing '*' matches any rest
        std::function<void(const JsonValue&)> check;
    };
    // Compares the whole tree as text, for faults where nothing of the overlay is kept or where
    // the kept part already equals the shipped catalogue.
    auto same = [&](const JsonValue& t) { EXPECT_EQ(t.raw(), JsonValue::FromRaw(shipped).raw()); };
    // Byte positions in the messages count from 1: in the first text the stray closing brace is
    // byte 21. Faults that a parsed tree cannot hold, such as 1e400 or a repeated key, are spliced
    // into the dumped text instead of being set on the tree.
    const Case cases[] = {
        {"a parse error", "[{\"upgradeExp\": 100,}]", {"JSON parse error at byte 21: *"}, same},
        {"a million nested arrays",
         "[{\"upgradeExp\": " + Nested(1000000) + "}]",
         {"JSON nested deeper than 100 levels under [0].upgradeExp[0]*"},
         same},
        {"a number beyond a double",
         edited([](JsonTree& t) { t[4]["upgradeExp"] = 1; }).replace(0, 1, "[1e400,"),
         {"JSON value out of range: *"},
         same},
        {"an object at the top",
         "{\"level\": 0}",
         {"the top level is {\"level\":0}, not an array of species records*"},
         same},
        {"one record with a zero threshold",
         R"([{"playerName": "Solo", "playerDec": "", "upgradeExp": 0, "enemyDataArr": [{"enemyIndex": 1, "enemyDensity": 2}]}])",
         {"has 1 record, the game needs 19; levels 1 to 18 are taken from the game's own catalogue",
          "[0].upgradeExp is 0, not a whole number from 1 to 10000000; using 300"},
         [&](const JsonValue& t) {
             EXPECT_EQ(t.Count(), 19);
             // Repair works field by field: the valid name stays while the zero threshold beside
             // it is replaced. The empty playerDec gives no line, so only a missing description is
             // reported.
             EXPECT_EQ(t[0]["playerName"].AsText(), "Solo");
             EXPECT_EQ(t[0]["upgradeExp"].AsInt(), 300);
             EXPECT_EQ(t[5].raw(), shipped[5]);
         }},
        {"negative threshold, no fallback value needed",
         edited([](JsonTree& t) { t[3]["upgradeExp"] = -2147483648LL; }),
         {"[3].upgradeExp is -2147483648, not a whole number from 1 to 10000000; using 1150"},
         [&](const JsonValue& t) { EXPECT_EQ(t[3]["upgradeExp"].AsInt(), 1150); }},
        {"threshold written as a fraction",
         edited([](JsonTree& t) { t[2]["upgradeExp"] = 650.0; }),
         {"[2].upgradeExp is 650.0, not a whole number from 1 to 10000000; using 650"},
         [&](const JsonValue& t) { EXPECT_EQ(t[2]["upgradeExp"].AsInt(), 650); }},
        {"densities far too high and below zero",
         edited([](JsonTree& t) {
             // Densities outside the range go to the nearest bound: 10000 and 1073741824 become
             // 300, and -5 becomes 0.
             t[0]["enemyDataArr"][0]["enemyDensity"] = 10000;
             t[0]["enemyDataArr"][1]["enemyDensity"] = 1073741824;
             t[1]["enemyDataArr"][0]["enemyDensity"] = -5;
         }),
         {"[0].enemyDataArr[0].enemyDensity is 10000, not a whole number from 0 to 300; using 300",
          "[0].enemyDataArr[1].enemyDensity is 1073741824, not a whole number from 0 to 300; using 300",
          "[1].enemyDataArr[0].enemyDensity is -5, not a whole number from 0 to 300; using 0"},
         [&](const JsonValue& t) {
             EXPECT_EQ(t[0]["enemyDataArr"][1]["enemyDensity"].AsInt(), 300);
             EXPECT_EQ(t[1]["enemyDataArr"][0]["enemyDensity"].AsInt(), 0);
         }},
        {"an enemy species the game does not have",
         edited([](JsonTree& t) { t[0]["enemyDataArr"][0]["enemyIndex"] = 99; }),
         {"[0].enemyDataArr[0].enemyIndex is 99, not an enemy species from 0 to 22; entry dropped"},
         [&](const JsonValue& t) {
             // The first level lists two enemies. Dropping the bad entry closes the gap, so
             // species 1 moves from index 1 to index 0.
             ASSERT_EQ(t[0]["enemyDataArr"].Count(), 1);
             EXPECT_EQ(t[0]["enemyDataArr"][0]["enemyIndex"].AsInt(), 1);
         }},
        {"an empty and a megabyte name",
         edited([](JsonTree& t) {
             t[0]["playerName"] = "";
             // 1 << 20 is 1048576, the byte count the expected line quotes; the name is then cut
             // to 80 characters.
             t[1]["playerName"] = std::string(1 << 20, 'n');
         }),
         {"[0].playerName is \"\", not a non-empty text; using \"Primal Cell\"",
          "[1].playerName is 1048576 bytes long, more than 80; cut to its first characters"},
         [&](const JsonValue& t) {
             EXPECT_EQ(t[0]["playerName"].AsText(), "Primal Cell");
             EXPECT_EQ(t[1]["playerName"].AsText(), std::string(80, 'n'));
         }},
        {"a duplicate key",
         edited([](JsonTree&) {}).replace(1, 0, "{\"upgradeExp\": 1, \"upgradeExp\": 2},"),
         {"[0].upgradeExp is given more than once; the last value is used",
          "has 20 records; the game plays 19 levels, the records after [18] are dropped",
          "[0].playerName is missing; using \"Primal Cell\"",
          "[0].playerDec is missing; using \"A lone speck of life drifting in the war\"",
          "[0].enemyDataArr is missing; using the enemies of the game's own catalogue"},
         [&](const JsonValue& t) {
             EXPECT_EQ(t[0]["upgradeExp"].AsInt(), 2);
             EXPECT_EQ(t[0]["enemyDataArr"].raw(), shipped[0]["enemyDataArr"]);
             // The extra record is put in front, so every shipped record moves up by one:
             // shipped[17] lands at 18, and shipped[18] becomes the twentieth record and is
             // dropped.
             EXPECT_EQ(t[18].raw(), shipped[17]);
         }},
        {"two hundred thousand records",
         [&] {
             // The added records are empty objects that would each lack every field. Expecting a
             // single line shows that records past the nineteenth are dropped without being
             // reported one by one.
             JsonTree t = shipped;
             while (t.size() < 200000) t.push_back(JsonTree::object());
             return t.dump();
         }(),
         {"has 200000 records; the game plays 19 levels, the records after [18] are dropped"},
         same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.text);
        // A new capture for each case keeps the line count to this load alone.
        ScopedLogCapture log;
        const JsonValue tree = LoadJson::ResourcesLoadJson();
        const auto lines = log.sink().Lines();
        // This must stop the test on a mismatch, because the loop below indexes c.lines by the
        // position of the logged line.
        ASSERT_EQ(lines.size(), c.lines.size()) << (lines.empty() ? "" : lines[0]);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string want = "catalogue " + overlay_ + ": " + c.lines[i];
            // A trailing star is removed and only that much of the logged line is compared, which
            // leaves the parser's own wording free to differ.
            if (want.back() == '*') {
                want.pop_back();
                EXPECT_EQ(lines[i].substr(0, want.size()), want);
            } else {
                EXPECT_EQ(lines[i], want);
            }
        }
        ASSERT_TRUE(tree.HasValue());
        c.check(tree);
    }
}

TEST_F(CatalogueBounds, AGameOnABrokenCatalogueStillHasEnemiesAndNoErrorLines) {
    content::RegisterGameScene(engine);
    for (const std::string& text :
         {std::string("[{\"upgradeExp\": 100,}]"),
          std::string(R"([{"upgradeExp": 5, "playerName": "A", "enemyDataArr": []}])")}) {
        SCOPED_TRACE(text);
        Serve(text);
        // The second catalogue has only a record for level 0, so starting at level 5 makes the
        // scene depend on a filled-in record.
        DataSave::getInstance().SetCurrentLevel(5);
        ScopedLogCapture log;
        engine.LoadSceneNow("game");
        engine.RunSeconds(5, 1.0 / 60);
        // The sound clips are made by the build, which these tests do not use.
        const int errors = log.sink().ErrorCount() - log.Count("resources: folder \"Sound\" not found");
        // Text that cannot be parsed counts as one error, while repaired fields and filled-in
        // levels count as none. Only the second text contains "enemyDataArr", so its absence picks
        // out the parse error case.
        EXPECT_EQ(errors, text.find("enemyDataArr") == std::string::npos ? 1 : 0);
        EXPECT_FALSE(log.Contains("holds nothing"));
        ASSERT_NE(EnemyPool::instance, nullptr);
        EXPECT_GT(EnemyPool::instance->enemyList.size(), 10u);
    }
}

TEST_F(CatalogueBounds, NoCatalogueAtAllGivesOneLineAndAnEmptyWorld) {
    content::RegisterGameScene(engine);
    // Removes the game's folder that SetUp added; with it in place the broken overlay would be
    // replaced by the shipped records.
    engine.resources().ClearRoots();
    engine.resources().AddRoot(dir_);
    Serve("not json");
    // The scene still needs its sounds and pictures from the game's folder,
    // but no catalogue: only the overlay has one, and it is broken.
    engine.resources().AddRoot(dir_ + "/none");
    ScopedLogCapture log;
    engine.LoadSceneNow("game");
    engine.RunSeconds(3, 1.0 / 60);
    // Exactly one line over the load and three seconds of play, so the failure is not reported
    // again on later frames.
    EXPECT_EQ(log.Count("catalogue " + overlay_ + ": JSON parse error"), 1);
    EXPECT_FALSE(log.Contains("holds nothing"));
    EXPECT_FALSE(log.Contains("out of range"));
}

TEST_F(CatalogueBounds, AGameOnABadSavedLevelPlaysARepairedLevel) {
    content::RegisterGameScene(engine);
    // Covers both sides of the range and both ends of the integer type. The accepted range
    // includes 19, so 20 is the first value too high.
    for (int bad : {-1, INT32_MIN, 19 + 1, INT32_MAX}) {
        SCOPED_TRACE(bad);
        // One digit for each of the 19 levels. The last 1 is at index 2, which is the level the
        // repair is expected to choose.
        engine.settings().SetString("levelUnLock", "1110000000000000000");
        engine.settings().SetInt("currentLev", bad);
        // Has to follow the settings writes: the next instance is then created from the values
        // just stored, and its message falls inside the capture below.
        DataSave::ResetInstance();
        ScopedLogCapture log;
        engine.LoadSceneNow("game");
        engine.RunSeconds(3, 1.0 / 60);
        EXPECT_EQ(log.Count("saved progress: \"currentLev\" holds " + std::to_string(bad) +
                            ", outside 0 to 19; using 2"),
                  1);
        const int errors = log.sink().ErrorCount() - log.Count("resources: folder \"Sound\" not found");
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 2);
        ASSERT_NE(EnemyPool::instance, nullptr);
        EXPECT_GT(EnemyPool::instance->enemyList.size(), 10u);
    }
}
