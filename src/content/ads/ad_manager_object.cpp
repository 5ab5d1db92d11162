#include "content/ads/ad_manager_object.h"

#include "engine/core/object.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ADManager.h"

namespace pe {

namespace {

constexpr pe::Color kDeep{0.02f, 0.10f, 0.16f, 1};
constexpr pe::Color kGlow{0.45f, 0.95f, 0.80f, 1};
constexpr pe::Color kPale{0.85f, 0.97f, 0.95f, 1};

// A labelled placeholder of the test panel.
pe::Object* Placeholder(const char* name, pe::Object* parent, pe::Vec2 position, pe::Vec2 size,
                        const char* label) {
    pe::Object* o = pe::ui::CreateElement(name, parent, position, size);
    pe::art::PanelStyle style;
    style.fill = pe::Color(0.15f, 0.2f, 0.28f, 0.9f);
    style.outline = kGlow;
    style.outlineWidth = 3;
    style.radius = 18;
    pe::Image* img = pe::ui::AddImage(o, pe::art::RoundedPanel(48, 48, style, "ad_test_slot"));
    img->type = pe::Image::Type::Sliced;
    pe::Object* text = pe::ui::CreateElement("Label", o, {0, 0}, size);
    pe::ui::AddText(text, label, 36, kPale);
    return o;
}

// The start logo: the game's name over a deep-water backdrop with a glowing cell.
void BuildLogo(pe::Object* logo) {
    pe::ui::AddImage(logo, pe::art::White(), kDeep);
    pe::Object* cell = pe::ui::CreateElement("Cell", logo, {0, 90}, {260, 260});
    pe::ui::AddImage(cell, pe::art::Disc(260, kGlow.WithAlpha(0.85f), kPale, 10, "logo_cell"))
        ->raycastTarget = false;
    pe::Object* core = pe::ui::CreateElement("Core", cell, {24, 18}, {90, 90});
    pe::ui::AddImage(core,
                     pe::art::Disc(90, pe::Color(0.1f, 0.45f, 0.42f, 1), pe::Color::clear(), 0, "logo_core"))
        ->raycastTarget = false;
    // The logo shows in domestic builds only: the Chinese name over the Latin one.
    pe::Object* title = pe::ui::CreateElement("Title", logo, {0, -130}, {1400, 160});
    pe::ui::AddText(title, "吞噬进化", 120, kPale, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
    pe::Object* latin = pe::ui::CreateElement("Latin", logo, {0, -250}, {1400, 80});
    pe::ui::AddText(latin, "PRIMORDIAL", 54, kGlow, pe::TextAnchor::MiddleCenter, pe::FontStyle::Bold);
}

// The test panel: the start logo and one placeholder per advert kind. The
// placeholders stay hidden; the logo shows in domestic builds at start-up.
void BuildTestPanel(pe::Object* root) {
    pe::Object* canvas = pe::Object::Create("Canvas_AD", root);
    canvas->AddRectTransform();
    canvas->AddComponent<pe::Canvas>()->sortingOrder = 20000;  // above the game, below the host's layer
    pe::Object* logo = pe::ui::CreateElement("Image", canvas, {0, 0}, {0, 0});
    logo->rectTransform()->StretchToParent();
    BuildLogo(logo);
    logo->SetActive(false);
    pe::Object* test = pe::ui::CreateElement("ADTest", canvas, {0, 0}, {0, 0});
    test->rectTransform()->StretchToParent();
    test->SetActive(false);
    Placeholder("native", test, {-600, 250}, {520, 300}, "native");
    Placeholder("nativeImg", test, {0, 250}, {520, 300}, "nativeImg");
    Placeholder("InsertTest", test, {600, 250}, {520, 300}, "InsertTest");
    Placeholder("videoTest", test, {-600, -100}, {520, 300}, "videoTest");
    Placeholder("InsertVideo", test, {0, -100}, {520, 300}, "InsertVideo");
    Placeholder("gameCenterDialog", test, {600, -100}, {520, 300}, "gameCenterDialog");
    pe::Object* banner = Placeholder("bannerTest", test, {0, 0}, {0, 150}, "bannerTest");
    banner->rectTransform()->Set({0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 150}, {0, 75});
}

}  // namespace

ADManagerSettings& DefaultADManagerSettings() {
    static ADManagerSettings settings;
    return settings;
}

pe::Object* CreateADManager(const ADManagerSettings& settings) {
    // Built inactive so the scene's values are in place before the manager wakes.
    pe::Object* root = pe::Object::Create("ADManager");
    root->SetActive(false);
    BuildTestPanel(root);
    auto* m = root->AddComponent<ADManager>();
    m->Locale_area = settings.Locale_area;
    m->hasMore = settings.hasMore;
    m->isApplication = settings.isApplication;
    m->hasInsert_Seconds = settings.hasInsert_Seconds;
    m->startAdtime = settings.startAdtime;
    m->calssl = settings.calssl;
    root->SetActive(true);
    return root;
}

}  // namespace pe
