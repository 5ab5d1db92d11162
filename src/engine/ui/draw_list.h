// What the interface and the GUI pass ask the backend to draw this frame, in
// order: textured triangles and text runs in screen pixels, origin bottom-left.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/texture.h"
#include "engine/ui/ui_types.h"

namespace pe {

/// One vertex of the interface's triangles.
struct UIVertex {
    Vec2 position;  ///< Screen pixels, origin bottom-left.
    Vec2 uv;        ///< Texture coordinates, v from the top of the texture.
    /// Vertex colour (multiplies the texture).
    Color color;
};

/// One command of a draw list: textured triangles, or a text to lay out.
struct DrawCommand {
    /// Triangles or text.
    enum class Kind { Triangles, Text };
    /// What the command draws.
    Kind kind = Kind::Triangles;
    // Triangles: every three vertices make one; a null texture draws plain colour.
    TexturePtr texture;
    std::vector<UIVertex> vertices;
    // Text: laid out by the backend's font inside `rect` (screen pixels, origin bottom-left).
    std::string text;
    Rect rect;
    float fontSize = 14;  ///< Pixels.
    /// Text: bold face.
    bool bold = false;
    /// Text: breaks into lines to fit the rectangle's width.
    bool wrap = true;
    /// Text: where the block sits in the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Text: line distance as a multiple of the font's.
    float lineSpacing = 1;
    Color color;
    std::string font;  ///< Face name ("display"); empty: the interface font.
    Color outlineColor = Color(0, 0, 0, 0);
    float outlineWidth = 0;  ///< Pixels.
    bool tabularDigits = false;
};

/// The interface's drawing of a frame, in order (later commands cover earlier ones).
class DrawList {
  public:
    /// The commands, in drawing order.
    std::vector<DrawCommand>& commands() { return commands_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// Forgets every command.
    void Clear() { commands_.clear(); }
    /// True without commands.
    bool empty() const { return commands_.empty(); }
    /// Triangles with one texture; merged into the previous command when it has the same texture.
    std::vector<UIVertex>& Triangles(const TexturePtr& texture);
    /// An axis-aligned quad (screen pixels) with texture coordinates uv0 (bottom-left) to uv1 (top-right).
    void AddQuad(const Rect& r, const TexturePtr& texture, Vec2 uv0, Vec2 uv1, const Color& color);
    /// Appends a text command.
    void AddText(DrawCommand text);

  private:
    std::vector<DrawCommand> commands_;
};

/// Area covered by a list of triangles (for tests and checks).
float TrianglesArea(const std::vector<UIVertex>& v);

}  // namespace pe
