// CatalogueCheck: keeps the species catalogue inside the bounds the game is
// designed for, so that bad data gives a clear line instead of a hang, a
// flood of errors or a game without enemies.
//
// A tree that cannot be a catalogue at all (not an array, no records) is
// refused with the reason. Any other tree is repaired value by value: each
// repair logs one warning naming the source and the JSON path, and takes the
// value from a fallback catalogue (the game's own) when it has a sound one,
// otherwise a default. Records beyond the last level are dropped.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace pe {

class CatalogueCheck {
  public:
    static constexpr int kLevels = 19;                   ///< Records the game plays (levels 0 to 18).
    static constexpr int kEnemySpecies = 23;             ///< Valid "enemyIndex" values are 0 to 22.
    static constexpr int kMaxDensity = 300;              ///< Copies of one enemy species kept alive.
    static constexpr int kMaxEnemyEntries = 32;          ///< Enemy species listed in one level.
    static constexpr int kMaxUpgradeExp = 10000000;      ///< Experience threshold of a level.
    static constexpr int kDefaultUpgradeExp = 1000;      ///< Threshold used when nothing sound is known.
    static constexpr size_t kMaxNameBytes = 80;          ///< "playerName", UTF-8 bytes.
    static constexpr size_t kMaxDescriptionBytes = 600;  ///< "playerDec", UTF-8 bytes.

    /// Why the tree cannot serve as a catalogue; empty when it can.
    static std::string Unusable(const JsonValue& tree);

    /// Supplies the fallback catalogue on first need (may give nothing).
    using Fallback = std::function<JsonValue()>;

    /// A copy of a usable tree with every value the game reads inside its
    /// bounds. `source` names the tree in the log lines; `fallbackName` the
    /// fallback's. Duplicate keys noted by the parse are reported too.
    static JsonValue Repair(const JsonValue& tree, std::string_view source, const Fallback& fallback,
                            std::string_view fallbackName, const JsonParseNotes& notes = {});
};

}  // namespace pe
