/*
 * Turns a saved settings key into the text that `print` shows, picking the getter by the kind the
 * store reports for it.
 */
#include "engine/scenario/scenario_settings.h"

#include <sstream>

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"

namespace pe {

bool DescribeSetting(Engine& engine, const std::string& key, std::string& out) {
    SettingsStore& store = engine.settings();
    std::ostringstream s;
    switch (store.KindOf(key)) {
        case SettingsStore::Kind::None:
            s << "(not set)";
            break;
        case SettingsStore::Kind::Int:
            s << store.GetInt(key);
            break;
        case SettingsStore::Kind::Float:
            s << store.GetFloat(key);
            break;
        case SettingsStore::Kind::String:
            s << '"' << store.GetString(key) << '"';
            break;
        // The typed getters give zero or an empty text for such a row, so its raw content is
        // shown, as in (7 of unknown kind 9).
        case SettingsStore::Kind::Other:
            s << "(" << store.Inspect(key).Describe() << ")";
            break;
    }
    out = s.str();
    return true;
}

}  // namespace pe
