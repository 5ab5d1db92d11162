// How numbers appear in log lines: a float as its shortest exact text ("0.25",
// "75.1977"), a vector as its three parts with two decimals ("(1.00, 0.00, -2.50)").
#pragma once
#include <string>

#include "engine/core/math.h"

namespace pe {

/// The shortest text that reads back as the same float.
std::string FloatText(float v);
/// "(x, y, z)" with two decimals each.
std::string VectorText(const Vec3& v);

}  // namespace pe
