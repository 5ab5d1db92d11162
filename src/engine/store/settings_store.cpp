#include "engine/store/settings_store.h"

namespace pe {
SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;
}  // namespace pe
