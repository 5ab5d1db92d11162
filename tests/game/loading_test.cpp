// The loading scene on its real content: the bar follows the load at a fixed
// speed, the label shows its truncated percentage, and the loaded scene opens
// only once the bar is full.
#include <gtest/gtest.h>

#include "content/scenes/loading_scene.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "frontend_fixture.h"
#include "game/frontend/LoadingControl.h"
#include "game/frontend/loadingEnable.h"

namespace {

using namespace pe;

class LoadingTest : public fetest::FrontEndFixture {
  protected:
    void Open(const std::string& target) {
        engine.RegisterScene("target", [] { Object::Create("TargetMarker"); });
        content::RegisterLoadingScene(engine);
        GameUtil::GetInstance().sceneName = target;
        engine.LoadSceneNow("Loading");
        control = Find("Canvas")->GetComponent<LoadingControl>();
        ASSERT_NE(control, nullptr);
    }
    float Fill() const { return control->slider->fillAmount(); }
    std::string Label() const { return control->loadingValue->text; }

    LoadingControl* control = nullptr;
};

TEST_F(LoadingTest, AQuickLoadOpensOnlyWhenTheBarIsFullAfterTwoAndAHalfSeconds) {
    Open("target");
    float last = Fill();
    EXPECT_EQ(last, 0.0f);
    int frames = 0;
    bool sawNinetyNine = false;
    while (engine.activeScene().name() == "Loading" && frames < 400) {
        Frame();
        ++frames;
        if (engine.activeScene().name() != "Loading") break;
        const float f = Fill();
        EXPECT_LE(f - last, 0.4f / 60 + 1e-5f) << "the bar jumped at frame " << frames;
        EXPECT_EQ(Label(), std::to_string(static_cast<int>(f * 100)) + "%");
        if (Label() == "99%") sawNinetyNine = true;
        last = f;
    }
    EXPECT_EQ(engine.activeScene().name(), "target");
    EXPECT_NE(Find("TargetMarker"), nullptr);
    EXPECT_TRUE(sawNinetyNine);
    // 2.5 s at 60 frames a second, give or take the frame that allows the switch.
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 153);
}

TEST_F(LoadingTest, TheLoadingSceneOpenedAtLaunchLoadsTheStartSceneByItsDefaultName) {
    engine.RegisterScene("StartScene", [] { Object::Create("StartMarker"); });
    content::RegisterLoadingScene(engine);
    engine.LoadSceneNow("Loading");  // nothing stored in sceneName yet
    Run(3.0);
    EXPECT_EQ(engine.activeScene().name(), "StartScene");
}

// The bar against a load held at a given progress (the real load stays held
// behind its own handle, which the bar no longer reads).
struct HeldCase {
    float progress;
    float fill;  // where the bar comes to rest
    const char* label;
    bool allowed;  // activation allowed
};

class LoadingHeldTest : public LoadingTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(LoadingHeldTest, TheBarRestsAtTheProgressAndOpensOnlyWhenFull) {
    const HeldCase c = GetParam();
    Open("target");
    Frame();  // the first frame starts the real load
    auto held = std::make_shared<AsyncOperation>();
    held->allowSceneActivation = false;
    held->SetProgress(c.progress);
    control->operation = held;
    Run(4.0);
    EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    EXPECT_EQ(Label(), c.label);
    EXPECT_EQ(held->allowSceneActivation, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingHeldTest,
                         ::testing::Values(HeldCase{0.3f, 0.3f, "30%", false},    // a slow load waits
                                           HeldCase{0.89f, 0.89f, "89%", false},  // not yet complete
                                           HeldCase{0.9f, 1.0f, "100%", true}));  // 0.9 counts as done

TEST_F(LoadingTest, ABarAtNinetyNinePercentDoesNotAllowTheSwitch) {
    Open("target");
    Frame();
    auto held = std::make_shared<AsyncOperation>();
    held->allowSceneActivation = false;
    held->SetProgress(0.95f);  // loaded: the bar heads for 1
    control->operation = held;
    control->slider->SetFillAmount(0.99f);
    control->loadingSpeed = 0;  // but is held just short of it
    Frame();
    EXPECT_EQ(Label(), "99%");
    EXPECT_FALSE(held->allowSceneActivation);
}

TEST_F(LoadingTest, TheNoticeHidesTwoSecondsAfterItsFirstFrameAndStaysHidden) {
    Object* canvas = Object::Create("Canvas");
    Object* notice = Object::Create("Notice", canvas);
    notice->AddComponent<loadingEnable>();
    Frame();
    Run(1.9);
    EXPECT_TRUE(notice->activeSelf());
    Run(0.2);
    EXPECT_FALSE(notice->activeSelf());
    Run(3.0);
    EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
