// The immediate-mode GUI pass: measurement, recorded draws, tint.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"

using namespace pe;

namespace {

class LabelDrawer : public Behaviour<LabelDrawer> {
    PE_COMPONENT(LabelDrawer)
  public:
    TexturePtr bg = Texture::Create(60, 20, "leveBg");
    void OnGUI() override {
        GUI::DrawTexture(Rect(10, 20, 90, 30), bg);  // whatever tint is in effect
        GUI::color = Color::black();
        GUI::skin().label.fontSize = 25;
        GUI::skin().label.fontStyle = FontStyle::Bold;
        GUI::Label(Rect(10, 20, 60, 30), "LV.3");
    }
};

TEST(GuiStyle, CalcSizeAddsThePaddingToImagesAndText) {
    Engine engine;
    GUIStyle style;
    style.padding = {3, 5, 2, 4};
    EXPECT_EQ(style.CalcSize(GUIContent(Texture::Create(120, 18))), Vec2(128, 24));

    // Text grows with the font size; bold is wider; CJK characters are wider than Latin ones.
    const Vec2 small = style.CalcSize(GUIContent("LV.10"));
    style.fontSize = 28;
    const Vec2 big = style.CalcSize(GUIContent("LV.10"));
    EXPECT_NEAR(big.x - 8, (small.x - 8) * 2, 1e-3f);
    EXPECT_GT(big.y, small.y);
    style.fontStyle = FontStyle::Bold;
    EXPECT_GT(style.CalcSize(GUIContent("LV.10")).x, big.x);
    EXPECT_GT(fonts::Measure("进化", 20, false).x, fonts::Measure("ab", 20, false).x);
    EXPECT_EQ(style.CalcSize(GUIContent("")), Vec2(8, 6));
}

TEST(GuiPass, DrawsAreRecordedTopLeftAndTintedPerPass) {
    Engine engine(EngineSettings{.screenWidth = 1280, .screenHeight = 720});
    Object::Create("player")->AddComponent<LabelDrawer>();
    for (int frame = 0; frame < 2; ++frame) {
        engine.Frame(1.0 / 60);
        const auto& cmds = engine.gui().drawList().commands();
        ASSERT_EQ(cmds.size(), 2u);
        // The texture went in before the tint was changed: white each pass, since the tint resets.
        EXPECT_EQ(cmds[0].vertices[0].color, Color::white());
        EXPECT_EQ(cmds[0].texture->name(), "leveBg");
        // Top-left (10, 20, 90, 30) is bottom-left y = 720 - 20 - 30.
        float minY = 1e9f;
        for (auto& v : cmds[0].vertices) minY = std::min(minY, v.position.y);
        EXPECT_FLOAT_EQ(minY, 670);
        EXPECT_EQ(cmds[1].text, "LV.3");
        EXPECT_EQ(cmds[1].color, Color::black());
        EXPECT_EQ(cmds[1].fontSize, 25);
        EXPECT_TRUE(cmds[1].bold);
    }
    EXPECT_EQ(GUI::skin().label.fontSize, 25);  // shared style keeps the change
    EXPECT_EQ(Screen::height(), 720);
}

TEST(GuiPass, EachComponentsHookStartsWithAWhiteTint) {
    // Two creatures' labels in one pass: the second background is not darkened
    // by the black text tint of the first.
    Engine engine(EngineSettings{.screenWidth = 1280, .screenHeight = 720});
    Object::Create("enemy 1")->AddComponent<LabelDrawer>();
    Object::Create("enemy 2")->AddComponent<LabelDrawer>();
    engine.Frame(1.0 / 60);
    const auto& cmds = engine.gui().drawList().commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[2].texture->name(), "leveBg");
    EXPECT_EQ(cmds[2].vertices[0].color, Color::white());
    EXPECT_EQ(cmds[3].color, Color::black());
}

class CountingRenderer : public FrameRenderer {
  public:
    void RenderFrame() override { ++frames; }
    int frames = 0;
};

TEST(GuiPass, RecordsWithoutARendererOnlyWhenAskedFor) {
    Engine engine(EngineSettings{.screenWidth = 1280, .screenHeight = 720});
    Object::Create("player")->AddComponent<LabelDrawer>();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.gui().drawList().commands().size(), 2u);  // tests and tools read them
    // A headless run: nothing draws the labels, so the pass records none.
    engine.SetGuiWithoutRenderer(false);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.gui().drawList().commands().empty());
    // Once a renderer draws them, the pass records again.
    CountingRenderer renderer;
    engine.SetFrameRenderer(&renderer);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.gui().drawList().commands().size(), 2u);
    EXPECT_EQ(renderer.frames, 1);
    engine.SetFrameRenderer(nullptr);
}

TEST(Fonts, Utf8DecodingAndLineBreaking) {
    EXPECT_EQ(fonts::DecodeUtf8("a你\xF0\x9F\x90\x9F"), (std::u32string{U'a', U'你', U'\U0001F41F'}));
    EXPECT_EQ(fonts::DecodeUtf8("\xE4\xBD"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    const auto text = fonts::DecodeUtf8("eat the small ones");
    const float em = 10;
    auto lines = fonts::BreakLines(text, em, false, 9 * 0.5f * em);  // room for 9 lower-case letters
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), U"eat the");
    EXPECT_EQ(text.substr(lines[2].begin, lines[2].end - lines[2].begin), U"ones");
    const auto cjk = fonts::DecodeUtf8("吃掉比你小的生物");
    EXPECT_EQ(fonts::BreakLines(cjk, em, false, 3 * em).size(), 3u);
    EXPECT_EQ(fonts::Measure("a\nb", em, false).y, 2 * 12.5f);
}

}  // namespace
