/*
 * Collects a frame's drawing as a flat command list, batching neighbouring triangles that share a
 * texture.
 */
#include "engine/ui/draw_list.h"

#include <cmath>

namespace pe {

std::vector<UIVertex>& DrawList::Triangles(const TexturePtr& texture) {
    // Only the last command may grow: joining an earlier one would draw these triangles beneath
    // whatever came between.
    if (!commands_.empty() && commands_.back().kind == DrawCommand::Kind::Triangles &&
        commands_.back().texture == texture)
        return commands_.back().vertices;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = texture;
    commands_.push_back(std::move(c));
    // The reference points into commands_, so finish with it before appending another command.
    return commands_.back().vertices;
}

void DrawList::AddQuad(const Rect& r, const TexturePtr& texture, Vec2 uv0, Vec2 uv1, const Color& color) {
    auto& v = Triangles(texture);
    const UIVertex a{{r.xMin(), r.yMin()}, {uv0.x, uv0.y}, color};
    const UIVertex b{{r.xMax(), r.yMin()}, {uv1.x, uv0.y}, color};
    const UIVertex c{{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, color};
    const UIVertex d{{r.xMin(), r.yMax()}, {uv0.x, uv1.y}, color};
    v.insert(v.end(), {a, b, c, a, c, d});
}

void DrawList::AddText(DrawCommand text) {
    text.kind = DrawCommand::Kind::Text;
    commands_.push_back(std::move(text));
}

float TrianglesArea(const std::vector<UIVertex>& v) {
    double area = 0;
    // An incomplete trailing triangle is skipped; the absolute value below makes winding
    // irrelevant, and overlapping triangles count twice.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return static_cast<float>(area);
}

}  // namespace pe
