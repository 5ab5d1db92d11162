/*
 * Builds objects for the front-end scenes: shared services, a backdrop and a title. The two visual
 * builders hang their element under the parent they are given and return it, so the caller can
 * adjust it further.
 */
#include "content/scenes/front_end_kit.h"

#include "content/ads/ad_manager_object.h"
#include "content/ui/frontend_art.h"
#include "content/ui/localisation.h"
#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_builder.h"

namespace pe::content {

void BuildFrontEndServices() {
    // Looked up by name first, so returning to a front-end scene does not create a second bridge.
    if (!Find("ADManager")) pe::CreateADManager();
    EnsureLanguageManager();
    Object* cameraObj = Object::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<Camera>();
}

Object* BuildSeaBackground(Object* canvas) {
    Object* back = ui::CreateElement("Background", canvas, Vec2(0), Vec2(0));
    back->rectTransform()->StretchToParent();
    // Not a raycast target, so the full-screen picture does not catch pointer input.
    ui::AddImage(back, frontend_art::SeaBackdrop())->raycastTarget = false;
    return back;
}

Object* BuildTitle(Object* parent, Vec2 position, Vec2 size, int fallbackFontSize) {
    Object* title = ui::CreateElement("Title", parent, position, size);
    // A null picture selects the text, the one case where fallbackFontSize matters.
    if (SpritePtr picture = frontend_art::WordPicture("title")) {
        Image* img = ui::AddImage(title, picture);
        img->preserveAspect = true;
        img->raycastTarget = false;
    } else {
        ui::AddText(title, "Primordial", fallbackFontSize, ui_art::kGold, TextAnchor::MiddleCenter,
                    FontStyle::Bold);
    }
    return title;
}

}  // namespace pe::content
