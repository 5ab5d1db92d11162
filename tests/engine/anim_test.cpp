// The animator: parameters, the creature graph's transitions, event timing, poses.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

using namespace pe;

namespace {

// A fish of five spine bones along +z (head at z = 0) with one vertex per bone.
struct Fish {
    Object* root;
    Animator* animator;
    SkinnedMeshRenderer* skin;
};

Fish MakeFish(const CreatureMotion& motion = {}, Object* asTemplate = nullptr) {
    auto skel = std::make_shared<Skeleton>();
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 5; ++i) {
        skel->bones.push_back({"b" + std::to_string(i), i - 1, Vec3(0, 0, -0.5f * i)});
        mesh->positions.push_back(Vec3(0, 0, -0.5f * i));
        mesh->normals.push_back(Vec3(0, 1, 0));
        mesh->boneIndices.push_back({static_cast<uint8_t>(i), 0, 0, 0});
        mesh->boneWeights.push_back(Vec4(1, 0, 0, 0));
    }
    Object* root = asTemplate ? asTemplate : Object::Create("Fish");
    Object* skinObj = Object::Create("Skin", root);
    auto* skin = skinObj->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->skeleton = skel;
    auto* animator = root->AddComponent<Animator>(BuildCreatureAnimator(motion));
    return {root, animator, skin};
}

constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST(AnimatorTest, HashesAreStableAndParametersKeepTheirKind) {
    EXPECT_EQ(Animator::StringToHash("IsRun"), Animator::StringToHash(std::string("IsRun")));
    EXPECT_NE(Animator::StringToHash("IsRun"), Animator::StringToHash("IsEnemyRun"));

    Engine engine;
    ScopedLogCapture log;
    Fish f = MakeFish();
    EXPECT_FALSE(f.animator->GetBool("IsRun"));
    f.animator->SetBool(Animator::StringToHash("IsRun"), true);
    EXPECT_TRUE(f.animator->GetBool("IsRun"));
    f.animator->SetTrigger("IsAttack");
    EXPECT_TRUE(f.animator->IsTriggerSet("IsAttack"));
    f.animator->ResetTrigger("IsAttack");
    EXPECT_FALSE(f.animator->IsTriggerSet("IsAttack"));
    // An unknown parameter is reported and changes nothing.
    f.animator->SetBool("IsFly", true);
    EXPECT_FALSE(f.animator->GetBool("IsFly"));
    EXPECT_TRUE(log.Contains("parameter \"IsFly\" does not exist"));
}

TEST(AnimatorTest, CreatureGraphMovesBetweenIdleAndRunOnEitherRunParameter) {
    Engine engine;
    Fish f = MakeFish();
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    for (const char* param : {"IsRun", "IsEnemyRun"}) {
        f.animator->SetBool(param, true);
        engine.RunFrames(1, kFrame);
        EXPECT_TRUE(f.animator->isInTransition()) << param;
        engine.RunFrames(30, kFrame);  // past the fade
        EXPECT_EQ(f.animator->currentStateName(), "Run") << param;
        f.animator->SetBool(param, false);
        engine.RunFrames(30, kFrame);
        EXPECT_EQ(f.animator->currentStateName(), "Idle") << param;
    }
}

TEST(AnimatorTest, AttackRaisesItsStrikeOnceAtItsMomentThenReturns) {
    Engine engine;
    CreatureMotion motion;
    motion.attackEvent = "KillAttackEnemy";
    motion.attackLength = 0.5f;
    motion.attackStrike = 0.2f;
    Fish f = MakeFish(motion);
    std::vector<float> strikes;
    f.animator->AddEventListener("KillAttackEnemy",
                                 [&] { strikes.push_back(static_cast<float>(engine.time())); });
    f.animator->SetBool("IsRun", true);
    engine.RunFrames(30, kFrame);
    ASSERT_EQ(f.animator->currentStateName(), "Run");

    const double start = engine.time();
    f.animator->SetTrigger("IsAttack");
    engine.RunFrames(1, kFrame);
    EXPECT_FALSE(f.animator->IsTriggerSet("IsAttack"));  // consumed by the transition
    engine.RunFrames(60, kFrame);
    ASSERT_EQ(strikes.size(), 1u);
    // The strike comes 0.2 s into the clip, which starts on the frame after the trigger.
    EXPECT_NEAR(strikes[0] - start, 0.2 + kFrame, kFrame + 1e-4);
    // With the run parameter still on, the attack ends in Run.
    EXPECT_EQ(f.animator->currentStateName(), "Run");

    // Without it, it ends in Idle; and each trigger gives one more strike.
    f.animator->SetBool("IsRun", false);
    f.animator->SetTrigger("IsAttack");
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(strikes.size(), 2u);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
}

TEST(AnimatorTest, AFailingEventHandlerIsContained) {
    Engine engine;
    ScopedLogCapture log;
    CreatureMotion motion;
    motion.attackEvent = "Strike";
    Fish f = MakeFish(motion);
    int after = 0;
    f.animator->AddEventListener("Strike",
                                 [] { throw MissingReferenceError("the object has been destroyed"); });
    f.animator->AddEventListener("Strike", [&] { ++after; });
    f.animator->SetTrigger("IsAttack");
    engine.RunFrames(60, kFrame);
    EXPECT_TRUE(log.Contains("error in Animator.AnimationEvent Strike on \"Fish\""));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
}

TEST(AnimatorTest, SwimBendsTheTailMoreThanTheHeadAndHitFlashes) {
    Engine engine;
    Fish f = MakeFish();
    f.animator->SetBool("IsEnemyRun", true);
    float headMax = 0, tailMax = 0;
    for (int i = 0; i < 90; ++i) {
        engine.RunFrames(1, kFrame);
        const Mesh& m = f.skin->deformedMesh();
        headMax = std::max(headMax, std::abs(m.positions[0].x));
        tailMax = std::max(tailMax, std::abs(m.positions[4].x));
    }
    EXPECT_GT(tailMax, 0.05f);
    EXPECT_GT(tailMax, 3 * headMax);

    EXPECT_EQ(f.skin->flash, 0.0f);
    f.animator->SetTrigger("IsHit");
    engine.RunFrames(4, kFrame);
    EXPECT_EQ(f.animator->currentStateName(), "Hit");
    EXPECT_GT(f.skin->flash, 0.5f);
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(f.animator->currentStateName(), "Run");
    EXPECT_EQ(f.skin->flash, 0.0f);
}

TEST(AnimatorTest, CopiesShareTheGraphButNotStateOrHandlers) {
    Engine engine;
    CreatureMotion motion;
    motion.attackEvent = "Strike";
    Object* tmpl = Object::CreateTemplate("Fish");
    Fish t = MakeFish(motion, tmpl);
    int calls = 0;
    t.animator->AddEventListener("Strike", [&] { ++calls; });
    Object* a = Instantiate(tmpl);
    Object* b = Instantiate(tmpl);
    auto* aa = a->GetComponent<Animator>();
    auto* ba = b->GetComponent<Animator>();
    EXPECT_EQ(aa->controller(), t.animator->controller());
    aa->SetBool("IsRun", true);
    EXPECT_FALSE(ba->GetBool("IsRun"));
    aa->SetTrigger("IsAttack");
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(calls, 0);  // the template's handler stays with the template
    EXPECT_EQ(aa->currentStateName(), "Run");
    EXPECT_EQ(ba->currentStateName(), "Idle");
}

TEST(AnimatorTest, LoopingClipEventsFireEveryCycle) {
    Engine engine;
    struct Tick final : AnimationClip {
        Tick() {
            length = 0.5f;
            loop = true;
            events.push_back({0.25f, "Beat"});
        }
        void Sample(float, const Skeleton&, Pose&, ClipExtras&) const override {}
    };
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", std::make_shared<Tick>());
    Object* o = Object::Create("Drum");
    auto* anim = o->AddComponent<Animator>(c);
    int beats = 0;
    anim->AddEventListener("Beat", [&] { ++beats; });
    engine.RunFrames(120, kFrame);  // 2 s: beats at 0.25, 0.75, 1.25, 1.75
    EXPECT_EQ(beats, 4);
    // A long frame crossing two moments raises both.
    anim->Step(1.0f);
    EXPECT_EQ(beats, 6);
}

namespace {

TEST(AnimatorTest, TransitionsFollowAGraphChangedAfterUse) {
    // A condition on a parameter added after its transition, transitions and a
    // condition added once the animator has stepped (and found nothing to
    // take): each takes effect.
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddState("A", nullptr);
    const int b = c->AddState("B", nullptr);
    c->AddTransition(a, b, {If("Go")}).duration = 0;
    c->AddBool("Go");
    c->AddTrigger("Now");
    auto* anim = Object::Create("Graph")->AddComponent<Animator>(c);
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "A");
    anim->SetBool("Go", true);
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "B");
    AnimatorTransition& back = c->AddTransition(b, a, {IfNot("Go")});
    back.duration = 0;
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "B");  // "Go" still holds
    back.conditions.push_back(If("Now"));      // changed in place, after the graph was used
    anim->SetBool("Go", false);
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "B");  // the trigger is not set
    anim->SetTrigger("Now");
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "A");
    EXPECT_FALSE(anim->IsTriggerSet("Now"));  // consumed by the transition
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "A");
    c->AddTransition(a, b, {IfNot("Go")}).duration = 0;  // holds already: fires on the next step
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "B");
}

TEST(AnimatorTest, ParametersAddedAfterTheAnimatorTookTheGraph) {
    // The animator's values were sized when it took the graph; a parameter
    // added since reads as its default, can be set and drives a transition.
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddState("A", nullptr);
    const int b = c->AddState("B", nullptr);
    auto* anim = Object::Create("Graph")->AddComponent<Animator>(c);
    c->AddBool("Late", true);
    c->AddTrigger("LateTrigger");
    c->AddTransition(a, b, {If("Late"), If("LateTrigger")}).duration = 0;
    EXPECT_TRUE(anim->GetBool("Late"));
    EXPECT_FALSE(anim->IsTriggerSet("LateTrigger"));
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "A");
    anim->SetTrigger("LateTrigger");
    EXPECT_TRUE(anim->IsTriggerSet("LateTrigger"));
    EXPECT_TRUE(anim->GetBool("Late"));  // the earlier parameter kept its default
    anim->Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "B");
    EXPECT_FALSE(anim->IsTriggerSet("LateTrigger"));
}

}  // namespace
