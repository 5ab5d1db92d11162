// Fuzz target: the scenario parser on any text. A parsed scenario's waits and
// expectations must be bounded, so that no scenario can run for ever.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scenario = pe::ParseScenario(text, error, "fuzz");
    if (!scenario) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const pe::ScenarioCommand& c : scenario->commands) {
        if (!std::isfinite(c.seconds) || c.seconds < 0 || c.seconds > 86400) __builtin_trap();
        if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y)) __builtin_trap();
    }
    return 0;
}
