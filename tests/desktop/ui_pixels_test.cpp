// The interface drawn by the desktop backend in a hidden window (skipped
// without a display; CI runs the tests under xvfb-run), and sound through
// SDL2_mixer on the dummy audio driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/audio_sdl.h"
#include "desktop/gl_frame.h"
#include "desktop/text_font.h"
#include "desktop/ui_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/gui.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"

using namespace pe;
using pe::desktop::OffscreenView;
using pe::desktop::UiRenderer;

namespace {

class UiPixelsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shared = OffscreenView::Create(192, 108, &why).release();
        if (shared) font = desktop::TtfFont::Open(desktop::FindFontFile());
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
        font.reset();
    }
    void SetUp() override {
        if (!shared) GTEST_SKIP() << "no display: " << why;
        shared->pipeline();  // context made current by Render
        engine.SetScreenSize(192, 108);
        canvas = ui::CreateCanvas("Canvas");  // 192 x 108 pixels: scale 0.1
    }
    // Renders the engine's interface; counts pixels brighter than the background in a box.
    void Render() {
        UiRenderer ui(font);
        ASSERT_TRUE(ui.ok());
        shared->Render(engine, &ui);
    }
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shared->Pixel(x, y).r > 0.5f) ++n;
        return n;
    }
    static inline OffscreenView* shared = nullptr;
    static inline std::string why;
    static inline std::shared_ptr<desktop::TtfFont> font;
    Engine engine;
    Object* canvas = nullptr;
};

TEST_F(UiPixelsTest, FillAmountCoversThatShareOfTheImage) {
    // 1000 x 600 units: 100 x 60 pixels at the screen centre, (46..146, 24..84).
    Object* o = ui::CreateElement("bar", canvas, Vec2(0), Vec2(1000, 600));
    Image* img = ui::AddImage(o, art::White(), Color(1, 0.2f, 0.2f));
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->SetFillAmount(0.5f);
    Render();
    EXPECT_NEAR(Lit(46, 24, 146, 84), 50 * 60, 60);
    EXPECT_EQ(Lit(97, 24, 146, 84), 0);  // the right half stays empty

    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::RadialTop;
    Render();
    EXPECT_NEAR(Lit(46, 24, 146, 84), 50 * 60, 120);
    EXPECT_GT(Lit(97, 24, 146, 84), 2900);  // clockwise from the top: the right half
}

TEST_F(UiPixelsTest, PlainFillsAndPicturesDrawInTheirOrder) {
    // A red fill, a picture half green and half clear over it, and a half-clear
    // blue fill over the picture: the fills skip the texture read, the order stays.
    Object* a = ui::CreateElement("a", canvas, Vec2(-400, 0), Vec2(600, 600));
    ui::AddImage(a, art::White(), Color(1, 0, 0));
    std::vector<uint8_t> half(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &half[(y * 8 + x) * 4];
            p[1] = p[3] = 255;
        }
    Object* b = ui::CreateElement("b", canvas, Vec2(0), Vec2(600, 600));
    ui::AddImage(b, Sprite::Create(Texture::FromPixels(8, 4, half, "half")), Color::white());
    Object* c = ui::CreateElement("c", canvas, Vec2(400, 0), Vec2(600, 600));
    ui::AddImage(c, art::White(), Color(0, 0, 1, 0.5f));
    Render();
    auto expect = [&](int x, const Color& want) {
        SCOPED_TRACE(x);
        const Color got = shared->Pixel(x, 54);
        EXPECT_NEAR(got.r, want.r, 0.03f);
        EXPECT_NEAR(got.g, want.g, 0.03f);
        EXPECT_NEAR(got.b, want.b, 0.03f);
    };
    expect(40, Color(1, 0, 0));
    expect(72, Color(0, 1, 0));      // the picture over the red fill
    expect(120, Color(0, 0, 0.5f));  // the blue fill over the picture's clear half
    expect(160, Color(0, 0, 0.5f));
}

TEST_F(UiPixelsTest, APictureWithATextureOfItsOwnShowsAllOfIt) {
    // Wider than the atlas takes: red on the left, blue on the right, across the screen.
    const int w = 600, h = 8;
    std::vector<uint8_t> halves(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &halves[(static_cast<size_t>(y) * w + x) * 4];
            p[1] = 0;
            p[x < w / 2 ? 2 : 0] = 0;
        }
    Object* o = ui::CreateElement("wide", canvas, Vec2(0), Vec2(1800, 600));
    ui::AddImage(o, Sprite::Create(Texture::FromPixels(w, h, halves, "halves")), Color::white());
    Render();
    const Color left = shared->Pixel(30, 54), right = shared->Pixel(160, 54);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
}

TEST_F(UiPixelsTest, MorePicturesThanTheAtlasHoldsAtOnceAllShow) {
    // Sixty pictures of 512 x 512 (nine fill an atlas page, six pages are
    // allowed): the atlas starts again part way through the frame, and every
    // picture still shows in its own colour, in a grid of 10 x 6 cells.
    const int side = 512, columns = 10, rows = 6;
    std::vector<Color> colours;
    for (int i = 0; i < columns * rows; ++i) {
        const Color c(0.2f + 0.8f * (i % 4) / 3, 0.2f + 0.8f * (i / 4 % 4) / 3, 0.2f + 0.8f * (i / 16) / 3);
        std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, 255);
        for (size_t k = 0; k < px.size(); k += 4) {
            px[k] = static_cast<uint8_t>(std::lround(c.r * 255));
            px[k + 1] = static_cast<uint8_t>(std::lround(c.g * 255));
            px[k + 2] = static_cast<uint8_t>(std::lround(c.b * 255));
        }
        const Vec2 at(-960 + 192 * (i % columns + 0.5f), 540 - 180 * (i / columns + 0.5f));
        Object* o = ui::CreateElement("p" + std::to_string(i), canvas, at, Vec2(150, 150));
        ui::AddImage(o, Sprite::Create(Texture::FromPixels(side, side, px, "p" + std::to_string(i))),
                     Color::white());
        colours.push_back(c);
    }
    Render();
    for (int i = 0; i < columns * rows; ++i) {
        SCOPED_TRACE(i);
        // The cell's centre in pixels, rows counted from the bottom.
        const int x = static_cast<int>(19.2f * (i % columns + 0.5f));
        const int y = 108 - static_cast<int>(18 * (i / columns + 0.5f));
        const Color got = shared->Pixel(x, y);
        EXPECT_NEAR(got.r, colours[i].r, 0.03f);
        EXPECT_NEAR(got.g, colours[i].g, 0.03f);
        EXPECT_NEAR(got.b, colours[i].b, 0.03f);
    }
}

TEST_F(UiPixelsTest, TextAndGuiLabelsPutPixelsOnScreen) {
    if (!font) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    Object* o = ui::CreateElement("title", canvas, Vec2(0), Vec2(1900, 500));
    ui::AddText(o, "进化 Evolve", 300, Color::white());
    Render();
    EXPECT_GT(Lit(0, 0, 192, 108), 100);

    Object* drawer = Object::Create("labels");
    struct Label : Behaviour<Label> {
        PE_COMPONENT(Label)
        void OnGUI() override {
            GUI::skin().label.fontSize = 20;
            GUI::Label(Rect(0, 0, 100, 30), "LV.3");  // top-left corner
        }
    };
    o->SetActive(false);
    drawer->AddComponent<Label>();
    engine.Frame(1.0 / 60);
    Render();
    EXPECT_GT(Lit(0, 78, 60, 108), 20);
    EXPECT_EQ(Lit(0, 0, 192, 60), 0);
}

TEST_F(UiPixelsTest, DisplayTextHasAnOutlineAndDigitsOfOneWidth) {
    auto display = desktop::TtfFont::Open(desktop::FindDisplayFontFile());
    if (!font || !display) GTEST_SKIP() << "the interface or display font is not installed";
    Object* o = ui::CreateElement("number", canvas, Vec2(0), Vec2(1900, 900));
    Text* t = ui::AddText(o, "18", 500, Color(1, 0, 0), TextAnchor::MiddleLeft);
    t->font = "display";
    t->tabularDigits = true;
    auto render = [&] {
        UiRenderer ui(font, display);
        ASSERT_TRUE(ui.ok());
        shared->Render(engine, &ui);
    };
    // The horizontal extent of the lit (red or green) pixels.
    auto extent = [&](float Color::*channel) {
        int lo = 192, hi = -1;
        for (int y = 0; y < 108; ++y)
            for (int x = 0; x < 192; ++x)
                if (shared->Pixel(x, y).*channel > 0.5f) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    render();
    const auto narrowFirst = extent(&Color::r);
    t->text = "88";
    render();
    const auto eights = extent(&Color::r);
    // A narrow first digit takes a wide one's room: the second digit stands where it did.
    EXPECT_NEAR(narrowFirst.second, eights.second, 1);
    t->tabularDigits = false;
    t->text = "18";
    render();
    EXPECT_LT(extent(&Color::r).second, eights.second - 3);  // proportional: the 8 moves left
    t->tabularDigits = true;
    t->text = "88";

    // The outline: green round the red glyphs, reaching past them on both sides.
    t->outlineColor = Color(0, 1, 0);
    t->outlineWidth = 30;  // 3 pixels at this canvas's scale
    render();
    const auto outline = extent(&Color::g);
    EXPECT_LT(outline.first, eights.first);
    EXPECT_GT(outline.second, eights.second);
    EXPECT_GT(Lit(0, 0, 192, 108), 50);  // the red glyphs are still drawn over it
}

TEST(SdlAudio, PlaysOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine engine;
    if (!desktop::InstallAudio(engine)) GTEST_SKIP() << "no SDL audio driver";
    EXPECT_EQ(engine.audio().mixer().name(), "SDL2_mixer");
    auto* s = Object::Create("music")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::FromSamples("tone", std::vector<int16_t>(44100, 1000), 44100);
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
