/*
 * Turns option text into checked values. The readers share one contract: a bad value fills the
 * error with a whole sentence, returns false and leaves the outputs as they were, so a caller's
 * defaults survive. ReadWindow relies on ReadWhole for its two sides.
 */
#include "app/option_values.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/util/clock.h"

namespace app {

namespace {

// The value as given, in quotes, cut after a readable length.
std::string Shown(const std::string& text) {
    // A text of 50 bytes shows its first 40, then "..." and "(50 characters)".
    constexpr size_t kMax = 40;
    if (text.size() <= kMax) return "\"" + text + "\"";
    return "\"" + text.substr(0, kMax) + "...\" (" + std::to_string(text.size()) + " characters)";
}

std::string Plain(double v) {
    std::ostringstream s;
    // The default of 6 digits would print a limit of 1000000 as 1e+06; 15 digits print it in full
    // and still show 0.001 as 0.001.
    s.precision(15);
    s << v;
    return s.str();
}

}  // namespace

bool ReadNumber(const std::string& option, const std::string& text, double lo, double hi, const char* unit,
                double& out, std::string& error) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "5s" is refused because p falls
    // short of the end. It does accept "inf" and "nan", which isfinite turns away.
    const bool parsed = !text.empty() && ec == std::errc() && p == end && std::isfinite(v);
    if (!parsed || v < lo || v > hi) {
        error = option + " expects a number of " + unit + " from " + Plain(lo) + " to " + Plain(hi) +
                ", got " + Shown(text);
        return false;
    }
    out = v;
    return true;
}

bool ReadWhole(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out,
               std::string& error) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // A number too large for 64 bits is reported through ec and does not wrap round into the
    // range.
    if (!digits || ec != std::errc() || p != end || v < lo || v > hi) {
        error = option + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", got " + Shown(text);
        return false;
    }
    out = v;
    return true;
}

bool ReadWindow(const std::string& option, const std::string& text, int& width, int& height,
                std::string& error) {
    // Splits at the first x: "1280x720x2" leaves "720x2" for the height, which ReadWhole refuses.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    // ReadWhole's message describes a single number, so it is dropped for one that shows the WxH
    // form.
    std::string ignored;
    if (x == std::string::npos ||
        !ReadWhole(option, text.substr(0, x), kMinWindowSide, kMaxWindowSide, w, ignored) ||
        !ReadWhole(option, text.substr(x + 1), kMinWindowSide, kMaxWindowSide, h, ignored)) {
        error = option + " expects WxH such as 1280x720, each side from " + std::to_string(kMinWindowSide) +
                " to " + std::to_string(kMaxWindowSide) + " pixels, got " + Shown(text);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ReadDate(const std::string& option, const std::string& text, std::string& error) {
    // Only checks; the option stays text until ConfigureEngine hands it to the clock.
    if (pe::DeviceClock::ParseDate(text)) return true;
    error = option + " expects a calendar date YYYY-MM-DD such as 2026-02-28, got " + Shown(text);
    return false;
}

}  // namespace app
