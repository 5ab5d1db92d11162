// DataSave: the saved progress (current level, experience gathered in it and
// the unlock string), kept in the engine's settings store under three keys.
// A process-wide singleton created on first use.
#pragma once
#include <memory>
#include <string>

#include "engine/store/settings_store.h"

namespace pe {

class DataSave {
  public:
    /// The single instance, created on first call.
    static DataSave& getInstance();
    /// Forgets the instance so the next getInstance starts afresh (tests only:
    /// the game keeps it for the whole process).
    static void ResetInstance();

    /// Store a value under a key of the settings store.
    void SaveIntVal(const std::string& key, int value);
    /// Stores a float under a key of the settings store.
    void SaveFloatVal(const std::string& key, float value);
    /// Stores a text under a key of the settings store.
    void SaveStringVal(const std::string& key, const std::string& value);
    /// The stored integer; a missing key is first created holding 0. A stored
    /// value that is not a whole number, or outside the bounds of its key
    /// ("currentLev" 0 to 19, "getExpValue" 0 and up), is repaired with one
    /// warning: the level becomes the highest unlocked one, anything else 0.
    int GetIntVal(const std::string& key);
    /// The stored float; a missing key is first created holding 0.
    float GetfloatVal(const std::string& key);
    /// The stored string; a missing key is first created holding "".
    std::string GetStringVal(const std::string& key);

    /// Stores the current level (0 to 18; 19 right after the last species).
    void SetCurrentLevel(int level);
    /// Adds `amount` to the experience gathered at the current level.
    void SetGetExpValue(int amount);
    /// Marks the level at `index` unlocked and stores the unlock string (also
    /// when the index is outside it and nothing changes).
    void SetLevelUnLock(int index);
    /// The saved current level ("currentLev"; 0 when none is saved).
    int GetCurrentLevel();
    /// The experience saved for the current level (0 when none).
    int GetExpValue();
    /// The stored unlock string, or `levelUnLockState` while none is stored. A
    /// stored string of another length is padded with '0' or cut to one
    /// character per level, and a value of another kind replaced by the
    /// default, each with one warning.
    std::string GetLevelState();
    /// True when the level at `index` is unlocked; IndexOutOfRangeError beyond the string.
    bool GetLevelUnLockState(int index);
    /// Experience gathered back to 0.
    void ClearExpValue();
    /// Level and experience back to 0; the unlock string stays.
    void ClearAllData();
    /// Groups the writes made while it lives into one commit (all or none
    /// survive a killed process).
    [[nodiscard]] pe::SettingsStore::Batch Transaction();

    const std::string currentLev = "currentLev";    ///< Key of the current level.
    const std::string getExpValue = "getExpValue";  ///< Key of the experience gathered.
    const std::string levelUnLock = "levelUnLock";  ///< Key of the unlock string.
    /// The unlock string used while the store has none (level 0 unlocked);
    /// afterwards the last unlock string read.
    std::string levelUnLockState = "1000000000000000000";

  private:
    DataSave() = default;
    /// The highest level whose species is unlocked (0 when none is).
    int HighestUnlockedLevel();
    static std::unique_ptr<DataSave> _instance;
};

}  // namespace pe
