// Fuzz target: the species catalogue check on any text, with the game's own
// catalogue as the fallback. Whatever comes in, what comes out must be 19
// records whose every value the game reads is inside its bounds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/data/CatalogueCheck.h"

#ifndef PRIMORDIAL_SOURCE_RESOURCES
#define PRIMORDIAL_SOURCE_RESOURCES "resources"
#endif

namespace {

const pe::JsonValue& Shipped() {
    static const pe::JsonValue tree = [] {
        std::ifstream in(std::string(PRIMORDIAL_SOURCE_RESOURCES) + "/Json/Test.json");
        std::stringstream s;
        s << in.rdbuf();
        return pe::JsonValue::Parse(s.str());
    }();
    return tree;
}

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckBounds(const pe::JsonValue& t) {
    using C = pe::CatalogueCheck;
    Require(t.IsArray() && t.Count() == C::kLevels);
    for (int level = 0; level < C::kLevels; ++level) {
        const pe::JsonValue r = t[level];
        const int exp = r.GetInt("upgradeExp");
        Require(exp >= 1 && exp <= C::kMaxUpgradeExp);
        Require(!r.GetText("playerName").empty() && r.GetText("playerName").size() <= C::kMaxNameBytes);
        Require(r.GetText("playerDec").size() <= C::kMaxDescriptionBytes);
        const pe::JsonValue enemies = r["enemyDataArr"];
        Require(enemies.Count() <= C::kMaxEnemyEntries);
        for (int i = 0; i < enemies.Count(); ++i) {
            const int species = enemies[i].GetInt("enemyIndex");
            const int density = enemies[i].GetInt("enemyDensity");
            Require(species >= 0 && species < C::kEnemySpecies);
            Require(density >= 0 && density <= C::kMaxDensity);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pe::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pe::JsonParseNotes notes;
    pe::JsonValue tree;
    try {
        tree = pe::JsonValue::Parse(text, &notes);
    } catch (const pe::JsonParseError&) {
        return 0;
    }
    if (!pe::CatalogueCheck::Unusable(tree).empty()) return 0;
    // With the game's catalogue behind it, and with nothing behind it.
    CheckBounds(pe::CatalogueCheck::Repair(
        tree, "fuzz", [] { return Shipped(); }, "shipped", notes));
    CheckBounds(pe::CatalogueCheck::Repair(tree, "fuzz", {}, "none", notes));
    return 0;
}
