/*
 * Formats floats and vectors into strings for logging.
 */
#include "engine/core/log_text.h"

#include <charconv>
#include <cstdio>

namespace pe {

std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so r.ptr marks the end.
    return std::string(buf, r.ptr);
}

std::string VectorText(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace pe
