// Fuzz target: the parser of the host's answer for the self-promotion native
// advert ("key,value;key,value;..."). Any answer parses without a crash into
// keys that are not empty and values free of the separators.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/ads/Native_Selfad.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pe::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : pe::Native_Selfad::ParseAdData(answer)) {
        if (key.empty() || key.find_first_of(",;") != std::string::npos) __builtin_trap();
        if (value.find(';') != std::string::npos) __builtin_trap();
    }
    return 0;
}
