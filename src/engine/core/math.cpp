/*
 * Converts between Euler angles, quaternions and look directions, and adds small angle and
 * interpolation helpers; the functions keep no state and turn degrees into radians internally.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace pe {

Quat QuatFromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // Unity order: z first, then x, then y.
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of QuatFromEuler (y * x * z).
    const Mat4 m = glm::mat4_cast(q);
    float x, y, z;
    const float sx = -m[2][1];
    // Within about 0.8 degrees of x = 90 or -90, y and z turn about the same axis, so z is set to
    // 0 and y carries the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // fmod keeps the sign, so -90 needs 360 added to become 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg;
    };
    return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so the x axis stands in as right.
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20; a difference of -180 becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

}  // namespace pe
