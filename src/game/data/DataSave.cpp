#include "game/data/DataSave.h"

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/store/settings_store.h"

namespace pe {

namespace {
pe::SettingsStore& Store() {
    return pe::Engine::Get().settings();
}
}  // namespace

std::unique_ptr<DataSave> DataSave::_instance;

DataSave& DataSave::getInstance() {
    if (!_instance) _instance.reset(new DataSave());
    return *_instance;
}

void DataSave::ResetInstance() {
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
    if (!Store().HasKey(key)) SaveIntVal(key, 0);
    return Store().GetInt(key);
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
    SaveIntVal(getExpValue, GetIntVal(getExpValue) + amount);
}

void DataSave::SetLevelUnLock(int index) {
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
    return Store().HasKey(levelUnLock) ? Store().GetString(levelUnLock) : levelUnLockState;
}

bool DataSave::GetLevelUnLockState(int index) {
    levelUnLockState = GetLevelState();
    return pe::At(levelUnLockState, index) == '1';
}

void DataSave::ClearExpValue() {
    SaveIntVal(getExpValue, 0);
}

void DataSave::ClearAllData() {
    SaveIntVal(currentLev, 0);
    SaveIntVal(getExpValue, 0);
}

}  // namespace pe
