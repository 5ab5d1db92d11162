// Canvases, rectangle layout, pointer dispatch, buttons and image fills.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

using namespace pe;

namespace {

constexpr double kFrame = 1.0 / 60;

// Compares within a hundredth of a pixel, because a canvas scale of 2/3 has no exact float value.
void ExpectRectNear(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

// Members are initialised in the order they are declared, so the engine exists before CreateCanvas
// runs. CreateCanvas takes no engine argument, so keep that order.
struct UiTest : ::testing::Test {
    Engine engine;
    Object* canvas = ui::CreateCanvas("Canvas");

    // The image makes the box visible to pointer tests and to drawing; a bare element has no
    // graphic to hit.
    Object* Box(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = ui::CreateElement(name, parent, pos, size);
        ui::AddImage(o, art::White());
        return o;
    }
    // Pointer calls are queued and handed out during a frame, so each helper runs one afterwards.
    // The comma fixes that order.
    void Down(Vec2 p) { engine.input().PointerDown(p), engine.Frame(kFrame); }
    void Move(Vec2 p) { engine.input().PointerMove(p), engine.Frame(kFrame); }
    void Up(Vec2 p) { engine.input().PointerUp(p), engine.Frame(kFrame); }
};

// Records the pointer events its object receives.
struct EventLog {
    // Filled in step with data: events[i] and data[i] describe the same event, so tests can look
    // up the details by position in the list.
    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    // The listeners keep the address of this log, so it must stay in place as long as events can
    // still reach the object. The label is built here, when attaching, from the event name and the
    // object's name.
    void Attach(Object* o) {
        auto* t = o->AddComponent<EventTrigger>();
        const std::pair<EventTriggerType, const char*> kinds[] = {
            {EventTriggerType::PointerDown, "down"}, {EventTriggerType::BeginDrag, "begin"},
            {EventTriggerType::Drag, "drag"},        {EventTriggerType::EndDrag, "end"},
            {EventTriggerType::PointerUp, "up"},     {EventTriggerType::PointerClick, "click"}};
        for (auto [type, name] : kinds)
            t->AddListener(type, [this, n = std::string(name) + ":" + o->name()](PointerEventData& e) {
                events.push_back(n);
                data.push_back(e);
            });
    }
};

// An upright screen takes the reference area upright (1080 units across), so
// the interface keeps its size in pixels; elements with a portrait placement
// move there and come back when the screen turns again.
TEST_F(UiTest, APortraitScreenLaysTheInterfaceOutUprightWithPortraitPlacements) {
    Object* bar = ui::CreateElement("bar", canvas, Vec2(0, -78), Vec2(860, 54), Vec2(0.5f, 1));
    // The last argument is the scale the element takes while upright, 0.5 here; turning back has
    // to restore 1.
    ui::PlaceInPortrait(bar, Vec2(0, -280), Vec2(700, 54), 0.5f);
    struct Case {
        int w, h;
        float scale;
        Vec2 canvasSize;
        Vec2 barPosition;
        Vec2 barSize;
        float barScale;
    } cases[] = {
        {1280, 720, 2.0f / 3, {1920, 1080}, {0, -78}, {860, 54}, 1},
        {720, 1280, 2.0f / 3, {1080, 1920}, {0, -280}, {700, 54}, 0.5f},
        {1080, 2400, 1, {1080, 2400}, {0, -280}, {700, 54}, 0.5f},
        {2400, 1080, 1, {2400, 1080}, {0, -78}, {860, 54}, 1},
    };
    // The same bar goes through the cases in turn, landscape, portrait twice, then landscape
    // again, so the last case proves that the first placement comes back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.SetScreenSize(c.w, c.h);
        engine.ui().LayOut();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
        // The canvas measures the screen divided by the scale: 1280 / (2/3) = 1920. On 1080 x 2400
        // the width fixes the scale at 1 and the extra length goes into the height.
        EXPECT_NEAR(canvas->rectTransform()->size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->rectTransform()->size().y, c.canvasSize.y, 0.01f);
        EXPECT_NEAR(glm::distance(bar->rectTransform()->anchoredPosition(), c.barPosition), 0, 1e-3f);
        EXPECT_EQ(bar->rectTransform()->sizeDelta(), c.barSize);
        EXPECT_EQ(bar->localScale().x, c.barScale);
    }
}

TEST_F(UiTest, CanvasScalesTheReferenceLayoutToTheWindow) {
    // Top-right corner element: 200 x 100 units, 100 units from the right, 50 from the top.
    Object* o = ui::CreateElement("corner", canvas, Vec2(-100, -50), Vec2(200, 100), Vec2(1, 1), Vec2(1, 1));
    // The rectangles are in pixels from the bottom-left corner. The pivot is the element's
    // top-right corner, so its left edge lies 100 + 200 = 300 units from the right and its lower
    // edge 50 + 100 = 150 units below the top. At scale 2/3 that gives x = 1280 - 200 = 1080 and y
    // = 720 - 100 = 620.
    struct Case {
        int w, h;
        float scale;
        Rect rect;
    } cases[] = {
        {1280, 720, 2.0f / 3, {1280 - 300 * 2.0f / 3, 720 - 150 * 2.0f / 3, 200 * 2.0f / 3, 100 * 2.0f / 3}},
        {1920, 1080, 1, {1620, 930, 200, 100}},
        {2340, 1080, 1, {2040, 930, 200, 100}},  // a wider phone: the canvas grows sideways
        {1280, 720, 2.0f / 3, {1280 - 300 * 2.0f / 3, 720 - 150 * 2.0f / 3, 200 * 2.0f / 3, 100 * 2.0f / 3}},
    };
    // The first size returns as the last case, so an error that builds up from one resize to the
    // next would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.SetScreenSize(c.w, c.h);
        engine.ui().LayOut();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->rectTransform()->size().y, 1080, 0.01f);
        ExpectRectNear(o->rectTransform()->GetWorldRect(), c.rect);
        // Resizing changes the scale and the canvas, but the placement in units must not drift.
        EXPECT_NEAR(o->rectTransform()->anchoredPosition().x, -100, 1e-3f);
    }
}

TEST_F(UiTest, WorldPositionIsThePixelPosition) {
    Object* pad = Box("pad", canvas, Vec2(-400, -200), Vec2(300, 300));
    Object* knob = Box("knob", pad, Vec2(0), Vec2(100, 100));
    // SetPosition takes screen pixels. At scale 2/3, 300 pixels are 450 units from the left edge;
    // the canvas is 1920 wide, so measured from its centre that is 450 - 960 = -510.
    pad->SetPosition(Vec3(300, 200, 0));
    EXPECT_NEAR(pad->rectTransform()->GetWorldRect().center().x, 300, 1e-3f);
    EXPECT_NEAR(knob->position().y, 200, 1e-3f);
    // 300 pixels at scale 2/3 are 450 units: the pivot is 190 units left of the centre.
    EXPECT_NEAR(pad->rectTransform()->anchoredPosition().x, 300 * 1.5f - 960, 1e-2f);
    // Local positions are in canvas units, unlike world positions: 60 units are 40 pixels, so the
    // knob lands at 300 + 40 = 340.
    knob->SetLocalPosition(Vec3(60, 0, 0));
    EXPECT_NEAR(knob->position().x, 340, 1e-3f);
}

TEST_F(UiTest, StretchedChildFollowsItsParentsSize) {
    Object* panel = Box("panel", canvas, Vec2(0), Vec2(400, 200));
    Object* fill = Box("fill", panel, Vec2(0), Vec2(0));
    // The anchors span the whole parent, so the size delta is added to the parent's size instead
    // of being the size: 400 - 20 = 380 and 200 - 20 = 180. The pivot is the middle of the left
    // edge.
    fill->rectTransform()->Set(Vec2(0), Vec2(1), Vec2(0, 0.5f), Vec2(-20, -20), Vec2(10, 0));
    EXPECT_EQ(fill->rectTransform()->size(), Vec2(380, 180));
    // The child is not touched here; its new size has to follow from its anchors.
    panel->rectTransform()->SetSizeDelta(Vec2(600, 300));
    EXPECT_EQ(fill->rectTransform()->size(), Vec2(580, 280));
    EXPECT_NEAR(fill->rectTransform()->anchoredPosition().x, 10, 1e-3f);
    // The local position counts from the parent's pivot in its centre: half of 600 to the left,
    // plus the offset of 10.
    EXPECT_NEAR(fill->localPosition().x, -300 + 10, 1e-3f);
}

TEST_F(UiTest, TopmostRaycastTargetTakesThePress) {
    EventLog log;
    Object* back = Box("back", canvas, Vec2(0), Vec2(400, 400));
    Object* front = Box("front", canvas, Vec2(0), Vec2(200, 200));  // later sibling: on top
    Object* glass = Box("glass", canvas, Vec2(0), Vec2(100, 100));
    glass->GetComponent<Image>()->raycastTarget = false;  // drawn on top, never hit
    // The last sibling would be on top, but it is inactive and must not block the press.
    Object* hidden = Box("hidden", canvas, Vec2(0), Vec2(100, 100));
    hidden->SetActive(false);
    for (Object* o : {back, front, glass}) log.Attach(o);

    // The boxes are sized in units and the points in pixels. At scale 2/3 the front box reaches 67
    // pixels from the centre and the back box 133, so a point 100 pixels out hits just the back
    // one.
    const Vec2 centre(640, 360), edge(640 + 100, 360);  // edge: outside front, inside back
    Down(centre), Up(centre), Down(edge), Up(edge);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:front", "up:front", "click:front", "down:back",
                                                    "up:back", "click:back"}));

    // A canvas with a higher sorting order wins even when made earlier... or later.
    log.events.clear();
    Object* overlay = ui::CreateCanvas("Overlay", 5);
    Object* top = Box("top", overlay, Vec2(0), Vec2(50, 50));
    log.Attach(top);
    // Sorting orders may change at any time and count from the next press: 10 beats the overlay's
    // 5, and 0 loses to it.
    canvas->GetComponent<Canvas>()->sortingOrder = 10;
    Down(centre), Up(centre);
    EXPECT_EQ(log.events[0], "down:front");
    canvas->GetComponent<Canvas>()->sortingOrder = 0;
    Down(centre), Up(centre);
    // One press and release adds three entries, so index 3 is the start of the second click.
    EXPECT_EQ(log.events[3], "down:top");
}

TEST_F(UiTest, DragSequenceCarriesPositionsAndDeltas) {
    EventLog log;
    // 600 units are 400 pixels, so the pad covers x 440 to 840 and y 160 to 560. All points used
    // below lie on it, including the release.
    Object* pad = Box("pad", canvas, Vec2(0), Vec2(600, 600));
    log.Attach(pad);
    Down({600, 300});
    Move({602, 300});  // under the drag threshold: nothing
    // Crossing the threshold gives both the begin and the first drag event in this frame.
    Move({620, 300});  // begins the drag
    Move({620, 300});  // no movement: no drag event
    Move({650, 340});
    Up({650, 340});
    // The pad handles press and drag alike, so it still gets its click after a drag, and the end
    // of the drag comes last.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:pad", "begin:pad", "drag:pad", "drag:pad", "up:pad",
                                                    "click:pad", "end:pad"}));
    // Index 3 is the second drag. Its delta counts from the previous position, (620, 300), and not
    // from the press at (600, 300).
    const PointerEventData& last = log.data[3];
    EXPECT_EQ(last.position, Vec2(650, 340));
    EXPECT_EQ(last.delta, Vec2(30, 40));
    EXPECT_EQ(last.pressPosition, Vec2(600, 300));
    EXPECT_TRUE(last.dragging);
}

TEST_F(UiTest, ReleaseOverAnotherElementIsNoClick) {
    ScopedLogCapture capture;
    Object* a = Box("a", canvas, Vec2(-300, 0), Vec2(200, 200));
    Object* b = Box("b", canvas, Vec2(300, 0), Vec2(200, 200));
    ui::AddButton(a, [] { Log::Info("a clicked"); });
    ui::AddButton(b, [] { Log::Info("b clicked"); });
    const Vec2 pa = a->rectTransform()->GetWorldRect().center(),
               pb = b->rectTransform()->GetWorldRect().center();
    // A click needs press and release on the same button, so neither of the two may fire here.
    Down(pa), Move(pb), Up(pb);
    EXPECT_FALSE(capture.Contains("clicked"));
    Down(pb), Up(pb);
    EXPECT_EQ(capture.Count("b clicked"), 1);
    // Pressed and released between two frames still clicks.
    engine.input().PointerDown(pa);
    engine.input().PointerUp(pa);
    engine.Frame(kFrame);
    EXPECT_EQ(capture.Count("a clicked"), 1);
}

TEST_F(UiTest, APressThatDragsTheStripUnderAButtonIsNoClickOfTheButton) {
    ScopedLogCapture capture;
    EventLog log;
    Object* strip = Box("strip", canvas, Vec2(0), Vec2(800, 300));
    log.Attach(strip);
    Object* item = Box("item", strip, Vec2(0), Vec2(200, 200));
    ui::AddButton(item, [] { Log::Info("item clicked"); });
    // The button reaches about 67 pixels to each side of its centre, so a move of 40 pixels still
    // ends on it. Comparing the pressed and the released element would not be enough to rule out
    // the click.
    const Vec2 p = item->rectTransform()->GetWorldRect().center();
    // The strip follows the pointer, so the release lands on the same button.
    Down(p), Move(p + Vec2(40, 0)), Up(p + Vec2(40, 0));
    EXPECT_FALSE(capture.Contains("item clicked"));
    // The drag passes from the button to the strip above it in the hierarchy. The strip gets no
    // down, up or click, because the button took the press.
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin:strip", "drag:strip", "end:strip"}));
    // A tap without a drag still clicks.
    Down(p), Up(p);
    EXPECT_EQ(capture.Count("item clicked"), 1);
}

TEST_F(UiTest, ButtonClicksReachItThroughChildrenAndRespectInteractable) {
    ScopedLogCapture capture;
    Object* btn = Box("btn", canvas, Vec2(0), Vec2(300, 120));
    // The icon lies on top and is hit first; the press has to climb to its parent to find the
    // button.
    Object* icon = Box("icon", btn, Vec2(0), Vec2(60, 60));  // a raycast target child
    Button* b = ui::AddButton(btn);
    // This throws on purpose: the error must be logged with the button's name and the listener
    // after it must still run.
    b->onClick.AddListener([] { throw MissingReferenceError("gone"); });
    b->onClick.AddListener([] { Log::Info("second listener ran"); });
    const Vec2 p = icon->rectTransform()->GetWorldRect().center();
    Down(p);
    EXPECT_EQ(b->state(), Button::State::Pressed);
    EXPECT_EQ(btn->GetComponent<Image>()->transitionTint(), b->colors.pressedColor);
    Up(p);
    EXPECT_TRUE(capture.Contains("error in Button.onClick on \"btn\": gone"));
    EXPECT_EQ(capture.Count("second listener ran"), 1);

    // A disabled button ignores the press, so the count stays at 1, and the image changes to the
    // disabled colour instead of the pressed one.
    b->interactable = false;
    Down(p), Up(p);
    EXPECT_EQ(capture.Count("second listener ran"), 1);
    EXPECT_EQ(btn->GetComponent<Image>()->transitionTint(), b->colors.disabledColor);
}

TEST_F(UiTest, SpriteSwapShowsTheStateSprites) {
    Object* btn = Box("btn", canvas, Vec2(0), Vec2(300, 120));
    Button* b = ui::AddButton(btn);
    b->transition = Button::Transition::SpriteSwap;
    // The names given to the discs are what the checks below compare, so they must differ from
    // each other and from the box's own "white".
    b->spriteState.pressedSprite = art::Disc(8, Color::red(), Color::clear(), 0, "pressed");
    b->spriteState.disabledSprite = art::Disc(8, Color::gray(), Color::clear(), 0, "disabled");
    Image* img = btn->GetComponent<Image>();
    Down({640, 360});
    EXPECT_EQ(img->activeSprite()->name, "pressed");
    Up({640, 360});
    // After the release the image falls back to its own sprite.
    EXPECT_EQ(img->activeSprite()->name, "white");
    b->interactable = false;
    // Setting the flag sends no event; the button takes up its new state during the next frame.
    engine.Frame(kFrame);
    EXPECT_EQ(img->activeSprite()->name, "disabled");
}

TEST_F(UiTest, CopiesOfInterfaceTemplatesKeepTheirLayout) {
    Object* tpl = Box("orb", canvas, Vec2(100, 50), Vec2(40, 40));
    Object* copy = Instantiate(Ref<Object>(tpl), canvas);
    ASSERT_NE(copy->rectTransform(), nullptr);
    // The copied rect transform must belong to the copy. If it still pointed at the template,
    // moving one would move the other, which the last check also rules out.
    EXPECT_EQ(copy->rectTransform()->gameObject(), copy);
    EXPECT_NEAR(copy->rectTransform()->anchoredPosition().x, 100, 1e-3f);
    copy->rectTransform()->SetAnchoredPosition(Vec2(0));
    EXPECT_NEAR(tpl->rectTransform()->anchoredPosition().x, 100, 1e-3f);
}

// --- fills ---------------------------------------------------------------------

struct FillCase {
    Image::FillMethod method;
    // Its meaning depends on the method: Left or Right for horizontal, Bottom or Top for vertical,
    // and the Radial values for the radial fill.
    int origin;
    bool clockwise;
    float amount;
    float area;  // share of the rectangle covered
};

TEST(ImageFill, CoversTheShareOfTheRectangle) {
    using M = Image::FillMethod;
    // Radial fills measure their angle as if the rectangle were square, so the area matches the
    // amount on a 2:1 shape as well. An eighth from the left ends at a corner: a triangle of 100 x
    // 50 / 2 = 2500 out of 20000, or 0.125. A true 45 degrees would cover 0.1875.
    const FillCase cases[] = {
        {M::Horizontal, Image::Left, true, 0.5f, 0.5f},
        {M::Horizontal, Image::Right, true, 0.3f, 0.3f},
        {M::Vertical, Image::Bottom, true, 0.25f, 0.25f},
        {M::Vertical, Image::Top, true, 1.0f, 1.0f},
        {M::Radial360, Image::RadialTop, true, 0.5f, 0.5f},
        {M::Radial360, Image::RadialBottom, false, 0.25f, 0.25f},
        {M::Radial360, Image::RadialLeft, true, 0.125f, 0.125f},
        {M::Radial360, Image::RadialRight, true, 1.0f, 1.0f},
        {M::Radial360, Image::RadialTop, true, 0.0f, 0.0f},
        {M::Radial360, Image::RadialTop, false, 0.75f, 0.75f},
    };
    const Rect local(-100, -50, 200, 100);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                          << " amount " << c.amount << (c.clockwise ? " cw" : " ccw"));
        Image img;
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.SetFillAmount(c.amount);
        std::vector<UIVertex> v;
        img.BuildLocalGeometry(local, v);
        // Sums the triangles instead of comparing vertices, so the way the shape is cut up may
        // change freely.
        EXPECT_NEAR(TrianglesArea(v) / (200 * 100), c.area, 1e-4f);
    }
}

TEST(ImageFill, RadialQuarterFromTopClockwiseIsTheTopRightQuadrant) {
    Image img;
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillOrigin = Image::RadialTop;
    img.SetFillAmount(0.25f);
    std::vector<UIVertex> v;
    img.BuildLocalGeometry(Rect(0, 0, 100, 100), v);
    // With no vertices the loops would check nothing and pass.
    ASSERT_FALSE(v.empty());
    for (auto& p : v) {
        // The centre is (50, 50) and y points up, so the top-right quadrant has both coordinates
        // at 50 or more.
        EXPECT_GE(p.position.x, 50 - 1e-3f);
        EXPECT_GE(p.position.y, 50 - 1e-3f);
    }
    // The other direction starts from the same top edge but sweeps into the left half.
    img.fillClockwise = false;
    v.clear();
    img.BuildLocalGeometry(Rect(0, 0, 100, 100), v);
    for (auto& p : v) EXPECT_LE(p.position.x, 50 + 1e-3f);
}

TEST(ImageFill, AmountIsClampedAndHorizontalFillCropsTheSprite) {
    Image img;
    img.SetFillAmount(1.7f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    img.SetFillAmount(-2);
    EXPECT_EQ(img.fillAmount(), 0.0f);
    // The sprite takes the left 32 of 64 texels, so its u runs from 0 to 0.5. A half fill must cut
    // position and u together: x stops at 50 and u at 0.25, otherwise the picture would be
    // squeezed instead of cropped.
    img.sprite = Sprite::Create(Texture::Create(64, 32), Rect(0, 0, 32, 32), "left half");
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Horizontal;
    img.SetFillAmount(0.5f);
    std::vector<UIVertex> v;
    img.BuildLocalGeometry(Rect(0, 0, 100, 10), v);
    float maxX = 0, maxU = 0;
    for (auto& p : v) maxX = std::max(maxX, p.position.x), maxU = std::max(maxU, p.uv.x);
    EXPECT_FLOAT_EQ(maxX, 50);
    EXPECT_FLOAT_EQ(maxU, 0.25f);  // half of a sprite that covers half of its texture
}

TEST_F(UiTest, DrawListFollowsHierarchyAndScalesText) {
    Object* panel = Box("panel", canvas, Vec2(0), Vec2(400, 200));
    Object* label = ui::CreateElement("label", panel, Vec2(0), Vec2(300, 80));
    ui::AddText(label, "Hello 你好", 60);
    Object* hidden = Box("hidden", canvas, Vec2(0), Vec2(10, 10));
    // Fully transparent, so it must not add a draw command; just the panel and the label remain.
    hidden->GetComponent<Image>()->color.a = 0;
    DrawList list;
    engine.ui().BuildDrawList(list);
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Triangles);
    // Areas scale with the square of 2/3: 80000 square units become 80000 * 4 / 9, about 35556
    // square pixels. The parent comes first, so the text is drawn over it.
    EXPECT_NEAR(TrianglesArea(list.commands()[0].vertices), 400 * 200 * 4.0f / 9, 0.5f);
    EXPECT_EQ(list.commands()[1].text, "Hello 你好");
    // The font size is scaled to pixels as well: 60 * 2 / 3 = 40.
    EXPECT_NEAR(list.commands()[1].fontSize, 40, 1e-3f);
}

}  // namespace
