// The scenery kit's shapes as a renderer meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "content/scenes/scenery_kit.h"

namespace pe::content {
namespace {

// A lump is a closed surface at every cut, with no triangle of no area (its
// poles once made one in every quad of their rows: drawn for nothing).
TEST(SceneryKitTest, ALumpIsClosedAndHasNoTriangleOfNoArea) {
    for (int rings : {2, 3, 4, 6, 9}) {
        SCOPED_TRACE("rings " + std::to_string(rings));
        const Mesh m =
            scenery::Lump(Vec3(1.0f, 0.6f, 0.8f), 0.2f, 7, rings, [](const Vec3&, float) { return Vec4(1); });
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The seam and the poles repeat a point: edges are told apart by where they are.
        auto at = [&](uint32_t v) {
            const Vec3 p = glm::round(m.positions[v] * 1e4f);
            return std::make_tuple(p.x, p.y, p.z);
        };
        std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c = m.positions[m.indices[t + 2]];
            EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-4f) << "triangle " << t / 3;
            for (int k = 0; k < 3; ++k) {
                auto p = at(m.indices[t + k]), q = at(m.indices[t + (k + 1) % 3]);
                ++edges[p < q ? std::make_pair(p, q) : std::make_pair(q, p)];
            }
        }
        for (const auto& [edge, count] : edges) EXPECT_EQ(count, 2) << "an edge not shared by two triangles";
        // 2 x rings quads around: one triangle each in the two rows at the poles, two between.
        EXPECT_EQ(m.indices.size() / 3, static_cast<size_t>(4 * rings * (rings - 1)));
    }
}

}  // namespace
}  // namespace pe::content
