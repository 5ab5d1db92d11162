#include "content/ui/game_interface.h"

#include "engine/ui/orientation_layout.h"

#include "content/ads/game_adverts.h"
#include "content/ui/ui_art.h"
#include "engine/ui/events.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/SetLookAdActive.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/ExpPointFly.h"
#include "game/ui/ExpShow.h"
#include "game/ui/InputHints.h"
#include "game/ui/LookAdFlight.h"
#include "game/ui/UIManager.h"

namespace pe::content {

namespace {

namespace A = ui_art;
using pe::ui::AddButton;
using pe::ui::AddImage;
using pe::ui::AddText;
using pe::ui::CreateElement;

const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomRight{1, 0}, kTop{0.5f, 1};

SpritePtr Disc(int d, const Color& fill, const Color& outline, float width, const std::string& name) {
    return A::Cached("disc:" + name + std::to_string(d),
                     [=] { return pe::art::Disc(d, fill, outline, width, name); });
}

Object* FullScreen(const char* name, Object* parent) {
    Object* o = CreateElement(name, parent, Vec2(0), Vec2(0));
    o->rectTransform()->StretchToParent();
    return o;
}

Text* Label(Object* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
            Color color = A::kTextLight, TextAnchor align = TextAnchor::MiddleCenter,
            FontStyle style = FontStyle::Bold) {
    Object* o = CreateElement(name, parent, pos, size);
    return AddText(o, text, fontSize, color, align, style);
}

/// Titles and numbers: the display face with an outline, digits of one width.
Text* Display(Text* t, const Color& outline, float width = 4) {
    t->font = "display";
    t->outlineColor = outline;
    t->outlineWidth = width;
    t->tabularDigits = true;
    return t;
}

/// The smallest side of anything a finger presses: 48 dp on a phone whose
/// 1080 pixels across the short side are the canvas's 1080 reference units
/// (a density of about 2.6).
constexpr float kMinTouch = 128;

/// A gradient button with a caption and an optional icon left of it.
Object* CaptionButton(Object* parent, const char* name, const std::string& caption, Vec2 pos, Vec2 size,
                      const Color& top, const Color& bottom, SpritePtr icon, std::function<void()> onClick) {
    size = glm::max(size, Vec2(kMinTouch));
    Object* b = CreateElement(name, parent, pos, size);
    AddImage(b, A::Button(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom));
    AddButton(b, std::move(onClick));
    const float textX = icon ? size.y * 0.35f : 0;
    if (icon) {
        Object* i = CreateElement("Icon", b, Vec2(-size.x * 0.5f + size.y * 0.6f, 0), Vec2(size.y * 0.62f));
        AddImage(i, icon)->raycastTarget = false;
    }
    Display(Label(b, "Text", caption, Vec2(textX, 0), Vec2(size.x - textX * 2 - 20, size.y),
                  static_cast<int>(size.y * 0.36f)),
            bottom * Color(0.55f, 0.55f, 0.55f, 0.9f), 3);
    return b;
}

const Color kGreenTop{0.45f, 0.9f, 0.45f, 1}, kGreenBottom{0.12f, 0.55f, 0.24f, 1};
const Color kGoldTop{1.0f, 0.84f, 0.35f, 1}, kGoldBottom{0.9f, 0.45f, 0.08f, 1};
const Color kBlueTop{0.45f, 0.78f, 1.0f, 1}, kBlueBottom{0.12f, 0.36f, 0.75f, 1};
const Color kRedTop{1.0f, 0.5f, 0.45f, 1}, kRedBottom{0.72f, 0.14f, 0.16f, 1};

struct Dialog {
    Object* panel;  // the dimmed full-screen layer, inactive
    Object* bg;     // the panel background, scale 0
};

/// A dimmed full-screen layer holding a panel background at scale 0 with a title.
Dialog MakeDialog(Object* canvas, const char* panelName, const char* bgName, Vec2 size,
                  const std::string& title, const Color& titleColor) {
    Object* panel = FullScreen(panelName, canvas);
    AddImage(panel, art::White(), Color(0.01f, 0.03f, 0.07f, 0.62f));
    Object* bgObj = CreateElement(bgName, panel, Vec2(0), size);
    AddImage(bgObj, A::Panel(static_cast<int>(size.x), static_cast<int>(size.y)))->type = Image::Type::Sliced;
    // A ribbon across the top carries the title.
    Object* ribbon = CreateElement("Title", bgObj, Vec2(0, size.y * 0.5f - 10), Vec2(size.x * 0.72f, 96));
    AddImage(ribbon, A::Button(static_cast<int>(size.x * 0.72f), 96, titleColor, titleColor * 0.62f))
        ->raycastTarget = false;
    Display(Label(ribbon, "TitleText", title, Vec2(0), Vec2(size.x * 0.7f, 96), 56),
            titleColor * Color(0.4f, 0.4f, 0.4f, 1), 5);
    bgObj->SetLocalScale(Vec3(0));
    panel->SetActive(false);
    return {panel, bgObj};
}

/// Paper confetti that bursts from the middle of `panel` each time it opens.
void AddConfetti(Object* panel) {
    static const Color kPaper[] = {Color(1.0f, 0.82f, 0.25f), Color(0.35f, 0.85f, 1.0f),
                                   Color(1.0f, 0.45f, 0.55f), Color(0.55f, 0.95f, 0.45f),
                                   Color(0.85f, 0.6f, 1.0f),  Color(1.0f, 1.0f, 1.0f)};
    Object* confetti = CreateElement("Confetti", panel, Vec2(0, 60), Vec2(10));
    for (int i = 0; i < 90; ++i) {
        Object* piece = CreateElement("Piece", confetti, Vec2(0), Vec2(18 + 7 * (i % 3), 30 + 10 * (i % 2)));
        AddImage(piece, art::White(), kPaper[i % 6])->raycastTarget = false;
    }
    confetti->AddComponent<ConfettiBurst>();
}

/// A species picture on a soft glow, inside a round frame.
Image* FramedPicture(Object* parent, const char* name, Vec2 pos, float size) {
    Object* frame = CreateElement(std::string(name) + "Frame", parent, pos, Vec2(size));
    AddImage(frame, Disc(static_cast<int>(size), Color(0.13f, 0.3f, 0.45f, 1), A::kPanelRim, 5, "frame"))
        ->raycastTarget = false;
    Object* glow = CreateElement("Glow", frame, Vec2(0), Vec2(size * 0.95f));
    AddImage(glow, A::Glow(128), Color(0.7f, 1, 0.95f, 0.45f))->raycastTarget = false;
    Object* pic = CreateElement(name, frame, Vec2(0), Vec2(size * 0.86f));
    Image* img = AddImage(pic, A::SpeciesPictures(false)[0]);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// The bar's two numbers: boxes this wide, centred this far either side of the
// middle, so that even at the gathered number's 1.2 pulse a gap stays round the slash.
constexpr float kExpNumberWidth = 160;
constexpr float kExpNumberOffset = 108;

void BuildExperienceBar(GameInterface& out, UIManager& m, Object* panel) {
    Object* bar = CreateElement("ExpBg", panel, Vec2(0, -78), Vec2(860, 54), kTop);
    // Upright, the bar with its pictures (1060 across) would meet the corner
    // buttons: it goes below them.
    ui::PlaceInPortrait(bar, Vec2(0, -280), {}, 0.92f);
    out.expBg = bar;
    art::PanelStyle track;
    track.fill = Color(0.03f, 0.1f, 0.17f, 0.85f);
    track.outline = A::kPanelRim;
    track.outlineWidth = 4;
    track.radius = 27;
    AddImage(bar, A::Cached("expTrack", [&] { return art::RoundedPanel(860, 54, track, "expTrack"); }))
        ->raycastTarget = false;
    Object* fill = CreateElement("ExpValue", bar, Vec2(0), Vec2(836, 34));
    Image* fillImg =
        AddImage(fill, A::Button(836, 34, Color(0.55f, 0.98f, 0.5f, 1), Color(0.1f, 0.6f, 0.25f, 1)));
    fillImg->type = Image::Type::Filled;
    fillImg->fillMethod = Image::FillMethod::Horizontal;
    fillImg->fillOrigin = Image::Left;
    fillImg->SetFillAmount(0);
    fillImg->raycastTarget = false;
    m.expValue = fillImg;

    // Numbers in the middle of the bar, "gathered / needed": each number keeps
    // to its own side of the slash, with room for the gathered one's pulse.
    const Color numberOutline(0.02f, 0.08f, 0.14f, 0.9f);
    Text* got = Display(Label(bar, "getExpTxt", "0", Vec2(-kExpNumberOffset, 1), Vec2(kExpNumberWidth, 50),
                              36, A::kTextLight, TextAnchor::MiddleRight),
                        numberOutline, 3);
    Display(Label(bar, "Slash", "/", Vec2(0, 1), Vec2(30, 50), 36, A::kGold), numberOutline, 3);
    Text* need = Display(Label(bar, "expTxt", "0", Vec2(kExpNumberOffset, 1), Vec2(kExpNumberWidth, 50), 36,
                               A::kTextLight, TextAnchor::MiddleLeft),
                         numberOutline, 3);
    m.getExpTxt = got;
    m.expTxt = need;

    // The species of this level at the left end, the next one (grey until reached) at the right.
    auto picture = [&](const char* name, float x, bool grey) {
        Object* ring = CreateElement(std::string(name) + "Ring", bar, Vec2(x, 0), Vec2(120));
        AddImage(ring, Disc(120, Color(0.08f, 0.2f, 0.32f, 1), grey ? Color(0.6f, 0.66f, 0.7f, 1) : A::kGold,
                            6, grey ? "ringGrey" : "ringGold"))
            ->raycastTarget = false;
        Object* pic = CreateElement(name, ring, Vec2(0), Vec2(104));
        Image* img = AddImage(pic, A::SpeciesPictures(grey)[0]);
        img->preserveAspect = true;
        img->raycastTarget = false;
        return img;
    };
    m.leftSpeies = picture("leftSpeies", -470, false);
    m.rightSpeies = picture("rightSpeies", 470, true);
}

void BuildSpeciesButtonAndBanner(UIManager& m, Object* panel, const Ref<UIManager>& ui) {
    Object* btn = CreateElement("speiesInfoBtn", panel, Vec2(120, -120), Vec2(150), kTopLeft);
    // The first child carries the picture of the current species.
    Object* pic = CreateElement("SpeiesPic", btn, Vec2(0), Vec2(118));
    Image* picImg = AddImage(pic, A::SpeciesPictures(false)[0]);
    picImg->preserveAspect = true;
    picImg->raycastTarget = false;
    AddImage(btn, Disc(150, Color(0.1f, 0.26f, 0.4f, 0.92f), A::kGold, 6, "infoBtn"));
    AddButton(btn, [ui] { ui->ShowSpeiesInfoDialog(); });
    // Draw the disc under the picture: the picture is a child, so it draws after its parent.
    Object* badge = CreateElement("InfoBadge", btn, Vec2(52, -52), Vec2(48));
    AddImage(badge, Disc(48, A::kGold, Color(0.5f, 0.25f, 0.05f, 1), 3, "infoBadge"))->raycastTarget = false;
    Object* badgeIcon = CreateElement("Icon", badge, Vec2(0), Vec2(44));
    AddImage(badgeIcon, A::IconInfo(64), A::kInk)->raycastTarget = false;
    m.speiesInfoBtn = btn;

    // The banner rests left of the screen (world x -291) and slides in to 258.
    // At 540 wide it lies wholly off screen at rest, and wholly on it once in.
    Object* banner = CreateElement("levelInfo", panel, Vec2(0, -330), Vec2(540, 180), Vec2(0, 1));
    AddImage(banner, A::Panel(540, 180))->type = Image::Type::Sliced;
    Object* spr = CreateElement("speiesSpr", banner, Vec2(-185, 0), Vec2(140));
    Image* sprImg = AddImage(spr, A::SpeciesPictures(false)[0]);
    sprImg->preserveAspect = true;
    sprImg->raycastTarget = false;
    m.speiesSpr = sprImg;
    m.speiesName =
        Label(banner, "speiesName", "", Vec2(75, 50), Vec2(360, 52), 36, A::kGold, TextAnchor::MiddleLeft);
    Text* dec = Label(banner, "speiesDec", "", Vec2(75, -24), Vec2(360, 100), 25, A::kTextLight,
                      TextAnchor::UpperLeft, FontStyle::Normal);
    m.speiesDec = dec;
    // Upright, below the experience bar (the game slides it sideways itself).
    ui::PlaceInPortrait(banner, Vec2(0, -470))->keepHorizontalPosition = true;
    banner->SetPosition(Vec3(-291, banner->position().y, 0));
    m.levelInfo = banner;
}

// The host may lay a banner advert this high (canvas units) along the bottom
// edge; the bottom row of controls stays clear of it.
constexpr float kBottomBannerHeight = 150;
constexpr float kBottomMargin = 24;

void BuildPlayControls(GameInterface& out, UIManager& m, Object* panel, const Ref<UIManager>& ui) {
    // Joystick pad, lower left (its home place), above the banner strip.
    constexpr float kPad = 300;
    // Anchored to the lower-left corner, so that it rests there on any screen.
    out.rockerBg =
        CreateElement("rockerBg", panel, Vec2(960 - 688, kBottomBannerHeight + kBottomMargin + kPad / 2),
                      Vec2(kPad), Vec2(0, 0));
    AddImage(out.rockerBg,
             Disc(300, Color(0.75f, 0.95f, 1, 0.16f), Color(0.75f, 0.95f, 1, 0.6f), 5, "rockerBg"))
        ->raycastTarget = false;
    out.rocker = CreateElement("rocker", out.rockerBg, Vec2(0), Vec2(130));
    AddImage(out.rocker,
             Disc(130, Color(0.85f, 0.97f, 1, 0.8f), Color(0.2f, 0.45f, 0.6f, 0.95f), 5, "rocker"))
        ->raycastTarget = false;
    m.rockerBg = out.rockerBg;

    // Speed button, lower right; its charge image sweeps round while it refills.
    constexpr float kSpeed = 190;
    Object* speed =
        CreateElement("SpeedBtn", panel, Vec2(-210, kBottomBannerHeight + kBottomMargin + kSpeed / 2),
                      Vec2(kSpeed), kBottomRight);
    AddImage(speed, Disc(190, Color(0.1f, 0.3f, 0.48f, 0.9f), A::kPanelRim, 6, "speedBtn"));
    Object* arrows = CreateElement("Icon", speed, Vec2(8, 0), Vec2(96));
    AddImage(arrows, A::IconPlay(96), A::kGold)->raycastTarget = false;
    Object* arrows2 = CreateElement("Icon2", speed, Vec2(-26, 0), Vec2(96));
    AddImage(arrows2, A::IconPlay(96), A::kGold.WithAlpha(0.6f))->raycastTarget = false;
    Object* charge = CreateElement("addSpeedBtn", speed, Vec2(0), Vec2(190));
    Image* chargeImg = AddImage(charge, Disc(190, Color(0, 0, 0, 0.55f), Color::clear(), 0, "speedCharge"));
    chargeImg->type = Image::Type::Filled;
    chargeImg->fillMethod = Image::FillMethod::Radial360;
    chargeImg->fillOrigin = Image::RadialTop;
    chargeImg->fillClockwise = false;
    chargeImg->raycastTarget = false;
    m.addSpeedBtn = chargeImg;
    // Holding the button boosts: press starts it, release ends it.
    auto* hold = speed->AddComponent<EventTrigger>();
    hold->AddListener(EventTriggerType::PointerDown, [ui](PointerEventData&) { ui->AddSpeed(); });
    hold->AddListener(EventTriggerType::PointerUp, [ui](PointerEventData&) { ui->CancelAddSpeed(); });

    // The flying advert button: it crosses the screen each time it is shown;
    // tapped, it plays the rewarded video of its offer.
    Object* ad = CreateElement("lookAdImg", panel, Vec2(-100, -330), Vec2(170), kTopRight);
    m.adSprArr = {A::AdOfferInvincible(170), A::AdOfferDoubleExp(170)};
    Image* adImg = AddImage(ad, m.adSprArr[0]);
    AddButton(ad, [ui] { ui->LookAdGetEffect(); });
    ad->AddComponent<SetLookAdActive>();
    ad->AddComponent<LookAdFlight>();
    m.lookAdImg = adImg;
    ad->SetActive(false);

    // Boost indicators below the bar, right side.
    auto indicator = [&](const char* name, const char* txtName, SpritePtr icon, const Color& tint) {
        Object* o = CreateElement(name, panel, Vec2(-260, -190), Vec2(220, 80), kTopRight);
        AddImage(o, A::Button(220, 80, Color(0.12f, 0.3f, 0.48f, 0.95f), Color(0.05f, 0.15f, 0.26f, 0.95f)))
            ->raycastTarget = false;
        Object* i = CreateElement("Icon", o, Vec2(-62, 0), Vec2(60));
        AddImage(i, std::move(icon), tint)->raycastTarget = false;
        Text* t = Label(o, txtName, "15秒", Vec2(30, 0), Vec2(120, 70), 34);
        o->SetActive(false);
        return std::pair<Object*, Text*>(o, t);
    };
    auto [inv, invTxt] = indicator("invincible", "invincibleTxt", A::IconShield(96), Color(0.6f, 0.9f, 1, 1));
    auto [dbl, dblTxt] = indicator("doubleExp", "doubleExpTxt", A::IconStar(96), A::kGold);
    dbl->rectTransform()->SetAnchoredPosition(Vec2(-260, -280));
    m.invincible = inv;
    m.invincibleTxt = invTxt;
    m.doubleExp = dbl;
    m.doubleExpTxt = dblTxt;

    // The keys or gamepad buttons that play, while they are in use: along the
    // bottom between the pad and the speed button; upright, above them. The
    // strip fits its text (InputHints sizes it).
    Object* hints = CreateElement("InputHints", panel, Vec2(0, kBottomBannerHeight + kBottomMargin + 40),
                                  Vec2(1100, 64), Vec2(0.5f, 0));
    ui::PlaceInPortrait(hints, Vec2(0, kBottomBannerHeight + kBottomMargin + 300 + 70), Vec2(1040, 100));
    Object* strip = CreateElement("Strip", hints, Vec2(0), Vec2(1100, 64));
    strip->rectTransform()->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 1));
    strip->rectTransform()->SetSizeDelta(Vec2(1100, 0));
    art::PanelStyle pill;
    pill.fill = Color(0.03f, 0.1f, 0.17f, 1);
    pill.outline = A::kPanelRim;
    pill.outlineWidth = 3;
    pill.radius = 30;
    Image* pillImg =
        AddImage(strip, A::Cached("hintPill", [&] { return art::RoundedPanel(160, 64, pill, "hintPill"); }),
                 Color(1, 1, 1, 0.78f));
    pillImg->type = Image::Type::Sliced;
    pillImg->raycastTarget = false;
    Text* hintText = Label(strip, "HintText", "", Vec2(0), Vec2(1040, 64), 30, A::kTextLight,
                           TextAnchor::MiddleCenter, FontStyle::Bold);
    hintText->gameObject()->rectTransform()->StretchToParent();
    auto* hintsComponent = hints->AddComponent<InputHints>();
    hintsComponent->strip = strip;
    hintsComponent->background = pillImg;
    hintsComponent->hintText = hintText;

    // Back to the start scene, upper right.
    Object* home = CreateElement("HomeBtn", panel, Vec2(-90, -78), Vec2(kMinTouch), kTopRight);
    AddImage(home, Disc(100, Color(0.1f, 0.26f, 0.4f, 0.92f), A::kPanelRim, 5, "homeBtn"));
    AddButton(home, [ui] { ui->ShowHomeDialog(); });
    Object* homeIcon = CreateElement("Icon", home, Vec2(0), Vec2(64));
    AddImage(homeIcon, A::IconHome(96), A::kTextLight)->raycastTarget = false;
}

void BuildExpressions(UIManager& m, Object* canvas) {
    struct Praise {
        const char* name;
        const char* word;
        Color top, bottom;
    };
    const Praise praises[3] = {
        {"expression_1", "Good!", Color(0.5f, 1, 0.55f, 1), Color(0.1f, 0.6f, 0.3f, 1)},
        {"expression_2", "Cool!", Color(0.5f, 0.85f, 1, 1), Color(0.15f, 0.35f, 0.85f, 1)},
        {"expression_3", "Great!", Color(1, 0.85f, 0.4f, 1), Color(0.95f, 0.35f, 0.1f, 1)}};
    Ref<Object>* slots[3] = {&m.expression_1, &m.expression_2, &m.expression_3};
    for (int i = 0; i < 3; ++i) {
        const Praise& p = praises[i];
        Object* e = CreateElement(p.name, canvas, Vec2(0, 210), Vec2(460, 150));
        AddImage(e, A::Button(460, 150, p.top, p.bottom))->raycastTarget = false;
        for (float x : {-200.0f, 200.0f}) {
            Object* star = CreateElement("Star", e, Vec2(x, 40), Vec2(90));
            AddImage(star, A::IconStar(96), Color(1, 0.97f, 0.7f, 1))->raycastTarget = false;
        }
        Display(Label(e, "Word", p.word, Vec2(0, -2), Vec2(400, 140), 84, Color::white()),
                p.bottom * Color(0.6f, 0.6f, 0.6f, 1), 6);
        e->SetLocalScale(Vec3(0));
        e->SetActive(false);
        *slots[i] = e;
    }
}

void BuildDialogs(UIManager& m, Object* canvas, const Ref<UIManager>& ui) {
    // Level-up dialog: the species the creature becomes.
    {
        Dialog d = MakeDialog(canvas, "levelUpDialog", "bg_2", Vec2(760, 660), "Evolution!", kGreenTop);
        m.speiesImg = FramedPicture(d.bg, "speiesImg", Vec2(0, 60), 300);
        m.speiesName_1 = Label(d.bg, "speiesName_1", "", Vec2(0, -150), Vec2(680, 70), 50, A::kGold);
        CaptionButton(d.bg, "LevelUpBtn", "Evolve", Vec2(0, -250), Vec2(360, 100), kGreenTop, kGreenBottom,
                      A::IconStar(96), [ui] { ui->CloseLevelUpDialog(); });
        m.levelUpDialog = d.panel;
        m.bg_2 = d.bg;
    }
    // Map-change panel: from the cells' world to the sea.
    {
        Dialog d = MakeDialog(canvas, "UpLevelPanel", "bg", Vec2(900, 620), "To the Sea!", kBlueTop);
        Label(d.bg, "Info", "Your cell has outgrown the primordial soup.\nA whole ocean waits beyond.",
              Vec2(0, 90), Vec2(780, 170), 36, A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Normal);
        CaptionButton(d.bg, "DoubleExpAdBtn", "Double EXP", Vec2(0, -70), Vec2(440, 104), kGoldTop,
                      kGoldBottom, A::IconPlay(96), [ui] { ui->LookAdDoubleExp(); });
        CaptionButton(d.bg, "UpLevelCloseBtn", "Dive In", Vec2(0, -200), Vec2(360, 96), kBlueTop, kBlueBottom,
                      nullptr, [ui] { ui->CloseUpLevelPanel(); });
        m.UpLevelPanel = d.panel;
        m.bg = d.bg;
    }
    // Completion panel after the last species.
    {
        Dialog d =
            MakeDialog(canvas, "UpLevelCompelePanel", "compeleBg", Vec2(860, 620), "Complete!", kGoldTop);
        Object* crown = CreateElement("Crown", d.bg, Vec2(0, 90), Vec2(200));
        AddImage(crown, A::SpeciesPictures(false)[19])->raycastTarget = false;
        Label(d.bg, "Info", "From a single cell to the king of the ocean.", Vec2(0, -50), Vec2(780, 90), 36,
              A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Normal);
        CaptionButton(d.bg, "CompeleBtn", "Start Over", Vec2(0, -190), Vec2(380, 100), kGoldTop, kGoldBottom,
                      A::IconRestart(96), [ui] { ui->CloseUpLevelCompelePanel(); });
        AddConfetti(d.panel);
        m.UpLevelCompelePanel = d.panel;
        m.compeleBg = d.bg;
    }
    // Failure panel: restart, or revive by watching a video.
    {
        Dialog d = MakeDialog(canvas, "FailPanel", "bg_1", Vec2(860, 660), "Eaten!", kRedTop);
        m.failInfo = Label(d.bg, "Info", UIManager::FailWording(0), Vec2(0, 170), Vec2(700, 60), 34,
                           A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Normal);
        m.speies = FramedPicture(d.bg, "speies", Vec2(0, 20), 220);
        CaptionButton(d.bg, "ReviveBtn", "Revive", Vec2(-190, -220), Vec2(330, 100), kGoldTop, kGoldBottom,
                      A::IconPlay(96), [ui] { ui->Resurgence(); });
        CaptionButton(d.bg, "RestartBtn", "Restart", Vec2(190, -220), Vec2(330, 100), kBlueTop, kBlueBottom,
                      A::IconRestart(96), [ui] { ui->CloseFailePanel(); });
        m.FailPanel = d.panel;
        m.bg_1 = d.bg;
    }
    // Asked before leaving for the start scene: the level's experience is lost.
    {
        Dialog d = MakeDialog(canvas, "HomeDialog", "HomeDialogBg", Vec2(760, 460), "Leave?", kRedTop);
        Label(d.bg, "HomeDialogText", "Back to the start?\nThe experience of this level will be lost.",
              Vec2(0, 40), Vec2(660, 150), 34, A::kTextLight, TextAnchor::MiddleCenter, FontStyle::Normal);
        CaptionButton(d.bg, "HomeStayBtn", "Stay", Vec2(-165, -140), Vec2(290, 96), kGreenTop, kGreenBottom,
                      nullptr, [ui] { ui->CloseHomeDialog(); });
        CaptionButton(d.bg, "HomeLeaveBtn", "Leave", Vec2(165, -140), Vec2(290, 96), kRedTop, kRedBottom,
                      A::IconHome(96), [ui] { ui->ReturnStartScene(); });
        m.homeDialog = d.panel;
        m.homeDialogBg = d.bg;
    }
    // Species information dialog.
    {
        Dialog d = MakeDialog(canvas, "speiesInfoDialog", "bg_3", Vec2(1000, 620), "Species", kBlueTop);
        m.speiesImg_1 = FramedPicture(d.bg, "speiesImg_1", Vec2(-290, 10), 300);
        m.speiesName_2 = Label(d.bg, "speiesName_2", "", Vec2(150, 150), Vec2(560, 70), 50, A::kGold,
                               TextAnchor::MiddleLeft);
        m.speiesInfo = Label(d.bg, "speiesInfo", "", Vec2(150, -10), Vec2(560, 230), 32, A::kTextLight,
                             TextAnchor::UpperLeft, FontStyle::Normal);
        CaptionButton(d.bg, "SpeiesInfoCloseBtn", "Back", Vec2(0, -230), Vec2(300, 96), kGreenTop,
                      kGreenBottom, nullptr, [ui] { ui->CloseSpeiesInfoDialog(); });
        m.speiesInfoDialog = d.panel;
        m.bg_3 = d.bg;
    }
}

}  // namespace

// The experience bar's underside is 435 canvas units above the middle; a
// gain label (about 96 units high on a small screen) comes to rest below it.
constexpr float kGainLabelTop = 360;

Object* BuildExpPointTemplate(const char* name) {
    Object* t = Object::CreateTemplate(name);
    t->AddRectTransform()->SetSizeDelta(Vec2(60));
    AddImage(t, A::Orb())->raycastTarget = false;
    t->AddComponent<ExpPointFly>();
    return t;
}

Object* BuildExpShowTemplate(const char* name) {
    Object* t = Object::CreateTemplate(name);
    t->AddRectTransform()->SetSizeDelta(Vec2(200, 80));
    auto* show = t->AddComponent<ExpShow>();
    // Labels rise to just below the experience bar (a height in the parent's
    // space): eats happen at the creature, near the middle of the screen.
    show->moveDis = kGainLabelTop;
    show->lowSprArr = A::DigitSprites(false);
    show->highSprArr = A::DigitSprites(true);
    Object* text = CreateElement("expTex", t, Vec2(0), Vec2(200, 80));
    Text* tx = AddText(text, "", 1, Color::clear());  // the digits carry the look; the text keeps the value
    show->expTex = tx;
    const float w = 46;
    auto digit = [&](const char* n, float x) {
        Object* o = CreateElement(n, t, Vec2(x, 0), Vec2(w, w * 1.4f));
        Image* img = AddImage(o, show->lowSprArr[1]);
        img->raycastTarget = false;
        return img;
    };
    show->addImg = digit("addImg", -1.5f * w);
    show->firstValue = digit("firstValue", -0.5f * w);
    show->nextValue = digit("nextValue", 0.5f * w);
    show->endValue = digit("endValue", 1.5f * w);
    return t;
}

GameInterface BuildGameInterface(UIManager* uim) {
    UIManager& m = *uim;
    const Ref<UIManager> ui = uim;
    GameInterface out;
    out.canvas = pe::ui::CreateCanvas("Canvas", 0);

    // The start overlay of the scene: play starts at once, so it is hidden on the first frame.
    Object* start = FullScreen("StartPanel", out.canvas);
    AddImage(start, art::White(), Color(0.02f, 0.06f, 0.12f, 0.7f));
    Object* startBtn = CaptionButton(start, "startGameBtn", "Play", Vec2(0, -200), Vec2(360, 110), kGreenTop,
                                     kGreenBottom, A::IconPlay(96), [ui] { ui->OnStartGame(); });
    m.StartPanel = start;
    m.startGameBtn = startBtn;

    // Injury flash: a red vignette at the screen's edges, transparent at rest,
    // beneath the play interface so the bar and buttons stay readable.
    Object* injure = FullScreen("injureImg", out.canvas);
    Image* injureImg = AddImage(injure, A::Vignette(128), Color(0.95f, 0.08f, 0.06f, 0));
    injureImg->raycastTarget = false;
    injure->SetActive(false);
    m.injureImg = injureImg;

    Object* panel = FullScreen("GamePanel", out.canvas);
    out.gamePanel = panel;
    m.GamePanel = panel;
    BuildExperienceBar(out, m, panel);
    BuildSpeciesButtonAndBanner(m, panel, ui);
    BuildPlayControls(out, m, panel, ui);
    out.expParent = FullScreen("ExpParent", panel);
    m.expParent = out.expParent;

    BuildExpressions(m, out.canvas);
    BuildDialogs(m, out.canvas, ui);
    AddGameAdverts(m);

    m.leveBg = A::LevelLabelBackground();
    m.speiesSprArr_Light = A::SpeciesPictures(false);
    // The right end of the experience bar shows, in grey, what the creature
    // grows into: entry L is the species of level L + 1, the crest of a
    // completed chain at the last level.
    const auto& grey = A::SpeciesPictures(true);
    m.speiesSprArr_Gary.assign(grey.begin() + 1, grey.end());
    m.speiesSprArr_Gary.push_back(grey.back());
    out.expPointTemplate = BuildExpPointTemplate();
    out.gainLabelTemplate = BuildExpShowTemplate();
    m.expPointTemplate = out.expPointTemplate;
    return out;
}

}  // namespace pe::content
