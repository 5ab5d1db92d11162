// Vectors, rotations and small helpers (GLM underneath). World units, y up;
// angles in degrees unless a name says radians.
#pragma once
#define GLM_FORCE_SILENT_WARNINGS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace pe {

/// A 2D vector (plane points, screen pixels).
using Vec2 = glm::vec2;
/// A 3D vector (world units).
using Vec3 = glm::vec3;
/// A 4D vector (colours, planes).
using Vec4 = glm::vec4;
/// A rotation.
using Quat = glm::quat;
/// A 4x4 transform matrix.
using Mat4 = glm::mat4;

/// Rotation from Euler angles in degrees (applied z, x, y as in a y-up editor).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)).
Vec3 EulerFromQuat(const Quat& q);
/// Rotation about an axis by degrees.
Quat QuatAngleAxis(float degrees, const Vec3& axis);
/// Rotation that looks along forward (+z) with the given up.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Signed shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float fromDegrees, float toDegrees);
/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
/// Clamp to [0, 1].
float Clamp01(float v);

/// The point `p` placed by `m`: Vec3(m * Vec4(p, 1)), with the same sums in the
/// same order, without the unused fourth row.
inline Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y) + (Vec3(m[2]) * p.z + Vec3(m[3]));
}

}  // namespace pe
