// The immediate-mode GUI pass: components draw labels and textures from their
// OnGUI hook in screen rectangles with the origin at the top-left (y grows
// downwards), in screen pixels. Draws are recorded per frame and drawn by the
// backend over the 3D world and beneath the canvases, so the interface covers them.
//
// GUI::color tints everything drawn after it is set; it is reset to white at
// the start of each component's GUI hook. GUI::skin() styles are shared: changes made to them
// (say, the label font size) stay until changed again (one skin per engine).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/draw_list.h"
#include "engine/ui/texture.h"
#include "engine/ui/ui_types.h"

namespace pe {

/// Space around a content, in pixels.
struct RectOffset {
    /// Pixels on each side.
    int left = 0, right = 0, top = 0, bottom = 0;
    /// Left plus right.
    int horizontal() const { return left + right; }
    /// Top plus bottom.
    int vertical() const { return top + bottom; }
};

/// How a style draws in one state.
struct GUIStyleState {
    /// Text colour (tinted by GUI::color).
    Color textColor = Color::white();
    /// Background picture (nullptr for none).
    TexturePtr background;
};

/// What a label or box shows: text, an image, or both (image first).
struct GUIContent {
    /// Text shown (UTF-8).
    std::string text;
    /// Picture shown before the text.
    TexturePtr image;
    GUIContent() = default;
    explicit GUIContent(std::string t) : text(std::move(t)) {}
    explicit GUIContent(const char* t) : text(t) {}
    explicit GUIContent(TexturePtr img) : image(std::move(img)) {}
};

/// How a label or box looks: font, colours, alignment, padding.
class GUIStyle {
  public:
    /// Pixels; 0 uses the default size (14).
    int fontSize = 0;
    /// Normal or bold.
    FontStyle fontStyle = FontStyle::Normal;
    /// Colours and background.
    GUIStyleState normal;
    /// Where the content sits in the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Pixels between the rectangle's edge and the content.
    RectOffset padding{2, 2, 1, 2};
    /// True: text breaks into lines to fit the width.
    bool wordWrap = false;

    /// Font size in pixels when fontSize is 0.
    static constexpr int kDefaultFontSize = 14;
    /// The font size in pixels in use.
    float pixelSize() const { return static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize); }
    /// Size the content needs with this style: the image's pixel size and/or
    /// the text's measured size (image and text side by side), plus the padding.
    Vec2 CalcSize(const GUIContent& content) const;
};

/// The styles of the GUI pass.
struct GUISkin {
    /// Style of GUI::Label.
    GUIStyle label;
    /// Style of GUI::Box.
    GUIStyle box;
};

class GUI {
  public:
    /// Tint for everything drawn after it is set (reset to white each pass).
    static inline Color color = Color::white();
    /// The skin in use (changes last for the rest of the frame's pass).
    static GUISkin& skin();
    /// Draws text in a rectangle (top-left origin).
    static void Label(const Rect& position, std::string_view text);
    /// Draws text in a rectangle with a style.
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    /// Draws a content (image, text) in a rectangle with a style.
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// Draws a texture stretched over the rectangle.
    static void DrawTexture(const Rect& position, const TexturePtr& texture);
    /// A box: the box style's background (or a translucent panel) with a label.
    static void Box(const Rect& position, std::string_view text);
};

/// The window's size in pixels.
class Screen {
  public:
    /// Screen width in pixels.
    static int width();
    /// Screen height in pixels.
    static int height();
};

class GuiSystem {
  public:
    /// An empty GUI pass.
    GuiSystem();
    ~GuiSystem();
    /// Starts collecting this frame's GUI draws.
    void BeginPass();
    /// Ends collecting this frame's GUI draws.
    void EndPass();
    /// True between BeginPass and EndPass.
    bool inPass() const { return inPass_; }
    /// This frame's draws (screen pixels, origin bottom-left like every draw list).
    const DrawList& drawList() const { return list_; }
    DrawList& drawList() { return list_; }
    /// The skin GUI::skin() returns while this engine runs.
    GUISkin& skin() { return skin_; }

  private:
    DrawList list_;
    GUISkin skin_;
    bool inPass_ = false;
};

}  // namespace pe
