/*
 * Creates objects and attaches the components an interface element needs, returning raw pointers
 * that scene code can go on configuring.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/engine.h"

namespace pe::ui {

Object* CreateCanvas(std::string name, int sortingOrder) {
    Object* o = Object::Create(std::move(name));
    o->AddRectTransform();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    // Laid out now, so the canvas has its screen size before the next UISystem::LayOut; without an
    // engine there is no size to use.
    if (Engine::Exists()) c->LayOut(Engine::Get().screenWidth(), Engine::Get().screenHeight());
    return o;
}

Object* CreateElement(std::string name, Object* parent, Vec2 anchoredPosition, Vec2 size, Vec2 anchor,
                      Vec2 pivot) {
    Object* o = Object::Create(std::move(name), parent);
    RectTransform* rt = o->AddRectTransform();
    // One point serves as both anchors, so the element is placed around a single spot of its
    // parent.
    rt->Set(anchor, anchor, pivot, size, anchoredPosition);
    return o;
}

Image* AddImage(Object* o, SpritePtr sprite, Color color) {
    auto* img = o->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Text* AddText(Object* o, std::string text, int fontSize, Color color, TextAnchor alignment, FontStyle style) {
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = style;
    return t;
}

Button* AddButton(Object* o, std::function<void()> onClick) {
    Image* img = o->GetComponent<Image>();
    // Ray casts find only graphics, so an object without an image gets one with no sprite, which
    // can then be hit.
    if (!img) img = AddImage(o, nullptr);
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(img);
    // An empty function is not added, since calling one throws std::bad_function_call.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

}  // namespace pe::ui
