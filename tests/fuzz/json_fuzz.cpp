// Fuzz target: the JSON reader and its typed mapper on any bytes. Errors must
// be the reader's own (parse, type, key, index); nothing may crash, hang or
// leak, and a parsed tree must be walkable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace {

struct Entry {
    int32_t enemyIndex = 0;
    std::string enemyName;
    int32_t enemyDensity = 0;
    bool isHarmful = false;
};
PE_JSON_RECORD(Entry, enemyIndex, enemyName, enemyDensity, isHarmful)

struct Record {
    int32_t level = 0;
    std::string playerName;
    int64_t big = 0;
    double scale = 0;
    float small = 0;
    std::vector<Entry> enemyDataArr;
};
PE_JSON_RECORD(Record, level, playerName, big, scale, small, enemyDataArr)

// Reads every value the way the game's readers do, to a bounded depth.
void Walk(const pe::JsonValue& v, int depth) {
    (void)v.AsText();
    (void)v.Count();
    if (depth > 8) return;
    if (v.IsArray()) {
        for (int i = 0; i < v.Count() && i < 64; ++i) Walk(v[i], depth + 1);
    } else if (v.IsObject()) {
        for (const std::string& k : v.Keys()) Walk(v[k], depth + 1);
    }
    try {
        (void)v.AsInt();
    } catch (const pe::JsonTypeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pe::JsonParseNotes notes;
    pe::JsonValue tree;
    try {
        tree = pe::JsonValue::Parse(text, &notes);
    } catch (const pe::JsonParseError&) {
        return 0;
    }
    Walk(tree, 0);
    try {
        (void)pe::JsonMap<Record>(tree);
    } catch (const pe::EngineError&) {
    }
    try {
        (void)pe::JsonMap<std::vector<Record>>(tree);
    } catch (const pe::EngineError&) {
    }
    return 0;
}
