// The showcase interface, driven by a scenario like a person would.
#include <gtest/gtest.h>

#include "content/showcase/showcase_ui.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scenario/scenario.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"

using namespace pe;

TEST(ShowcaseInterface, ButtonClickFillsAndLabel) {
    Engine engine;
    engine.RegisterScene("showcase", [] { content::BuildShowcaseInterface(); });
    engine.LoadSceneNow("showcase");
    std::string error;
    auto sc =
        ParseScenario("wait 1\nclick ShowcaseButton\nexpect \"showcase button clicked\" within 0.5", error);
    ASSERT_TRUE(sc) << error;
    ScopedLogCapture capture;
    const ScenarioResult r = RunScenario(engine, *sc);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(capture.Count("showcase button clicked"), 1);
    EXPECT_EQ(capture.sink().ErrorCount(), 0);

    // A second in, the fills have moved away from their start.
    Image* radial = Find("RadialFill")->GetComponent<Image>();
    EXPECT_GT(radial->fillAmount(), 0.3f);
    EXPECT_LT(Find("BarFill")->GetComponent<Image>()->fillAmount(), 0.7f);
    // The orbiter's label is drawn in the GUI pass each frame.
    bool labelled = false;
    for (auto& c : engine.gui().drawList().commands()) labelled |= c.text == "LV.7";
    EXPECT_TRUE(labelled);
}
