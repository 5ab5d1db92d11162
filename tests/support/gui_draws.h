// The GUI pass's draws of the last frame, read back as top-left rectangles:
// what the labels and bars above the creatures put on screen.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_types.h"

namespace pe::testing_gui {

/// One drawn quad or text of the GUI pass, in top-left GUI rectangles.
struct Drawn {
    std::string texture;  // empty for text
    std::string text;
    Rect rect;  // top-left origin
    Color color;
    float fontSize = 0;  // text only
};

inline std::vector<Drawn> GuiDraws(Engine& engine) {
    std::vector<Drawn> out;
    const float h = static_cast<float>(engine.screenHeight());
    for (const DrawCommand& c : engine.gui().drawList().commands()) {
        if (c.kind == DrawCommand::Kind::Text) {
            out.push_back({"", c.text,
                           Rect(c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height), c.color,
                           c.fontSize});
            continue;
        }
        // Quads of one texture may share a command: six vertices each.
        for (size_t i = 0; i + 5 < c.vertices.size(); i += 6) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (size_t k = i; k < i + 6; ++k) {
                x0 = std::min(x0, c.vertices[k].position.x);
                x1 = std::max(x1, c.vertices[k].position.x);
                y0 = std::min(y0, c.vertices[k].position.y);
                y1 = std::max(y1, c.vertices[k].position.y);
            }
            out.push_back({c.texture ? c.texture->name() : "", "", Rect(x0, h - y1, x1 - x0, y1 - y0),
                           c.vertices[i].color});
        }
    }
    return out;
}

}  // namespace pe::testing_gui
