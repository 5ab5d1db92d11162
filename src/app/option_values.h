// Reading the values of command-line options: every value is checked against
// the range the game accepts, and a bad one gives a message that names the
// option and the range (the value shown cut to a readable length).
#pragma once
#include <cstdint>
#include <string>

namespace app {

/// A decimal number in [lo, hi] (finite; "nan" and "inf" are refused).
bool ReadNumber(const std::string& option, const std::string& text, double lo, double hi, const char* unit,
                double& out, std::string& error);
/// A whole number written in decimal digits only, in [lo, hi].
bool ReadWhole(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out,
               std::string& error);
/// A window size "WxH", each side from kMinWindowSide to kMaxWindowSide pixels.
bool ReadWindow(const std::string& option, const std::string& text, int& width, int& height,
                std::string& error);
/// A calendar date YYYY-MM-DD that exists (no 31st of February).
bool ReadDate(const std::string& option, const std::string& text, std::string& error);

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
/// Longest run a --seconds, --frames or screenshot time can ask for.
constexpr double kMaxSeconds = 1000000;
constexpr uint64_t kMaxFrames = 100000000;

}  // namespace app
