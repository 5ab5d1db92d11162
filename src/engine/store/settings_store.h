// The settings store: named integers, floats and strings kept across restarts.
#pragma once
#include <string>

namespace pe {

class SettingsStore {
public:
    /// An in-memory store (tests); see Open for the file-backed one.
    SettingsStore();
    ~SettingsStore();
};

}  // namespace pe
