// Effects around the creatures: the self-turner, the level-up orbit and the
// pooled level-up particle.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/pools/InstancePool.h"
#include "game/ui/LevelUpParticle.h"
#include "game/ui/ParticleManager.h"
#include "game/ui/Rotate_self.h"

using namespace pe;

namespace {

TEST(Effects, RotateSelfTurnsFortyDegreesASecondAndSnapsPast360) {
    Engine engine;
    Object* o = Object::Create("spinner");
    o->SetEulerAngles(Vec3(30, 0, 10));  // tilts are dropped: only the vertical turn remains
    auto* r = o->AddComponent<Rotate_self>();
    engine.RunSeconds(4.5, 0.05);
    EXPECT_NEAR(r->num, 180.0f, 0.1f);
    EXPECT_NEAR(o->eulerAngles().x, 0.0f, 1e-3);
    EXPECT_NEAR(o->eulerAngles().y, 180.0f, 0.1f);
    engine.RunSeconds(4.5, 0.05);  // 9 s: 360 reached, not yet passed
    EXPECT_NEAR(r->num, 360.0f, 0.1f);
    engine.Frame(0.05);  // the frame that passes 360 snaps to 0, dropping the excess
    EXPECT_FLOAT_EQ(r->num, 0.0f);
}

TEST(Effects, LevelUpParticleCirclesItsAnchorThenHidesIt) {
    Engine engine;
    Object* anchor = Object::Create("cube");
    anchor->SetPosition(Vec3(10, 0, 0));
    Object* fx = Object::Create("fx");
    fx->SetPosition(Vec3(12, 1, 0));
    auto* p = fx->AddComponent<LevelUpParticle>();
    p->cube = anchor;

    engine.RunSeconds(4.5, 0.05);  // 90 degrees about the anchor's up
    EXPECT_NEAR(p->rotateValue, 90.0f, 0.01f);
    EXPECT_NEAR(fx->position().x, 10.0f, 1e-3);
    EXPECT_NEAR(fx->position().y, 1.0f, 1e-3);
    EXPECT_NEAR(std::abs(fx->position().z), 2.0f, 1e-3);
    EXPECT_NEAR(glm::distance(fx->position(), Vec3(10, 1, 0)), 2.0f, 1e-3);

    engine.RunSeconds(17.9, 0.05);
    EXPECT_TRUE(anchor->activeSelf());
    engine.RunSeconds(0.2, 0.05);  // 22.5 s with the defaults
    EXPECT_FALSE(anchor->activeSelf());
    const Vec3 stopped = fx->position();
    engine.RunSeconds(1.0, 0.05);
    EXPECT_EQ(fx->position(), stopped);

    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_FLOAT_EQ(p->rotateValue, 0.0f);  // a new count; the anchor stays hidden
    EXPECT_FALSE(anchor->activeSelf());
}

TEST(Effects, ParticleManagerShowsKindOneForASecond) {
    Log::SetStderr(false);
    Engine engine;
    Object::Create("InstancePool")->AddComponent<InstancePool>();
    Object* tmpl = Object::CreateTemplate("LevelUpParticle");
    Object* parent = Object::Create("ParticleParent");
    auto* pm = Object::Create("ParticleManager")->AddComponent<ParticleManager>();
    pm->levelUpParticle = tmpl;
    pm->particleParent = parent;
    engine.Frame(0.01);
    ASSERT_EQ(parent->childCount(), 1);  // one inactive effect up front
    EXPECT_FALSE(parent->GetChild(0)->activeSelf());

    pm->ShowParticle(Vec3(1, 2, 3), 2);  // no such kind
    EXPECT_FALSE(parent->GetChild(0)->activeSelf());
    pm->ShowParticle(Vec3(1, 2, 3), 1);
    Object* fx = parent->GetChild(0);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->position(), Vec3(1, 2, 3));
    engine.RunSeconds(0.9, 0.05);
    EXPECT_TRUE(fx->activeSelf());
    engine.RunSeconds(0.2, 0.05);
    EXPECT_FALSE(fx->activeSelf());

    pm->ShowParticle(Vec3(0), 1);
    pm->RealeaseAllParticle();
    EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
