/*
 * Lays the advert-related controls over the start scene's canvas: a native advert, a game-centre
 * entry with its dialog, and two page buttons. PillButton gives the larger buttons a common look,
 * and each click is passed to a script component, LumoScript, MoreScript or YszcScripte, which
 * does the actual work. The handlers hold Refs to those components by value because they run long
 * after the builders have returned.
 */
#include "content/ads/start_scene_adverts.h"

#include "content/ads/native_ad_panel.h"
#include "content/ui/ui_art.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/InertEnable.h"
#include "game/ads/LumoScript.h"
#include "game/ads/MoreScript.h"
#include "game/ads/YszcScripte.h"

namespace pe::content {

namespace {

namespace A = ui_art;

const Color kGoldBottom{0.9f, 0.45f, 0.08f, 1};
const Color kTealTop{0.45f, 0.9f, 0.85f, 1}, kTealBottom{0.1f, 0.5f, 0.55f, 1};
const Color kSlateTop{0.5f, 0.62f, 0.78f, 1}, kSlateBottom{0.22f, 0.3f, 0.45f, 1};

// `corner` serves as both anchor and pivot, so `pos` is the offset of the button's own corner from
// the same corner of the parent: (-40, -40) at (1, 1) means 40 units in from the top right. `icon`
// may be null and `onClick` may be empty.
Object* PillButton(Object* parent, const char* name, const char* caption, Vec2 pos, Vec2 size, Vec2 corner,
                   const Color& top, const Color& bottom, SpritePtr icon, std::function<void()> onClick) {
    Object* b = ui::CreateElement(name, parent, pos, size, corner, corner);
    ui::AddImage(b, A::Button(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom));
    ui::AddButton(b, std::move(onClick));
    float textLeft = 0;
    if (icon) {
        // The icon sits near the left end and the caption moves right to make room. For a 400 by
        // 110 button the icon is 66 units wide at x = -139.5, textLeft is 55, and the caption is
        // 321 units wide, centred at x = 27.5. Without an icon the caption stays centred.
        const float s = size.y * 0.6f;
        Object* i = ui::CreateElement("Icon", b, Vec2(size.y * 0.55f - size.x * 0.5f, 0), Vec2(s));
        ui::AddImage(i, icon)->raycastTarget = false;
        textLeft = size.y * 0.5f;
    }
    Object* t = ui::CreateElement("Text", b, Vec2(textLeft * 0.5f, 0), Vec2(size.x - textLeft - 24, size.y));
    ui::AddText(t, caption, static_cast<int>(size.y * 0.38f), A::kTextLight, TextAnchor::MiddleCenter,
                FontStyle::Bold);
    return b;
}

void BuildGameCentre(Object* canvas) {
    Object* holder = ui::CreateElement("GameCentre", canvas, Vec2(0), Vec2(0));
    holder->rectTransform()->StretchToParent();
    // LumoScript sits on the holder and not on the dialog, so hiding the dialog leaves the
    // script's own object active.
    auto* lumo = holder->AddComponent<LumoScript>();
    Ref<LumoScript> l = lumo;

    Object* entry = PillButton(holder, "GameCentreBtn", "Game centre", Vec2(-40, -40), Vec2(400, 110),
                               Vec2(1, 1), A::kGold, kGoldBottom, A::IconStar(96), [l] { l->clickbtn(); });

    // The dialog: a dimmed layer over the scene with a panel in the middle.
    Object* layer = ui::CreateElement("GameCentreDialog", holder, Vec2(0), Vec2(0));
    layer->rectTransform()->StretchToParent();
    ui::AddImage(layer, art::White(), Color(0.01f, 0.03f, 0.07f, 0.7f));
    // This belongs to the layer because it reacts to activation: it goes with the opening of the
    // dialog, not with the start of the scene.
    layer->AddComponent<InertEnable>()->isdelay = true;
    Object* panel = ui::CreateElement("Panel", layer, Vec2(0), Vec2(940, 600));
    ui::AddImage(panel, A::Panel(940, 600))->type = Image::Type::Sliced;
    // The ribbon straddles the panel's top edge: the edge is at y = 300 and the ribbon runs from
    // 240 to 340.
    Object* ribbon = ui::CreateElement("Title", panel, Vec2(0, 290), Vec2(640, 100));
    ui::AddImage(ribbon, A::Button(640, 100, kTealTop, kTealBottom))->raycastTarget = false;
    ui::AddText(ui::CreateElement("Text", ribbon, Vec2(0), Vec2(620, 100)), "Game centre", 54, A::kTextLight,
                TextAnchor::MiddleCenter, FontStyle::Bold);
    Object* star = ui::CreateElement("Star", panel, Vec2(0, 120), Vec2(170));
    ui::AddImage(star, A::IconStar(160), A::kGold)->raycastTarget = false;
    ui::AddText(ui::CreateElement("Info", panel, Vec2(0, -40), Vec2(800, 130)),
                "Visit the store's game centre once a day\nand collect a reward.", 38, A::kTextLight,
                TextAnchor::MiddleCenter, FontStyle::Normal);
    Object* enter = PillButton(panel, "EnterBtn", "Enter", Vec2(0, -190), Vec2(380, 110), Vec2(0.5f),
                               A::kGold, kGoldBottom, A::IconPlay(96), [l] { l->open(); });
    Object* close = ui::CreateElement("CloseBtn", panel, Vec2(-24, -24), Vec2(84), Vec2(1, 1), Vec2(1, 1));
    ui::AddImage(close, art::Disc(84, Color(0.75f, 0.2f, 0.22f, 1), A::kTextLight, 4, "closeDisc"));
    Ref<Object> layerRef = layer;
    // Closing only hides the layer. The dialog is built once and can be shown again with its
    // buttons still wired.
    ui::AddButton(close, [layerRef] { layerRef->SetActive(false); });
    ui::AddText(ui::CreateElement("Text", close, Vec2(0, 2), Vec2(84)), "×", 52, A::kTextLight,
                TextAnchor::MiddleCenter, FontStyle::Bold);
    // The dialog starts hidden, and LumoScript receives the layer below so that it can reach it
    // while it is inactive.
    layer->SetActive(false);

    lumo->gamecenterLayer = layer;
    lumo->btn1 = entry;
    lumo->btn2 = enter;
}

// The script components live on the buttons themselves, so each button is made with an empty
// handler first and its listener is added once the component exists. The two sit side by side in
// the top-left corner: "YszcBtn" spans x = 40 to 340 and "MoreBtn" 360 to 660.
void BuildPageButtons(Object* canvas) {
    Object* more = PillButton(canvas, "MoreBtn", "More games", Vec2(360, -40), Vec2(300, 96), Vec2(0, 1),
                              kTealTop, kTealBottom, nullptr, {});
    Ref<MoreScript> m = more->AddComponent<MoreScript>();
    more->GetComponent<Button>()->onClick.AddListener([m] { m->clickMore(); });
    Object* yszc = PillButton(canvas, "YszcBtn", "Privacy policy", Vec2(40, -40), Vec2(300, 96), Vec2(0, 1),
                              kSlateTop, kSlateBottom, nullptr, {});
    Ref<YszcScripte> y = yszc->AddComponent<YszcScripte>();
    yszc->GetComponent<Button>()->onClick.AddListener([y] { y->clickMore(); });
}

}  // namespace

void BuildStartSceneAdverts(Object* canvas) {
    // Above the host's banner strip (150 units) in the bottom-left corner.
    BuildNativeAdPanel(
        canvas, "NativeAd",
        {.posid = "start_native", .position = Vec2(40, 190), .size = Vec2(480, 240), .anchor = Vec2(0, 0)});
    // The advert above starts at y = 190, which leaves 40 units over the 150-unit banner strip.
    BuildGameCentre(canvas);
    BuildPageButtons(canvas);
}

}  // namespace pe::content
