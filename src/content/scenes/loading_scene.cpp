/*
 * Builds the loading screen's object tree in code and registers the builder under the name
 * "Loading". BuildLoadingScene makes the canvas first and hangs the backdrop, crest, title, bar,
 * tip and notices under it. BuildBar hands back the two parts that change while loading, the fill
 * image and the percentage text, and these are then wired into the LoadingControl on the canvas.
 * Translation comes last, over the finished tree.
 */
#include "content/scenes/loading_scene.h"

#include "content/scenes/front_end_kit.h"
#include "content/ui/frontend_art.h"
#include "content/ui/localisation.h"
#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/frontend/LoadingControl.h"
#include "game/frontend/loadingEnable.h"
#include "game/i18n/guoneishow.h"

namespace pe::content {

namespace {

namespace A = ui_art;
namespace F = frontend_art;
using pe::ui::AddImage;
using pe::ui::AddText;
using pe::ui::CreateElement;

// The fill is 20 units smaller than the track in both directions, so 1080 by 44 inside 1100 by 64,
// which leaves the rim visible.
constexpr float kBarWidth = 1100, kBarHeight = 64;

// The bar: a rimmed track with a horizontal fill that starts empty.
Image* BuildBar(Object* canvas, Text*& percent) {
    Object* track = CreateElement("loadingBg", canvas, Vec2(0, -110), Vec2(kBarWidth, kBarHeight));
    AddImage(track, F::BarTrack(static_cast<int>(kBarWidth), static_cast<int>(kBarHeight)))->raycastTarget =
        false;
    Object* fill = CreateElement("slider", track, Vec2(0), Vec2(kBarWidth - 20, kBarHeight - 20));
    Image* img =
        AddImage(fill, F::BarFill(static_cast<int>(kBarWidth - 20), static_cast<int>(kBarHeight - 20)));
    // The fill amount crops the image only in Filled mode. With a horizontal fill from the left,
    // an amount of 0.5 would show the left 540 of the 1080 units.
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = Image::Left;
    img->SetFillAmount(0);
    img->raycastTarget = false;
    Object* label = CreateElement("loadingValue", track, Vec2(0, 0), Vec2(300, kBarHeight));
    // Handed back through the reference parameter, because the return value is already taken by
    // the fill image.
    percent = AddText(label, "0%", 40, A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Bold);
    Object* caption = CreateElement("LoadingText", canvas, Vec2(0, -30), Vec2(900, 70));
    AddText(caption, "Loading...", 46, A::kPanelRim, TextAnchor::MiddleCenter, FontStyle::Bold);
    return img;
}

// Domestic builds only: an age rating in the corner, and the health notice
// (shown once per run, gone after two seconds).
void BuildDomesticNotices(Object* canvas) {
    Object* notice = CreateElement("HealthNotice", canvas, Vec2(0, -320), Vec2(1240, 150));
    AddImage(notice, A::Panel(1240, 150))->type = Image::Type::Sliced;
    Object* text = CreateElement("Text", notice, Vec2(0), Vec2(1180, 130));
    AddText(text,
            "健康游戏忠告\n抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
            "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。",
            28, A::kTextLight, TextAnchor::MiddleCenter);
    notice->AddComponent<loadingEnable>();
    // Starts hidden; the guoneishow component on the age badge receives a pointer to this object
    // below, so the notice has to be created before the badge is wired.
    notice->SetActive(false);

    Object* age = CreateElement("AgeTip", canvas, Vec2(-110, -90), Vec2(150, 110), Vec2(1, 1));
    AddImage(age, A::Button(150, 110, Color(0.45f, 0.9f, 0.45f, 1), Color(0.12f, 0.55f, 0.24f, 1)))
        ->raycastTarget = false;
    Object* ageText = CreateElement("Text", age, Vec2(0), Vec2(140, 100));
    AddText(ageText, "8+\n适龄提示", 26, A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Bold);
    age->AddComponent<guoneishow>()->loading = notice;
}

}  // namespace

void BuildLoadingScene() {
    BuildFrontEndServices();
    Object* canvas = pe::ui::CreateCanvas("Canvas", 0);
    BuildSeaBackground(canvas);

    Object* crest = CreateElement("Crest", canvas, Vec2(0, 180), Vec2(300));
    AddImage(crest, A::Glow(128), Color(0.6f, 1, 0.95f, 0.5f))->raycastTarget = false;
    Object* cell = CreateElement("Cell", crest, Vec2(0), Vec2(230));
    Image* cellImg = AddImage(cell, A::SpeciesPictures(false)[0]);
    // Fits the picture inside the 230-unit square without stretching it.
    cellImg->preserveAspect = true;
    cellImg->raycastTarget = false;
    BuildTitle(canvas, Vec2(0, 380), Vec2(1100, 250), 130);

    // Stays null until BuildBar assigns it, so the bar must be built before the control's fields
    // are set.
    Text* percent = nullptr;
    Image* bar = BuildBar(canvas, percent);
    Object* tip = CreateElement("Tip", canvas, Vec2(0, -200), Vec2(1500, 60));
    AddText(tip, "Tip: eat quickly and you will earn praise!", 34, A::kTextLight, TextAnchor::MiddleCenter);
    BuildDomesticNotices(canvas);

    auto* control = canvas->AddComponent<LoadingControl>();
    control->slider = bar;
    control->loadingValue = percent;
    // Must follow every element created above: one added to the canvas later would not be in the
    // branch when this runs.
    TranslateBranch(canvas);
}

void RegisterLoadingScene(Engine& engine) {
    // The lambda captures nothing, so the registered builder depends on no local object outliving
    // this call.
    engine.RegisterScene("Loading", [] { BuildLoadingScene(); });
}

}  // namespace pe::content
