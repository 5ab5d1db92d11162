/*
 * Builds a canvas of panels, fills, texts and buttons in code, and adds one moving world object
 * with a label drawn in the GUI pass. BuildShowcaseInterface draws the sprites first, then creates
 * parents before their children, and finally hands the widgets that must change to FillSweep
 * through references. After the build, FillSweep and OrbitLabel drive the motion from the global
 * clock without stored progress, and the buttons act through their click callbacks.
 */
#include "content/showcase/showcase_ui.h"

#include "content/ads/ad_manager_object.h"
#include "game/ads/ADManager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"

namespace pe::content {

namespace {

// Palette shared by the showcase's panels and widgets.
constexpr Color kPanel{0.07f, 0.16f, 0.24f, 0.86f};
constexpr Color kPanelEdge{0.42f, 0.85f, 0.93f, 1};
constexpr Color kAccent{0.36f, 0.93f, 0.62f, 1};
constexpr Color kWarm{1.0f, 0.72f, 0.28f, 1};
constexpr Color kButton{0.18f, 0.55f, 0.86f, 1};

// Sweeps the fill amounts of its images back and forth.
class FillSweep : public Behaviour<FillSweep> {
    PE_COMPONENT(FillSweep)
  public:
    // Each reference is resolved again every frame and tested separately, so a missing widget is
    // skipped while the others keep moving.
    Ref<Image> radial, bar;
    Ref<Text> percent;
    float period = 4;  // seconds for a full sweep up and back
    void Update() override {
        // With a period of 4, a time of 1.4 gives t = 0.35 and f = 0.7: the ring shows 70%, the
        // text "70%" and the bar 30%, as it runs the opposite way. At 2.6 the values are the same
        // on the way back. `period` must not be zero.
        const float t = std::fmod(Time::time(), period) / period;
        const float f = t < 0.5f ? t * 2 : 2 - t * 2;
        if (auto* r = radial.TryGet()) r->SetFillAmount(f);
        if (auto* b = bar.TryGet()) b->SetFillAmount(1 - f);
        if (auto* p = percent.TryGet())
            p->text = std::to_string(static_cast<int>(std::lround(f * 100))) + "%";
    }
};

// Moves its object on a circle and labels it in the GUI pass.
class OrbitLabel : public Behaviour<OrbitLabel> {
    PE_COMPONENT(OrbitLabel)
  public:
    // At 40 degrees per second a lap takes 9 seconds.
    float radius = 3, speed = 40;  // world units, degrees per second
    // Optional: when null, the text is drawn without a plate behind it.
    TexturePtr background;
    void Update() override {
        const float a = glm::radians(Time::time() * speed);
        gameObject()->SetPosition(Vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
    }
    void OnGUI() override {
        // The label is anchored one unit above the object, not at its centre.
        const Vec3 p = gameObject()->position() + Vec3(0, 1, 0);
        Vec2 s;
        if (Camera* cam = Camera::main()) {
            const Vec3 sp = cam->WorldToScreenPoint(p);
            if (sp.z <= 0) return;  // behind the camera
            s = Vec2(sp.x, sp.y);
        } else {
            // No camera in the scene: a flat top-down view of the plane around the origin.
            const float k = Screen::height() / 12.0f;
            s = Vec2(Screen::width() * 0.5f + p.x * k, Screen::height() * 0.5f + p.z * k);
        }
        // A reference into the GUI skin, so these settings stay on its label style after this
        // call. They must be made before CalcSize, which measures the text with them.
        GUIStyle& style = GUI::skin().label;
        style.fontSize = 25;
        style.fontStyle = FontStyle::Bold;
        style.alignment = TextAnchor::MiddleCenter;
        const Vec2 size = style.CalcSize(GUIContent("LV.7"));
        // Screen points count up from the bottom while GUI rectangles count down from the top: at
        // a height of 720, 500 becomes 220.
        const float y = Screen::height() - s.y;
        // GUI::color tints what is drawn after it, so white leaves the plate's own colours alone
        // and black then applies to the text.
        GUI::color = Color::white();
        if (background)
            GUI::DrawTexture(Rect(s.x - size.x * 0.75f, y - size.y * 1.5f, size.x * 1.5f, size.y),
                             background);
        GUI::color = Color::black();
        // The same rectangle as the plate: 1.5 times the text width, centred on the point and
        // ending half a text height above it. A text of 60 by 20 gives a box 90 wide, from 30 to
        // 10 pixels above.
        GUI::Label(Rect(s.x - size.x * 0.75f, y - size.y * 1.5f, size.x * 1.5f, size.y), "LV.7", style);
    }
};

}  // namespace

void BuildShowcaseInterface() {
    art::PanelStyle panelStyle;
    panelStyle.fill = kPanel;
    panelStyle.outline = kPanelEdge;
    panelStyle.outlineWidth = 4;
    panelStyle.radius = 28;
    const SpritePtr panel = art::RoundedPanel(160, 160, panelStyle, "showcase_panel");

    art::PanelStyle buttonStyle;
    buttonStyle.fill = kButton;
    buttonStyle.outline = Color(1, 1, 1, 0.9f);
    buttonStyle.outlineWidth = 3;
    buttonStyle.radius = 36;
    buttonStyle.shadeTop = Color(1.15f, 1.15f, 1.15f, 1);
    buttonStyle.shadeBottom = Color(0.8f, 0.8f, 0.85f, 1);
    const SpritePtr button = art::RoundedPanel(200, 96, buttonStyle, "showcase_button");
    // Only the fill changes, so the pressed sprite keeps the outline and corners of the normal one
    // and the button does not shift when they swap.
    buttonStyle.fill = Color(0.12f, 0.38f, 0.62f, 1);
    const SpritePtr buttonPressed = art::RoundedPanel(200, 96, buttonStyle, "showcase_button_pressed");

    Object* canvas = ui::CreateCanvas("ShowcaseCanvas", 0);

    // Left panel: radial fill with its percentage, over a faint ring.
    Object* left =
        ui::CreateElement("FillPanel", canvas, Vec2(80, -80), Vec2(520, 620), Vec2(0, 1), Vec2(0, 1));
    // Slicing keeps the corners at their drawn size while the 160 by 160 sprite is stretched to
    // 520 by 620.
    ui::AddImage(left, panel)->type = Image::Type::Sliced;
    Object* ringBack = ui::CreateElement("RingBack", left, Vec2(0, 60), Vec2(360, 360));
    ui::AddImage(ringBack, art::Ring(256, 40, Color(1, 1, 1, 0.18f), "showcase_ring_back"));
    // Has the same place and size as RingBack and is created after it, so the fill lies over the
    // faint ring.
    Object* ring = ui::CreateElement("RadialFill", left, Vec2(0, 60), Vec2(360, 360));
    Image* radial = ui::AddImage(ring, art::Ring(256, 40, kAccent, "showcase_ring"));
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = Image::RadialTop;
    Object* pct = ui::CreateElement("Percent", left, Vec2(0, 60), Vec2(300, 120));
    Text* percent = ui::AddText(pct, "0%", 64, Color::white(), TextAnchor::MiddleCenter, FontStyle::Bold);

    // Horizontal bar under the ring.
    Object* barBack = ui::CreateElement("BarBack", left, Vec2(0, -210), Vec2(420, 48));
    art::PanelStyle barStyle;
    barStyle.fill = Color(0, 0, 0, 0.45f);
    barStyle.radius = 20;
    ui::AddImage(barBack, art::RoundedPanel(96, 48, barStyle, "showcase_bar_back"))->type =
        Image::Type::Sliced;
    Object* barFill = ui::CreateElement("BarFill", barBack, Vec2(0), Vec2(-12, -12));
    // The anchors span the whole of BarBack, so the size counts as a difference: 420 by 48 less 12
    // each way gives 408 by 36, a margin of 6 on every side.
    barFill->rectTransform()->Set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-12, -12), Vec2(0));
    barStyle.fill = kWarm;
    barStyle.radius = 14;
    Image* bar = ui::AddImage(barFill, art::RoundedPanel(420, 36, barStyle, "showcase_bar"));
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;

    // Sits on the canvas and not on a widget, as it drives three of them.
    auto* sweep = canvas->AddComponent<FillSweep>();
    sweep->radial = Ref<Image>(radial);
    sweep->bar = Ref<Image>(bar);
    sweep->percent = Ref<Text>(percent);

    // Texts in both languages, top centre.
    Object* title =
        ui::CreateElement("TitleZh", canvas, Vec2(0, -70), Vec2(1000, 110), Vec2(0.5f, 1), Vec2(0.5f, 1));
    ui::AddText(title, "吞噬进化", 84, Color::white(), TextAnchor::MiddleCenter, FontStyle::Bold);
    Object* sub =
        ui::CreateElement("TitleEn", canvas, Vec2(0, -180), Vec2(1000, 70), Vec2(0.5f, 1), Vec2(0.5f, 1));
    ui::AddText(sub, "Eat the small ones, grow, evolve", 44, kPanelEdge);

    // The button, bottom right.
    Object* btn =
        ui::CreateElement("ShowcaseButton", canvas, Vec2(-120, 200), Vec2(400, 160), Vec2(1, 0), Vec2(1, 0));
    Image* btnImage = ui::AddImage(btn, button);
    btnImage->type = Image::Type::Sliced;
    Button* b = ui::AddButton(btn, [] { Log::Info("showcase button clicked"); });
    b->transition = Button::Transition::SpriteSwap;
    // Shown while the button is held; the image's own sprite is used otherwise.
    b->spriteState.pressedSprite = buttonPressed;
    Object* label = ui::CreateElement("Label", btn, Vec2(0), Vec2(380, 140));
    ui::AddText(label, "开始 Start", 56, Color::white(), TextAnchor::MiddleCenter, FontStyle::Bold);

    // A rewarded video through the advert bridge, as the game asks for one.
    pe::CreateADManager();
    Object* video = ui::CreateElement("ShowcaseVideoButton", canvas, Vec2(-120, 400), Vec2(400, 120),
                                      Vec2(1, 0), Vec2(1, 0));
    ui::AddImage(video, button)->type = Image::Type::Sliced;
    ui::AddButton(video, [] {
        // The manager is looked up at the click and not captured at build time, so without one the
        // press does nothing.
        if (!pe::ADManager::_instance) return;
        pe::ADManager::_instance->showVideo([] { Log::Info("showcase video rewarded"); },
                                            [] { Log::Info("showcase video not rewarded"); });
    });
    ui::AddText(ui::CreateElement("Label", video, Vec2(0), Vec2(380, 110)), "视频 Video", 48, Color::white(),
                TextAnchor::MiddleCenter, FontStyle::Bold);

    // Something moving in the world with a GUI-pass label above it.
    Object* mover = Object::Create("ShowcaseOrbiter");
    auto* orbit = mover->AddComponent<OrbitLabel>();
    art::PanelStyle tag;
    tag.fill = Color(1, 1, 1, 0.85f);
    tag.radius = 10;
    // OrbitLabel draws in the GUI pass, which takes a plain texture, so only that part of the
    // sprite is kept.
    orbit->background = art::RoundedPanel(96, 36, tag, "showcase_level_bg")->texture;
}

}  // namespace pe::content
