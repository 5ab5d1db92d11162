// JSON reader: access by position and key, strict integers, text reads, parse
// errors with their byte position, and the typed mapper.
#include <gtest/gtest.h>

#include "engine/json/json.h"

using pe::JsonValue;

namespace {

// Exercises the JSON reader from parsing to typed records. Most tests parse a short text into a
// JsonValue, walk it by key and position, and then either read a value or check the type and
// message of the error raised. MessageOf turns an expected error into its text, so a test can
// check that it names the key at fault. The parser is also given malformed, very deep and
// repeated-key input, and the mapper tests at the end fill plain structs from the same kind of
// text.
const char* kDoc = R"([
  {"level": 0, "playerName": "Primal Cell", "upgradeExp": 100,
   "enemyDataArr": [{"enemyIndex": 0, "enemyDensity": 12}, {"enemyIndex": 1, "enemyDensity": 3}]},
  {"level": 1, "playerName": "细胞蜘蛛", "upgradeExp": 100.0, "enemyDataArr": []}
])";

// Returns the what() text of an Error, or of a type derived from it, thrown by fn. An exception of
// another type passes through and fails the test. If nothing is thrown, a failure is recorded and
// the text returned holds no key, so the caller's search fails as well.
template <class Error>
std::string MessageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error raised";
    return "";
}

}  // namespace

TEST(Json, ReadsByPositionAndKey) {
    const JsonValue doc = JsonValue::Parse(kDoc);
    EXPECT_TRUE(doc.IsArray());
    EXPECT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc[0]["upgradeExp"].AsInt(), 100);
    EXPECT_EQ(doc[0].GetInt("upgradeExp"), 100);
    EXPECT_EQ(doc[0]["enemyDataArr"].Count(), 2);
    EXPECT_EQ(doc[0]["enemyDataArr"][1]["enemyDensity"].AsInt(), 3);
    EXPECT_EQ(doc[1]["enemyDataArr"].Count(), 0);
    EXPECT_EQ(doc[0].Count(), 4);           // members of an object
    EXPECT_EQ(doc[0]["level"].Count(), 0);  // a scalar has no elements
    // Keys come back in the order of the text, not sorted.
    EXPECT_EQ(doc[0].Keys(), (std::vector<std::string>{"level", "playerName", "upgradeExp", "enemyDataArr"}));
    // Positions stand in brackets and keys are joined by dots, with no dot at the front of a path.
    EXPECT_EQ(doc[0]["enemyDataArr"][1]["enemyDensity"].path(), "[0].enemyDataArr[1].enemyDensity");
}

TEST(Json, ValuesOutliveTheHandleTheyCameFrom) {
    JsonValue record;
    {
        const JsonValue doc = JsonValue::Parse(kDoc);
        // doc ends with this block, so record must keep the parsed data alive by itself.
        record = doc[1];
    }
    EXPECT_EQ(record["playerName"].AsText(), "细胞蜘蛛");
}

TEST(Json, IntegerReadsAreStrictAndNameTheKey) {
    struct Case {
        const char* json;
        bool ok;
        int value;
    };
    // 100.0 and 1e2 equal 100 but are not written as integers, so they are refused. The range is
    // checked on both sides: 2147483648 and -2147483649 each lie one past the limits of int.
    // 18446744073709551615 is 2^64 - 1, which a plain cut to 32 bits would turn into -1.
    const Case cases[] = {
        {"100", true, 100},       {"-7", true, -7},          {"2147483647", true, 2147483647},
        {"100.0", false, 0},      {"1e2", false, 0},         {"\"100\"", false, 0},
        {"true", false, 0},       {"null", false, 0},        {"[100]", false, 0},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"18446744073709551615", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const JsonValue v = JsonValue::Parse(std::string(R"({"upgradeExp": )") + c.json + "}");
        if (c.ok) {
            EXPECT_EQ(v["upgradeExp"].AsInt(), c.value);
        } else {
            const std::string msg = MessageOf<pe::JsonTypeError>([&] { v["upgradeExp"].AsInt(); });
            EXPECT_NE(msg.find("\"upgradeExp\""), std::string::npos) << msg;
        }
    }
}

TEST(Json, TextReadsGiveStringsUnchangedAndOtherValuesAsJson) {
    const JsonValue v = JsonValue::Parse(R"({"s": "a \"quoted\" 名字", "n": 100, "f": 2.5, "b": false,
                                            "o": {"k": [1, "x"]}, "e": ""})");
    EXPECT_EQ(v["s"].AsText(), "a \"quoted\" 名字");
    EXPECT_EQ(v["n"].AsText(), "100");
    EXPECT_EQ(v["f"].AsText(), "2.5");
    EXPECT_EQ(v["b"].AsText(), "false");
    // A nested value is written out again in compact form, without the spaces of the source.
    EXPECT_EQ(v["o"].AsText(), R"({"k":[1,"x"]})");
    EXPECT_EQ(v["e"].AsText(), "");
    // AsString accepts only a JSON string, where AsText converts.
    EXPECT_THROW(v["n"].AsString(), pe::JsonTypeError);
}

TEST(Json, LookupFailuresRaiseTheEngineErrors) {
    const JsonValue doc = JsonValue::Parse(kDoc);
    EXPECT_NE(MessageOf<pe::MissingKeyError>([&] { doc[0]["playerDec"]; }).find("\"playerDec\""),
              std::string::npos);
    EXPECT_THROW(doc[2], pe::IndexOutOfRangeError);
    // A negative position must be caught as such and not become a huge unsigned index.
    EXPECT_THROW(doc[-1], pe::IndexOutOfRangeError);
    EXPECT_THROW(doc[0]["enemyDataArr"][2], pe::IndexOutOfRangeError);
    EXPECT_THROW(doc["level"], pe::JsonTypeError);  // an array has no keys
    EXPECT_THROW(doc[0][0], pe::JsonTypeError);     // an object has no positions
    EXPECT_FALSE(doc[0].Has("playerDec"));
    // Has answers false on an array, although a lookup by key on the same array throws.
    EXPECT_FALSE(doc.Has("level"));

    const JsonValue nothing;
    EXPECT_FALSE(nothing.HasValue());
    EXPECT_THROW(nothing[0], pe::MissingReferenceError);
    EXPECT_THROW(nothing.Count(), pe::MissingReferenceError);
}

TEST(Json, ParseErrorsGiveTheBytePosition) {
    struct Case {
        const char* text;
        size_t byte;
    };
    // Positions count from 1. In "[1, 2,, 3]" the second comma is byte 7; the unclosed "[1, 2" has
    // 5 bytes, so its error lies one past the end, at 6.
    for (const Case& c : {Case{"[1, 2,, 3]", 7}, Case{"{\"a\": }", 7}, Case{"", 1}, Case{"[1, 2", 6}}) {
        SCOPED_TRACE(c.text);
        try {
            JsonValue::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const pe::JsonParseError& e) {
            EXPECT_EQ(e.byte, c.byte);
            EXPECT_NE(std::string(e.what()).find("byte " + std::to_string(c.byte)), std::string::npos)
                << e.what();
            // Code that catches the engine's base error also catches parse errors.
            EXPECT_TRUE(dynamic_cast<const pe::EngineError*>(&e));
        }
    }
}

TEST(Json, HostileTextIsAParseErrorNotACrash) {
    // Wraps inner in depth arrays: nested(2, "1") gives [[1]].
    auto nested = [](int depth, const std::string& inner) {
        return std::string(static_cast<size_t>(depth), '[') + inner +
               std::string(static_cast<size_t>(depth), ']');
    };
    struct Case {
        std::string name;
        std::string text;
        const char* message;  // part of the error; nullptr: the text parses
    };
    // The first two cases sit on either side of the limit. A million levels would exhaust the
    // stack of a parser that recursed without one.
    const Case cases[] = {
        {"deepest accepted", nested(pe::kMaxJsonDepth, "1"), nullptr},
        {"one level too deep", nested(pe::kMaxJsonDepth + 1, "1"),
         "JSON nested deeper than 100 levels under [0][0]"},
        {"a million levels", nested(1000000, ""), "JSON nested deeper than 100 levels"},
        {"deep under a key", "[{\"upgradeExp\": " + nested(200, "") + "}]",
         "nested deeper than 100 levels under [0].upgradeExp[0][0]"},
        {"objects too",
         [] {
             std::string t;
             // The 150 objects are all closed again below, so depth is the only thing wrong with
             // this text.
             for (int i = 0; i < 150; ++i) t += "{\"a\": ";
             return t + "1" + std::string(150, '}');
         }(),
         "nested deeper than 100 levels under a.a.a"},
        {"number beyond a double", "{\"upgradeExp\": 1e400}", "JSON value out of range: "},
        {"negative beyond a double", "[-1e400]", "number overflow parsing '-1e400'"},
        {"bad UTF-8", "[\"\xff\xfe\"]", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            JsonValue v = JsonValue::Parse(c.text);
            EXPECT_EQ(c.message, nullptr) << "parsed";
            EXPECT_TRUE(v.IsArray());
        } catch (const pe::JsonParseError& e) {
            // Has to come before the search, which must not be given a null pointer. ASSERT leaves
            // the whole test, so later cases do not run after this failure.
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Json, DuplicateKeysAreNotedWithTheirPathAndTheLastValueKept) {
    pe::JsonParseNotes notes;
    const JsonValue v = JsonValue::Parse(
        R"([{"a": 1, "b": {"c": 1, "c": 2}, "a": 3}, {"a": 1}, [0, {"x": 1, "x": 1, "x": 1}]])", &notes);
    // Notes follow the order in which repeats are met: the second "c" comes before the second "a".
    // A key present three times gives two notes, one for each repeat.
    EXPECT_EQ(notes.duplicateKeys, (std::vector<std::string>{"[0].b.c", "[0].a", "[2][1].x", "[2][1].x"}));
    EXPECT_EQ(v[0]["a"].AsInt(), 3);
    EXPECT_EQ(v[0]["b"]["c"].AsInt(), 2);
    EXPECT_EQ(v[1]["a"].AsInt(), 1);
}

TEST(Json, TypeErrorsShowALongValueCut) {
    const JsonValue v = JsonValue::Parse("{\"n\": \"" + std::string(1 << 20, 'x') + "\"}");
    try {
        v["n"].AsInt();
        ADD_FAILURE() << "read as an integer";
    } catch (const pe::JsonTypeError& e) {
        const std::string msg = e.what();
        EXPECT_LT(msg.size(), 300u);
        // The size is that of the value as JSON text: 1048576 letters plus two quotes.
        EXPECT_NE(msg.find("... (1048578 bytes)"), std::string::npos) << msg;
    }
}

namespace mapped {
// The defaults differ from the values in the tests' JSON, so a field that the mapper left alone
// can be told from one it filled.
struct Entry {
    int32_t enemyIndex = -1;
    bool isHarmful = false;
};
// The names listed here are both the fields and the JSON keys they are read from.
PE_JSON_RECORD(Entry, enemyIndex, isHarmful)
struct Record {
    int32_t level = -1;
    std::string playerName = "unset";
    float scale = 1;
    std::vector<Entry> enemyDataArr;
};
PE_JSON_RECORD(Record, level, playerName, scale, enemyDataArr)
}  // namespace mapped

TEST(JsonMapper, FillsFieldsFromSameNamedKeys) {
    // unknownKey matches no field and is passed over without an error.
    const auto r = pe::JsonMapText<mapped::Record>(
        R"({"level": 4, "unknownKey": [1, 2], "scale": 2.5,
            "enemyDataArr": [{"enemyIndex": 3, "isHarmful": true}, {"enemyIndex": 9}]})");
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.playerName, "unset");  // no key: field keeps its value
    EXPECT_FLOAT_EQ(r.scale, 2.5f);
    ASSERT_EQ(r.enemyDataArr.size(), 2u);
    EXPECT_EQ(r.enemyDataArr[0].enemyIndex, 3);
    EXPECT_TRUE(r.enemyDataArr[0].isHarmful);
    EXPECT_EQ(r.enemyDataArr[1].enemyIndex, 9);
    EXPECT_FALSE(r.enemyDataArr[1].isHarmful);
}

TEST(JsonMapper, WrongKindsRaiseTypeErrors) {
    // The strict integer rule holds through the mapper too, and the error names the key inside the
    // nested record.
    const std::string msg = MessageOf<pe::JsonTypeError>(
        [] { pe::JsonMapText<mapped::Record>(R"({"enemyDataArr": [{"enemyIndex": 100.0}]})"); });
    EXPECT_NE(msg.find("\"enemyIndex\""), std::string::npos) << msg;
    // A record needs an object, a vector needs an array and a string needs a JSON string; the
    // mapper converts none of them.
    EXPECT_THROW(pe::JsonMapText<mapped::Record>(R"([{"level": 1}])"), pe::JsonTypeError);
    EXPECT_THROW(pe::JsonMapText<mapped::Record>(R"({"enemyDataArr": {}})"), pe::JsonTypeError);
    EXPECT_THROW(pe::JsonMapText<mapped::Record>(R"({"playerName": 5})"), pe::JsonTypeError);
}
