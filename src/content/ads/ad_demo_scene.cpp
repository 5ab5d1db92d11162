/*
 * Builds a scene for trying out the advert calls by hand. The table from AdDemo::Calls() drives
 * the button grid, and a click runs the matching entry on the AdDemo component that sits on the
 * canvas. The builder hands that component its status text, readout text and native advert panel,
 * so it can reach them without searching the scene.
 */
#include "content/ads/ad_demo_scene.h"

#include "content/ads/ad_manager_object.h"
#include "content/ads/native_ad_panel.h"
#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/AdDemo.h"
#include "game/ads/Native_Selfad.h"

namespace pe::content {

namespace {

namespace A = ui_art;

constexpr int kColumns = 4;
const Vec2 kButton{262, 86};
constexpr float kGap = 16;

void BuildAdDemo() {
    // An existing manager is reused, since the first one created outlives its scene.
    if (!Find("ADManager")) CreateADManager();
    Object* cameraObj = Object::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<Camera>();

    Object* canvas = ui::CreateCanvas("Canvas", 0);
    Object* back = ui::CreateElement("Background", canvas, Vec2(0), Vec2(0));
    back->rectTransform()->StretchToParent();
    ui::AddImage(back, art::White(), Color(0.04f, 0.1f, 0.17f, 1));
    // The status, nativeAd and readout fields are filled in further down, so the component cannot
    // count on them until the builder has finished.
    auto* demo = canvas->AddComponent<AdDemo>();

    ui::AddText(ui::CreateElement("Title", canvas, Vec2(0, 470), Vec2(1700, 90)), "Advert demonstration", 64,
                A::kGold, TextAnchor::MiddleCenter, FontStyle::Bold);
    demo->status = ui::AddText(ui::CreateElement("Status", canvas, Vec2(0, 405), Vec2(1700, 50)), "", 32,
                               A::kPanelRim, TextAnchor::MiddleCenter, FontStyle::Normal);

    // The buttons, in a grid on the left.
    const auto& calls = AdDemo::Calls();
    Object* grid = ui::CreateElement("Buttons", canvas, Vec2(-370, 60), Vec2(0));
    Ref<AdDemo> d = demo;
    for (size_t i = 0; i < calls.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // Columns are centred on the grid's origin and rows run downwards. With a step of 262 + 16
        // = 278, the four columns sit at x = -417, -139, 139 and 417; rows start at y = 260 and
        // drop by 86 + 16 = 102.
        const Vec2 pos((col - (kColumns - 1) * 0.5f) * (kButton.x + kGap), 260 - row * (kButton.y + kGap));
        Object* b = ui::CreateElement(calls[i].name, grid, pos, kButton);
        // The colour follows the call's name: a name containing "Video", matched with case, gets a
        // gold button and the others blue.
        const bool video = std::string(calls[i].name).find("Video") != std::string::npos;
        ui::AddImage(b, A::Button(static_cast<int>(kButton.x), static_cast<int>(kButton.y),
                                  video ? A::kGold : Color(0.45f, 0.78f, 1.0f, 1),
                                  video ? Color(0.9f, 0.45f, 0.08f, 1) : Color(0.12f, 0.36f, 0.75f, 1)));
        // The click looks the entry up again by index, so the lambda keeps no reference to the
        // local table. The table's order must therefore not change while the scene lives.
        ui::AddButton(b, [d, i] { AdDemo::Calls()[i].run(*d); });
        ui::AddText(ui::CreateElement("Text", b, Vec2(0), kButton - Vec2(20, 0)), calls[i].caption, 24,
                    A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Bold);
    }

    // On the right: the scene's native advert over the readout.
    demo->nativeAd = BuildNativeAdPanel(canvas, "NativeAd",
                                        {.posid = "demo_native",
                                         .position = Vec2(-70, 220),
                                         .size = Vec2(440, 220),
                                         .anchor = Vec2(1, 0.5f)});
    // Its top just below the native advert, its foot above the host's banner strip.
    Object* panel =
        ui::CreateElement("ReadoutPanel", canvas, Vec2(-40, 80), Vec2(700, 460), Vec2(1, 0.5f), Vec2(1, 1));
    // The panel hangs from its top-right corner at y = 80 and reaches down to -380. The native
    // advert is centred at 220 with a height of 220, so its foot is at 110, leaving a gap of 30.
    ui::AddImage(panel, A::Panel(700, 460))->type = Image::Type::Sliced;
    ui::AddText(ui::CreateElement("Heading", panel, Vec2(0, -34), Vec2(660, 44), Vec2(0.5f, 1)),
                "What the bridge logged, what the host answered", 26, A::kGold, TextAnchor::MiddleCenter,
                FontStyle::Bold);
    demo->readout = ui::AddText(ui::CreateElement("Readout", panel, Vec2(0, -22), Vec2(640, 360)), "", 22,
                                A::kTextLight, TextAnchor::LowerLeft, FontStyle::Normal);
    // These limits go with the 640 by 360 text box: 13 lines leave about 27 units each for size 22
    // text, so change them together with the box or the font.
    demo->maxLines = 13;
    demo->maxColumns = 54;
}

}  // namespace

void RegisterAdDemoScene(Engine& engine) {
    engine.RegisterScene("AdDemo", [] { BuildAdDemo(); });
}

}  // namespace pe::content
