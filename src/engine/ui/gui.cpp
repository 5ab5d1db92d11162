/*
 * Turns label, box and texture calls into entries of the engine's draw list. Rectangles arrive
 * measured from the top-left and are flipped to the list's bottom-left convention as each entry is
 * added. The string forms of Label and the text of a Box all end in the Label that takes a
 * GUIContent. With no engine there is no list, and the draw calls return without effect.
 */
#include "engine/ui/gui.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/font.h"

namespace pe {

namespace {
DrawList* CurrentList() {
    return Engine::Exists() ? &Engine::Get().gui().drawList() : nullptr;
}
float ScreenH() {
    return Engine::Exists() ? static_cast<float>(Engine::Get().screenHeight()) : 0.0f;
}
// A top-left rectangle to the bottom-left screen convention of draw lists.
Rect Flip(const Rect& r) {
    // The result's y is the lower edge: on a screen 600 high, y 10 with height 20 becomes 570.
    return {r.x, ScreenH() - r.y - r.height, r.width, r.height};
}
}  // namespace

// Widths add and heights take the larger, matching Label's image-then-text row. A 32x32 image
// beside 50x16 text with the default padding needs 86 x 35.
Vec2 GUIStyle::CalcSize(const GUIContent& content) const {
    Vec2 size(0);
    if (content.image) size = Vec2(content.image->width(), content.image->height());
    if (!content.text.empty()) {
        const Vec2 t = fonts::Measure(content.text, pixelSize(), IsBold(fontStyle));
        size.x += t.x;
        size.y = std::max(size.y, t.y);
    }
    return size + Vec2(padding.horizontal(), padding.vertical());
}

GUISkin& GUI::skin() {
    // Holds plain default styles, without the box alignment and padding that GuiSystem's
    // constructor sets.
    static GUISkin fallback;  // outside any engine (tools)
    return Engine::Exists() ? Engine::Get().gui().skin() : fallback;
}

void GUI::Label(const Rect& position, std::string_view text) {
    Label(position, GUIContent(std::string(text)), skin().label);
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    Label(position, GUIContent(std::string(text)), style);
}

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    DrawList* list = CurrentList();
    if (!list) return;
    if (style.normal.background) DrawTexture(position, style.normal.background);
    Rect inner{position.x + style.padding.left, position.y + style.padding.top,
               position.width - style.padding.horizontal(), position.height - style.padding.vertical()};
    if (content.image) {
        // Each axis is limited separately while the whole texture is still mapped, so an oversized
        // image is squashed, not cropped. The text gets what is left: in 100 pixels, a 32 wide
        // image leaves 68.
        const float w = std::min(inner.width, static_cast<float>(content.image->width()));
        const float h = std::min(inner.height, static_cast<float>(content.image->height()));
        list->AddQuad(Flip(Rect(inner.x, inner.y, w, h)), content.image, {0, 1}, {1, 0}, color);
        inner.x += w;
        inner.width -= w;
    }
    if (content.text.empty()) return;
    DrawCommand c;
    c.text = content.text;
    c.rect = Flip(inner);
    c.fontSize = style.pixelSize();
    c.bold = IsBold(style.fontStyle);
    c.wrap = style.wordWrap;
    c.alignment = style.alignment;
    c.color = style.normal.textColor * color;
    list->AddText(std::move(c));
}

void GUI::DrawTexture(const Rect& position, const TexturePtr& texture) {
    DrawList* list = CurrentList();
    if (!list || !texture) return;
    list->AddQuad(Flip(position), texture, {0, 1}, {1, 0}, color);
}

void GUI::Box(const Rect& position, std::string_view text) {
    DrawList* list = CurrentList();
    if (!list) return;
    const GUIStyle& style = skin().box;
    if (style.normal.background)
        DrawTexture(position, style.normal.background);
    else
        list->AddQuad(Flip(position), nullptr, {0, 0}, {1, 1}, Color(0, 0, 0, 0.5f) * color);
    Label(position, GUIContent(std::string(text)), style);
}

int Screen::width() {
    return Engine::Get().screenWidth();
}
int Screen::height() {
    return Engine::Get().screenHeight();
}

GuiSystem::GuiSystem() {
    skin_.box.alignment = TextAnchor::UpperCenter;
    skin_.box.padding = {4, 4, 4, 4};
}
GuiSystem::~GuiSystem() = default;

// The list is emptied here and not in EndPass, so the recorded draws stay readable until the next
// pass starts.
void GuiSystem::BeginPass() {
    list_.Clear();
    GUI::color = Color::white();
    inPass_ = true;
}

void GuiSystem::EndPass() {
    inPass_ = false;
}

}  // namespace pe
