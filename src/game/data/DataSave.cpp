/*
 * Reads and writes the player's progress in the engine's settings store and mends damaged values
 * as they are read. Level and experience go through GetIntVal, the unlock string through
 * GetLevelState; each returns a sound value as it is, or logs a warning, writes a repaired value
 * back and returns that. The two meet when the current level is bad, since its replacement is
 * derived from the unlock string. Only that string has a copy in memory, which serves while the
 * store holds none.
 */
#include "game/data/DataSave.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace pe {

namespace {
pe::SettingsStore& Store() {
    return pe::Engine::Get().settings();
}

// One character per level of the chain.
constexpr size_t kLevels = 19;
// The level stored right after the last species is completed.
constexpr long long kLastSavedLevel = 19;

// A stored number that is a whole number inside [lo, hi], whatever kind it
// was stored as.
bool WholeIn(const pe::SettingsStore::Stored& v, long long lo, long long hi, long long& out) {
    // Text is refused even when it spells a number, so a level stored as the string "7" does not
    // count as whole.
    if (v.kind == pe::SettingsStore::Kind::String || v.kind == pe::SettingsStore::Kind::Other) return false;
    if (v.valueType == pe::SettingsStore::Stored::Type::Integer) {
        out = v.integer;
    } else if (v.valueType == pe::SettingsStore::Stored::Type::Float) {
        // The range test must precede the casts, because converting a double too large for long
        // long is undefined. Written as a negation, it also turns away NaN.
        if (!(v.number >= static_cast<double>(lo) && v.number <= static_cast<double>(hi))) return false;
        // The cast drops any fraction: 7.0 compares equal and passes, while 7.5 becomes 7 and is
        // refused.
        if (v.number != static_cast<double>(static_cast<long long>(v.number))) return false;
        out = static_cast<long long>(v.number);
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}
}  // namespace

std::unique_ptr<DataSave> DataSave::_instance;

DataSave& DataSave::getInstance() {
    if (!_instance) _instance.reset(new DataSave());
    return *_instance;
}

void DataSave::ResetInstance() {
    // References obtained from getInstance before this call dangle afterwards.
    _instance.reset();
}

void DataSave::SaveIntVal(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void DataSave::SaveFloatVal(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void DataSave::SaveStringVal(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

int DataSave::GetIntVal(const std::string& key) {
    const pe::SettingsStore::Stored v = Store().Inspect(key);
    if (!v.exists()) {
        SaveIntVal(key, 0);
        return 0;
    }
    // Other keys accept the whole int range, so the narrowing casts below cannot lose digits.
    long long lo = INT_MIN, hi = INT_MAX;
    if (key == currentLev) {
        lo = 0;
        hi = kLastSavedLevel;
    } else if (key == getExpValue) {
        lo = 0;
    }
    if (v.kind == pe::SettingsStore::Kind::Int && v.valueType == pe::SettingsStore::Stored::Type::Integer &&
        v.integer >= lo && v.integer <= hi)
        return static_cast<int>(v.integer);

    // Whatever else is there was not written by the game: repair it once.
    long long whole = 0;
    int repaired = 0;
    std::string why;
    // A right value in the wrong form is kept: level 4 stored as the float 4.0 is only rewritten
    // as an integer.
    if (WholeIn(v, lo, hi, whole)) {
        repaired = static_cast<int>(whole);
        why = "not stored as an integer";
    } else {
        const bool number = v.kind != pe::SettingsStore::Kind::String &&
                            v.kind != pe::SettingsStore::Kind::Other &&
                            (v.valueType == pe::SettingsStore::Stored::Type::Integer ||
                             v.valueType == pe::SettingsStore::Stored::Type::Float);
        const bool outside =
            number && !(v.number >= static_cast<double>(lo) && v.number <= static_cast<double>(hi));
        why = outside ? "outside " + std::to_string(lo) + " to " + std::to_string(hi) : "not a whole number";
        // A stored level of 25 with levels 0 to 4 unlocked becomes 4. Other keys keep the 0 set
        // above.
        if (key == currentLev) repaired = HighestUnlockedLevel();
    }
    pe::Log::Warning("saved progress: \"" + key + "\" holds " + v.Describe() + ", " + why + "; using " +
                     std::to_string(repaired));
    // Writing the result back lets the next read take the early return, so the warning is not
    // repeated.
    SaveIntVal(key, repaired);
    return repaired;
}

int DataSave::HighestUnlockedLevel() {
    const std::string state = GetLevelState();
    // The test looks at i before lowering it, so the body sees 18 down to 0 and stops at the first
    // '1' from the top; "111" followed by zeros gives 2.
    for (size_t i = std::min(state.size(), kLevels); i-- > 0;)
        if (state[i] == '1') return static_cast<int>(i);
    return 0;
}

float DataSave::GetfloatVal(const std::string& key) {
    if (!Store().HasKey(key)) SaveFloatVal(key, 0.0f);
    return Store().GetFloat(key);
}

std::string DataSave::GetStringVal(const std::string& key) {
    if (!Store().HasKey(key)) SaveStringVal(key, "");
    return Store().GetString(key);
}

void DataSave::SetCurrentLevel(int level) {
    SaveIntVal(currentLev, level);
}

void DataSave::SetGetExpValue(int amount) {
    // Reading through GetIntVal mends a bad total first: a stored -5 counts as 0, so adding 30
    // saves 30.
    SaveIntVal(getExpValue, GetIntVal(getExpValue) + amount);
}

void DataSave::SetLevelUnLock(int index) {
    // The member keeps the string from before this unlock; the changed copy goes to the store,
    // where the next GetLevelState finds it.
    levelUnLockState = GetLevelState();
    std::string unlocked = levelUnLockState;
    if (index >= 0 && static_cast<size_t>(index) < unlocked.size())
        unlocked[static_cast<size_t>(index)] = '1';
    SaveStringVal(levelUnLock, unlocked);
}

int DataSave::GetCurrentLevel() {
    return GetIntVal(currentLev);
}

int DataSave::GetExpValue() {
    return GetIntVal(getExpValue);
}

std::string DataSave::GetLevelState() {
    const pe::SettingsStore::Stored v = Store().Inspect(levelUnLock);
    if (!v.exists()) return levelUnLockState;
    const bool text =
        v.kind == pe::SettingsStore::Kind::String && v.valueType == pe::SettingsStore::Stored::Type::Text;
    if (text && v.text.size() == kLevels) return v.text;

    // Keep every unlock that can be read; nothing is locked again.
    std::string repaired;
    std::string why;
    if (text) {
        // Cutting comes before padding: 21 characters shrink to the first 19, while "11" keeps
        // both unlocks and gains 17 zeros.
        repaired = v.text.substr(0, kLevels);
        repaired.resize(kLevels, '0');
        why = "of " + std::to_string(v.text.size()) + " characters, not " + std::to_string(kLevels);
    } else {
        repaired = "1000000000000000000";
        why = "not an unlock string";
    }
    pe::Log::Warning("saved progress: \"" + levelUnLock + "\" holds " + v.Describe() + ", " + why +
                     "; using \"" + repaired + "\"");
    SaveStringVal(levelUnLock, repaired);
    return repaired;
}

bool DataSave::GetLevelUnLockState(int index) {
    levelUnLockState = GetLevelState();
    return pe::At(levelUnLockState, index) == '1';
}

void DataSave::ClearExpValue() {
    SaveIntVal(getExpValue, 0);
}

// The caller has to hold the result in a variable, since a temporary would end at once and group
// nothing.
pe::SettingsStore::Batch DataSave::Transaction() {
    return pe::SettingsStore::Batch(Store());
}

void DataSave::ClearAllData() {
    SaveIntVal(currentLev, 0);
    SaveIntVal(getExpValue, 0);
}

}  // namespace pe
