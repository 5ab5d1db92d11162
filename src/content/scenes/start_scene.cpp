#include "content/scenes/start_scene.h"

#include "content/ads/ad_manager_object.h"
#include "content/ads/start_scene_adverts.h"
#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/frontend/StartScene.h"

namespace pe::content {

void BuildStartScene() {
    namespace A = content::ui_art;
    if (!Find("ADManager")) pe::CreateADManager();
    Object* cameraObj = Object::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<Camera>();

    Object* canvas = ui::CreateCanvas("Canvas", 0);
    auto* scene = canvas->AddComponent<StartScene>();
    Object* back = ui::CreateElement("Background", canvas, Vec2(0), Vec2(0));
    back->rectTransform()->StretchToParent();
    ui::AddImage(back, art::White(), Color(0.04f, 0.12f, 0.2f, 1));
    Object* title = ui::CreateElement("Title", canvas, Vec2(0, 200), Vec2(1400, 200));
    ui::AddText(title, "Primordial", 150, A::kGold, TextAnchor::MiddleCenter, FontStyle::Bold);
    Object* crest = ui::CreateElement("Crest", canvas, Vec2(0, 10), Vec2(180));
    ui::AddImage(crest, A::SpeciesPictures(false)[0])->raycastTarget = false;

    Object* btn = ui::CreateElement("StartBtn", canvas, Vec2(0, -230), Vec2(420, 130));
    ui::AddImage(btn, A::Button(420, 130, Color(0.45f, 0.9f, 0.45f, 1), Color(0.12f, 0.55f, 0.24f, 1)));
    Ref<StartScene> s = scene;
    ui::AddButton(btn, [s] { s->StartGame(); });
    Object* label = ui::CreateElement("Text", btn, Vec2(0), Vec2(400, 120));
    ui::AddText(label, "Play", 60, A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Bold);

    BuildStartSceneAdverts(canvas);
}

void RegisterStartScene(Engine& engine) {
    engine.RegisterScene("StartScene", [] { BuildStartScene(); });
}

}  // namespace pe::content
