#include "engine/scenario/scenario_settings.h"

namespace pe {

bool DescribeSetting(Engine&, const std::string& key, std::string& out) {
    out = "print " + key + ": the settings store cannot be read in this build";
    return false;
}

}  // namespace pe
