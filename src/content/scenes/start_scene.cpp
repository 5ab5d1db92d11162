/*
 * Builds the title screen and the species tree on one canvas and registers that work as the
 * scene's builder. The StartScene component is made first; each section then hangs its objects
 * under the canvas and stores those the component needs in its fields. Control comes back through
 * the buttons, whose handlers call the component to start the game, switch panels or choose a
 * track. Small helpers for pictures, captions and buttons serve all the sections. The tree panel
 * and its second strip are switched off once built, so the scene opens on the start panel.
 */
#include "content/scenes/start_scene.h"

#include <string>

#include "content/ads/start_scene_adverts.h"
#include "content/scenes/front_end_kit.h"
#include "content/ui/frontend_art.h"
#include "content/ui/localisation.h"
#include "content/ui/ui_art.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/events.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "engine/util/resources.h"
#include "game/frontend/DragImage.h"
#include "game/frontend/SpeiesItem.h"
#include "game/frontend/StartScene.h"
#include "game/frontend/StartScenePlayeSound.h"

namespace pe::content {

namespace {

namespace A = ui_art;
namespace F = frontend_art;
using pe::ui::AddButton;
using pe::ui::AddImage;
using pe::ui::AddText;
using pe::ui::CreateElement;

const Color kGreenTop{0.45f, 0.9f, 0.45f, 1}, kGreenBottom{0.12f, 0.55f, 0.24f, 1};
const Color kBlueTop{0.45f, 0.78f, 1.0f, 1}, kBlueBottom{0.12f, 0.36f, 0.75f, 1};

// The species of each track: the cells of the first map, the sea creatures of the second.
constexpr int kCellLevels = 9, kLevels = 19;

// Items sit this far apart on a strip; the strip's limits (DragImage) let it
// travel from showing its first item at the left edge of a 1920-wide canvas
// (local x 544.5454) to showing its tenth at the right edge (-256.5454).
constexpr float kItemSize = 220, kItemStep = 260;
constexpr float kFirstItemX = -1314.5f;  // from the strip's pivot
constexpr float kStripWidth = 2889, kStripHeight = 330;

Image* Picture(Object* parent, const char* name, Vec2 pos, Vec2 size, SpritePtr sprite,
               Color color = Color::white()) {
    Image* img = AddImage(CreateElement(name, parent, pos, size), std::move(sprite), color);
    // Pictures take no pointer input, so that one lying on a button or a strip doesn't catch the
    // click or drag meant for it.
    img->raycastTarget = false;
    return img;
}

Text* Label(Object* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
            Color color = A::kTextLight, FontStyle style = FontStyle::Bold) {
    return AddText(CreateElement(name, parent, pos, size), text, fontSize, color, TextAnchor::MiddleCenter,
                   style);
}

/// A gradient pill button with a caption, and an icon left of it when given.
Object* CaptionButton(Object* parent, const char* name, const std::string& caption, Vec2 pos, Vec2 size,
                      const Color& top, const Color& bottom, SpritePtr icon, std::function<void()> onClick) {
    Object* b = CreateElement(name, parent, pos, size);
    AddImage(b, A::Button(static_cast<int>(size.x), static_cast<int>(size.y), top, bottom));
    AddButton(b, std::move(onClick));
    // The caption fills the room right of the icon (the whole button without one).
    float left = -size.x * 0.5f + 24;
    // For a 480 x 140 button the icon is 84 wide and centred at -153.2, so it ends at -111.2; the
    // caption then starts 10 units further on, at -101.2, and runs to 216. Without an icon it
    // would start at -216.
    if (icon) {
        Picture(b, "Icon", Vec2(-size.x * 0.5f + size.y * 0.62f, 0), Vec2(size.y * 0.6f), std::move(icon));
        left = -size.x * 0.5f + size.y * 0.92f + 10;
    }
    const float right = size.x * 0.5f - 24;
    Label(b, "Text", caption, Vec2((left + right) * 0.5f, 0), Vec2(right - left, size.y),
          static_cast<int>(size.y * 0.42f));
    return b;
}

// --- backdrop: the sea and the three fog layers ------------------------------------

void BuildBackdrop(StartScene& s, Object* canvas) {
    // The sea goes in first so that the fog and the panels, added later, lie over it.
    BuildSeaBackground(canvas);
    // Three banks a third of the wrap span apart, so two always cover the screen.
    const float xs[3] = {-2380, -660, 1060};
    // Pointers to the component's own fields, so that the loop can fill all three.
    Ref<Object>* slots[3] = {&s.fog_1, &s.fog_2, &s.fog_3};
    // The spacing equals the width of a bank, 1720, so the banks join edge to edge: the second
    // covers -1520 to 200 and the third 200 to 1920. Opacity falls from 0.8 through 0.65 to 0.5.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "fog_" + std::to_string(i + 1);
        Image* fog = Picture(canvas, name.c_str(), Vec2(xs[i], 0), Vec2(1720, 760), F::Fog(i),
                             Color(1, 1, 1, 0.8f - 0.15f * i));
        *slots[i] = fog->gameObject();
    }
}

// --- start panel: title, star, start and species-tree buttons ----------------------

Object* BuildStartPanel(StartScene& s, Object* canvas) {
    // The zero size is only a starting value; stretching gives the panel the area of the canvas.
    Object* panel = CreateElement("StartPanel", canvas, Vec2(0), Vec2(0));
    panel->rectTransform()->StretchToParent();
    // The click handlers outlive this call, so they capture this handle by value and not the
    // parameter `s`.
    Ref<StartScene> scene(&s);

    Picture(panel, "Glow", Vec2(0, 40), Vec2(520), A::Glow(128), Color(0.55f, 1, 0.95f, 0.35f));
    Image* crest = Picture(panel, "Crest", Vec2(0, 40), Vec2(230), A::SpeciesPictures(false)[0]);
    crest->preserveAspect = true;
    BuildTitle(panel, Vec2(0, 320), Vec2(1200, 260), 170);
    Label(panel, "Subtitle", "Eat what is smaller, flee what is bigger", Vec2(0, 165), Vec2(1400, 60), 40,
          A::kPanelRim, FontStyle::Normal);
    s.star = Picture(panel, "star", Vec2(520, 360), Vec2(150), F::Sparkle(128));

    Object* start = CaptionButton(panel, "StartBtn", "Start", Vec2(0, -170), Vec2(480, 140), kGreenTop,
                                  kGreenBottom, A::IconPlay(96), [scene] { scene->StartGame(); });
    s.startBtn = start;
    CaptionButton(panel, "SpeiesTreeBtn", "Evolution Tree", Vec2(0, -330), Vec2(540, 110), kBlueTop,
                  kBlueBottom, F::IconTree(96), [scene] { scene->ShowSpeiesPanel(); });
    s.startPanel = panel;
    return panel;
}

// --- species tree: tracks, strips of items, back button ----------------------------

// The species' names as the catalogue has them (the interface's language is English).
const char* const kSpeciesNames[kLevels] = {
    "Primal Cell", "Spider Cell", "Three-Eyed Cell", "Gourd Cell", "Fat Cell",          "Half-Fish Cell",
    "Snail Cell",  "Shrimp Cell", "Sea Scorpion",    "Sardine",    "Clownfish",         "Tropical Fish",
    "Lionfish",    "Tuna",        "Swordfish",       "Manta Ray",  "Great White Shark", "Orca",
    "Whale"};

/// One species card: picture, name, level number, lock and selection mark.
void BuildItem(Object* strip, int level, int slot, bool last) {
    // `level` counts through both tracks, while `slot` is the place on this strip: level 11 is
    // slot 2 of the sea strip and sits at -1314.5 + 520 = -794.5.
    Object* item = CreateElement("Item_" + std::to_string(level), strip,
                                 Vec2(kFirstItemX + kItemStep * slot, 10), Vec2(kItemSize));
    AddImage(item, F::ItemCard(static_cast<int>(kItemSize)))->type = Image::Type::Sliced;
    AddButton(item);
    auto* si = item->AddComponent<SpeiesItem>();
    si->index = level;
    si->speiesSprArr = A::SpeciesPictures(false);
    si->itemParent = strip;
    // The image starts without a sprite; the component holds it along with the level index and the
    // list of pictures set above.
    Image* pic = Picture(item, "speies", Vec2(0, 14), Vec2(kItemSize * 0.8f), nullptr);
    pic->preserveAspect = true;
    si->speies = pic;
    Object* badge =
        Picture(
            item, "LevelBadge", Vec2(-kItemSize * 0.38f, kItemSize * 0.38f), Vec2(58),
            A::Cached("fe:levelBadge",
                      [] { return art::Disc(64, A::kGold, Color(0.5f, 0.25f, 0.05f, 1), 3, "levelBadge"); }))
            ->gameObject();
    // Levels count from 0 in the code but from 1 on the card, so the last one reads 19.
    Label(badge, "Number", std::to_string(level + 1), Vec2(0, 1), Vec2(58), 30, A::kInk);
    // Half a step is the middle of the gap between two cards: the gap runs from 110 to 150, and
    // the arrow, 34 wide, sits at 130. The last card has no neighbour to point at.
    if (!last) Picture(item, "Arrow", Vec2(kItemStep * 0.5f, 14), Vec2(34), A::IconPlay(64), A::kPanelRim);
    // Neither the lock nor the selection mark is hidden here; both are handed to SpeiesItem as
    // they are built.
    Object* lock =
        Picture(item, "itemLock", Vec2(0), Vec2(kItemSize), F::LockCover(static_cast<int>(kItemSize)))
            ->gameObject();
    si->itemLock = lock;
    // The ring is 16 units larger than the card and so stands out 8 on each side, well inside the
    // 40 unit gap.
    Object* select = Picture(item, "select", Vec2(0), Vec2(kItemSize + 16),
                             F::SelectRing(static_cast<int>(kItemSize + 16)))
                         ->gameObject();
    // A child of the selection mark and not of the card, so that it appears and disappears with
    // the ring.
    Picture(select, "Tick", Vec2(kItemSize * 0.4f, -kItemSize * 0.4f), Vec2(64), F::TickBadge(64));
    si->select = select;
    // The name sits below the card, and a width of 248 leaves 12 units free between neighbouring
    // names.
    Label(item, "Name", kSpeciesNames[level], Vec2(0, -kItemSize * 0.5f - 38), Vec2(kItemStep - 12, 60), 30);
}

/// A strip of items that the finger drags sideways.
Object* BuildStrip(Object* viewport, const char* name, int firstLevel, int count) {
    Object* strip =
        CreateElement(name, viewport, Vec2(StartScene::kStripShownX, 0), Vec2(kStripWidth, kStripHeight));
    AddImage(strip, art::White(), Color::clear());  // the drag area between the cards
    strip->AddComponent<EventTrigger>();
    strip->AddComponent<DragImage>();
    // For the sea strip this makes levels 9 to 18 in slots 0 to 9. The slot restarts at 0 on each
    // strip, so both begin at the same x.
    for (int i = 0; i < count; ++i) BuildItem(strip, firstLevel + i, i, i == count - 1);
    return strip;
}

/// A track tab: child 0 the face (with its icon and caption), child 1 the selected mark.
Object* BuildTrackButton(Object* panel, const char* name, const char* caption, Vec2 pos, bool fish,
                         SpritePtr icon, std::function<void()> onClick) {
    Object* b = CreateElement(name, panel, pos, Vec2(380, 120));
    // The invisible image covers the whole tab and gives the pointer something to hit, since the
    // face has its own input switched off.
    AddImage(b, art::White(), Color::clear());
    // The face has to be created before the mark; the other way round, the child numbers given
    // above would be swapped.
    Object* face = CreateElement("Face", b, Vec2(0), Vec2(380, 120));
    Image* faceImg = AddImage(face, F::TrackTab(fish, false));
    faceImg->raycastTarget = false;
    Button* button = AddButton(b, std::move(onClick));
    // The button's own image is transparent, so its target is the face, where a change of state
    // can be seen.
    button->targetGraphic = Ref<Graphic>(faceImg);
    Image* ic = Picture(face, "Icon", Vec2(-118, 0), Vec2(92), std::move(icon));
    ic->preserveAspect = true;
    Label(face, "Text", caption, Vec2(40, 0), Vec2(220, 110), 48);
    // The tab ends at y = -60 and the mark is 48 high, so at -84 its top just touches the tab.
    Picture(b, "Mark", Vec2(0, -84), Vec2(48), F::TabPointer(48));
    return b;
}

// Fills the component's fields for the tabs, their sprites, the strips and the panel itself, then
// returns the panel switched off.
Object* BuildSpeciesTree(StartScene& s, Object* canvas) {
    Ref<StartScene> scene(&s);
    Object* panel = CreateElement("SpeiesTreePanel", canvas, Vec2(0), Vec2(0));
    panel->rectTransform()->StretchToParent();
    AddImage(panel, art::White(), Color(0.01f, 0.04f, 0.09f, 0.55f));

    Object* ribbon = CreateElement("Title", panel, Vec2(0, 430), Vec2(760, 110));
    AddImage(ribbon, A::Button(760, 110, kBlueTop, kBlueBottom))->raycastTarget = false;
    Label(ribbon, "TitleText", "Evolution Tree", Vec2(0), Vec2(720, 110), 58);
    Label(panel, "Hint", "Tap a locked species and watch a video to unlock it", Vec2(0, 330), Vec2(1500, 56),
          36, A::kPanelRim, FontStyle::Normal);

    // The number passed to the handler names the track, 0 for the cells and 1 for the sea.
    Object* baoZiBtn = BuildTrackButton(panel, "baoZiBtn", "Cells", Vec2(-230, 215), false,
                                        A::SpeciesPictures(false)[0], [scene] { scene->OnSelectSpeies(0); });
    // Picture 10 belongs to the Clownfish, the second card of the sea strip, not to its first
    // species at level 9.
    Object* fishBtn = BuildTrackButton(panel, "fishBtn", "Sea", Vec2(230, 215), true,
                                       A::SpeciesPictures(false)[10], [scene] { scene->OnSelectSpeies(1); });
    s.baoZiBtn = baoZiBtn;
    s.fishBtn = fishBtn;
    // The order matters, as the entries can be told apart only by index: the first argument adds 1
    // and the second adds 2, so the sea tab with its second argument true is entry 3.
    s.selectSprArr = {F::TrackTab(false, false), F::TrackTab(true, false), F::TrackTab(false, true),
                      F::TrackTab(true, true)};

    // As wide as the canvas the cards are laid out for; the strips, at 2889, are wider and have to
    // be dragged to bring their last cards into view.
    Object* viewport = CreateElement("Viewport", panel, Vec2(0, -60), Vec2(1920, kStripHeight));
    Object* baoZi = BuildStrip(viewport, "baoZi", 0, kCellLevels);
    Object* fish = BuildStrip(viewport, "fish", kCellLevels, kLevels - kCellLevels);
    // Both strips lie in the same place, so only one may be active at a time; the cells are shown
    // first.
    fish->SetActive(false);
    s.baoZi = baoZi;
    s.fish = fish;

    CaptionButton(panel, "BackBtn", "Back", Vec2(0, -330), Vec2(320, 104), kGreenTop, kGreenBottom,
                  F::IconBack(96), [scene] { scene->ReturnStartPanel(); });
    s.speiesTreePanel = panel;
    panel->SetActive(false);
    return panel;
}

// --- sound: the title music and the click --------------------------------------------

AudioClipPtr SoundClip(const char* name) {
    const std::string path = Engine::Get().resources().Resolve(std::string("Sound/") + name + ".wav");
    // A missing file costs only a warning: the caller gets a null clip and the scene is still
    // built.
    if (path.empty()) {
        Log::Warning(std::string("start scene: no sound clip \"") + name + "\"");
        return nullptr;
    }
    return AudioClip::FromFile(path);
}

// The sound object is created on its own, not under the canvas. It carries two audio sources,
// added ahead of the component that is given the two clips, and either clip may be null.
void BuildSound() {
    Object* o = Object::Create("StartScenePlayeSound");
    o->AddComponent<AudioSource>();
    o->AddComponent<AudioSource>();
    auto* sound = o->AddComponent<StartScenePlayeSound>();
    sound->bgMusic = SoundClip("startBG");
    sound->btnSound = SoundClip("btn");
}

}  // namespace

// The order counts. The sections write into the StartScene component, so it must exist before
// them, and the adverts need the finished start panel. Translation comes last, when the captions
// of both panels are in place under the canvas.
StartSceneParts BuildStartScene() {
    BuildFrontEndServices();
    StartSceneParts parts;
    parts.canvas = ui::CreateCanvas("Canvas", 0);
    parts.scene = parts.canvas->AddComponent<StartScene>();
    BuildBackdrop(*parts.scene, parts.canvas);
    parts.startPanel = BuildStartPanel(*parts.scene, parts.canvas);
    parts.speiesTreePanel = BuildSpeciesTree(*parts.scene, parts.canvas);
    BuildStartSceneAdverts(parts.startPanel);
    BuildSound();
    TranslateBranch(parts.canvas);
    return parts;
}

// Building waits until the engine runs the registered function, which drops the returned parts;
// code that wants to attach something to them can call BuildStartScene itself.
void RegisterStartScene(Engine& engine) {
    engine.RegisterScene("StartScene", [] { BuildStartScene(); });
}

}  // namespace pe::content
