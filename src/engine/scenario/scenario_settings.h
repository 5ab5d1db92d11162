// How the scenario's `print` reads a saved settings key.
#pragma once
#include <string>

namespace pe {
class Engine;
/// Describes the value saved under `key` ("7", "0.5", "\"text\"" or "(not set)").
/// Returns false, with the reason in `out`, when no settings store can be read.
bool DescribeSetting(Engine& engine, const std::string& key, std::string& out);
}  // namespace pe
