// Physics on the plane: contacts after the step, triggers, the character
// mover, teleports, velocity and drag, bounds, rescaled and switched-off colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

using namespace pe;

namespace {

std::vector<std::string>* g_events = nullptr;

// Records contacts as "<receiver>.<hook>:<other>" and can act on them.
class ContactProbe : public Behaviour<ContactProbe> {
    PE_COMPONENT(ContactProbe)
  public:
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Record("Collision", c.other->name());
        if (onContact) onContact(this);
    }
    void OnTriggerEnter(Collider* other) override {
        Record("Trigger", other->gameObject()->name());
        if (onContact) onContact(this);
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        lastHit = hit;
        Record("Hit", hit.gameObject->name());
    }
    std::function<void(ContactProbe*)> onContact;
    Collision lastCollision;
    ControllerColliderHit lastHit;

  private:
    void Record(const char* kind, const std::string& other) {
        if (g_events) g_events->push_back(name() + "." + kind + ":" + other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // One physics tick per frame.
    void Ticks(int n) { engine.RunFrames(n, 0.02); }

    Object* Wall(const std::string& name, Vec3 pos, Vec3 size) {
        Object* o = Object::Create(name);
        o->SetTag("Wall");
        o->SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    Object* Ball(const std::string& name, Vec3 pos, float radius = 0.5f) {
        Object* o = Object::Create(name);
        o->SetPosition(pos);
        o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->radius = radius;
        o->AddComponent<ContactProbe>();
        return o;
    }
    // The player's shape: a body with a box and a trigger box on a child.
    Object* Player(Vec3 pos) {
        Object* p = Object::Create("player");
        p->SetTag("Player");
        p->SetPosition(pos);
        p->AddComponent<Rigidbody>();
        p->AddComponent<BoxCollider>();
        p->AddComponent<ContactProbe>();
        Object* sense = Object::Create("sense", p);
        auto* t = sense->AddComponent<BoxCollider>();
        t->isTrigger = true;
        t->size = Vec3(1.4f);
        return p;
    }
    // An enemy's shape: a character mover with a box.
    Object* Enemy(const std::string& name, Vec3 pos) {
        Object* e = Object::Create(name);
        e->SetTag("Enemy_Little");
        e->SetPosition(pos);
        e->AddComponent<CharacterController>()->radius = 0.4f;
        e->AddComponent<BoxCollider>();
        e->AddComponent<ContactProbe>();
        return e;
    }

    Engine engine;
    std::vector<std::string> events;
};

size_t Count(const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s);
}

TEST_F(PhysicsTest, SolidContactReachesBothSidesOnceAfterTheStep) {
    Wall("wall", Vec3(3, 0, 0), Vec3(1, 1, 10))->AddComponent<ContactProbe>();
    Object* ball = Ball("ball", Vec3(0, 2, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
    // Components see the contact only after a step, never during FixedUpdate.
    Ticks(60);
    const auto got = Take();
    EXPECT_EQ(Count(got, "ball.Collision:wall"), 1u);
    EXPECT_EQ(Count(got, "wall.Collision:ball"), 1u);
    EXPECT_EQ(got.size(), 2u);
    // Stopped by the wall at its face (x = 2.5 minus the radius), height kept.
    EXPECT_NEAR(ball->position().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(ball->position().y, 2.0f);
    const Collision& c = ball->GetComponent<ContactProbe>()->lastCollision;
    EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f);  // from the wall towards the ball
    EXPECT_NEAR(c.point.x, 2.5f, 0.05f);
    EXPECT_EQ(c.collider.Get(), c.other->GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, TriggerLetsBodiesThroughAndReportsOnlyTriggers) {
    struct Case {
        bool trigger;
        float endX;         // where the ball ends after a second
        const char* event;  // what the ball hears
    };
    for (const Case& tc : {Case{true, 5.0f, "ball.Trigger:gate"}, Case{false, 2.0f, "ball.Collision:gate"}}) {
        SCOPED_TRACE(tc.trigger ? "trigger" : "solid");
        Object* gate = Wall("gate", Vec3(3, 0, 0), Vec3(1, 1, 10));
        gate->GetComponent<BoxCollider>()->isTrigger = tc.trigger;
        Object* ball = Ball("ball", Vec3(0, 0, 0));
        ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
        Ticks(50);
        const auto got = Take();
        EXPECT_EQ(got, std::vector<std::string>{tc.event});
        EXPECT_NEAR(ball->position().x, tc.endX, 0.06f);
        Destroy(gate);
        Destroy(ball);
        Ticks(1);
    }
}

TEST_F(PhysicsTest, PlayerTouchingAMoverGetsSolidAndTriggerOnBothSides) {
    Object* player = Player(Vec3(0, 75, 0));
    Object* enemy = Enemy("enemy", Vec3(5, 76, 0));
    Ticks(2);
    EXPECT_TRUE(Take().empty());
    // Game code moves the player by its transform (a teleport of its body).
    player->SetPosition(Vec3(4.1f, 75, 0));
    Ticks(3);
    const auto got = Take();
    EXPECT_EQ(Count(got, "player.Collision:enemy"), 1u);
    EXPECT_EQ(Count(got, "player.Trigger:enemy"), 1u);
    EXPECT_EQ(Count(got, "enemy.Collision:player"), 1u);
    EXPECT_EQ(Count(got, "enemy.Trigger:sense"), 1u);
    EXPECT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
    // The enemy is immovable for the player: it is pushed out, the enemy stays.
    EXPECT_FLOAT_EQ(enemy->position().x, 5.0f);
    EXPECT_LT(player->position().x, 4.05f);
    EXPECT_FLOAT_EQ(player->position().y, 75.0f);
    // Staying in touch reports nothing more.
    Ticks(10);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, MoverWalkingIntoThePlayerStopsAndBothSidesHearIt) {
    Player(Vec3(0, 75, 0));
    Object* enemy = Enemy("enemy", Vec3(3, 76, 0));
    enemy->GetComponent<BoxCollider>()->size = Vec3(0.6f);  // inside its circle
    Ticks(1);
    auto* cc = enemy->GetComponent<CharacterController>();
    for (int i = 0; i < 25; ++i) cc->Move(Vec3(-0.1f, 0, 0));
    // Blocked by the player's solid box (not its trigger): 0.5 + radius 0.4 from the centre.
    EXPECT_NEAR(enemy->position().x, 0.9f, 0.01f);
    auto got = Take();
    EXPECT_GE(Count(got, "enemy.Hit:player"), 1u);
    EXPECT_EQ(Count(got, "enemy.Hit:sense"), 0u);
    Ticks(2);
    got = Take();
    EXPECT_EQ(Count(got, "player.Collision:enemy"), 1u);
    EXPECT_EQ(Count(got, "enemy.Collision:player"), 1u);
    EXPECT_EQ(Count(got, "player.Trigger:enemy"), 1u);
    EXPECT_EQ(Count(got, "enemy.Trigger:sense"), 1u);
}

TEST_F(PhysicsTest, PairsRemovedByAnEarlierHandlerAreSkipped) {
    enum class Removal { Destroy, Deactivate };
    for (Removal removal : {Removal::Destroy, Removal::Deactivate}) {
        SCOPED_TRACE(removal == Removal::Destroy ? "destroy" : "deactivate");
        Wall("wall", Vec3(2, 0, 0), Vec3(1, 1, 20));
        Object* a = Ball("a", Vec3(0, 0, -3));
        Object* b = Ball("b", Vec3(0, 0, 3));
        // Both hit the wall in the same step; whoever hears first removes the other.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            self->GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 0));
            Ref<Object> partner(other);
            self->GetComponent<ContactProbe>()->onContact = [partner, removal](ContactProbe*) {
                if (Object* o = partner.TryGet(); o && o->activeInHierarchy()) {
                    if (removal == Removal::Destroy)
                        Destroy(o);
                    else
                        o->SetActive(false);
                }
            };
        }
        Ticks(40);
        const auto got = Take();
        ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
        EXPECT_TRUE(got[0] == "a.Collision:wall" || got[0] == "b.Collision:wall");
        for (auto& o : std::vector(engine.activeScene().roots())) Destroy(o.get());
        Ticks(1);
    }
}

TEST_F(PhysicsTest, MoverSlidesAlongAWallAndReportsIt) {
    Object* wall = Wall("wall", Vec3(2, 0, 0), Vec3(1, 1, 20));
    Object* e = Enemy("enemy", Vec3(0, 76, 0));
    auto* cc = e->GetComponent<CharacterController>();
    Ticks(1);
    // Diagonally into the wall: x stops at the face, z keeps going.
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 30; ++i) flags = cc->Move(Vec3(0.1f, 0, 0.1f));
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_NEAR(e->position().x, 1.5f - 0.4f, 0.01f);
    EXPECT_NEAR(e->position().z, 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(e->position().y, 76.0f);
    const auto got = Take();
    EXPECT_GE(Count(got, "enemy.Hit:wall"), 1u);
    // Sliding along it is one touch: one solid contact.
    EXPECT_EQ(Count(got, "enemy.Collision:wall"), 1u);
    EXPECT_EQ(got.size(), Count(got, "enemy.Hit:wall") + 1);
    const ControllerColliderHit& hit = e->GetComponent<ContactProbe>()->lastHit;
    EXPECT_EQ(hit.gameObject.Get(), wall);
    EXPECT_TRUE(hit.gameObject->CompareTag("Wall"));
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 0.01f);
    ASSERT_EQ(cc->lastHits().size(), 1u);
    // Moving away is free and reports nothing.
    EXPECT_EQ(cc->Move(Vec3(-0.5f, 0, 0)), CollisionFlags::None);
    EXPECT_NEAR(e->position().x, 0.6f, 0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(cc->lastHits().empty());
    // Back into it: a new touch.
    cc->Move(Vec3(1, 0, 0));
    EXPECT_EQ(Take(), (std::vector<std::string>{"enemy.Hit:wall", "enemy.Collision:wall"}));
    EXPECT_NEAR(e->GetComponent<ContactProbe>()->lastCollision.normal.x, -1.0f, 1e-4f);
}

// Moves its mover back out on the first hit it hears of, and adds a component
// while it is being told.
class StepsBackOnHit : public Behaviour<StepsBackOnHit> {
    PE_COMPONENT(StepsBackOnHit)
  public:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        heard.push_back(hit.gameObject->name());
        if (heard.size() > 1) return;
        gameObject()->AddComponent<ContactProbe>();
        hit.controller->Move(Vec3(-0.5f, 0, -0.5f));
    }
    std::vector<std::string> heard;
};

TEST_F(PhysicsTest, AHookThatMovesTheMoverAgainStillHearsEveryHitOfTheFirstMove) {
    // A corner: one diagonal Move meets both walls.
    Wall("east", Vec3(2, 0, 0), Vec3(1, 1, 20));
    Wall("north", Vec3(0, 0, 2), Vec3(20, 1, 1));
    Object* e = Object::Create("mover");
    e->AddComponent<CharacterController>()->radius = 0.4f;
    auto* probe = e->AddComponent<StepsBackOnHit>();
    auto* cc = e->GetComponent<CharacterController>();
    Ticks(1);
    e->SetPosition(Vec3(1.0f, 0, 1.0f));
    cc->Move(Vec3(1, 0, 1));
    ASSERT_EQ(probe->heard.size(), 2u) << ::testing::PrintToString(probe->heard);
    EXPECT_NE(probe->heard[0], probe->heard[1]);
    // The component added meanwhile hears the contacts that follow, not the
    // hits; the step back is the last Move.
    EXPECT_EQ(Take(), (std::vector<std::string>{"mover.Collision:east", "mover.Collision:north"}));
    EXPECT_TRUE(cc->lastHits().empty());
    EXPECT_NEAR(e->position().x, 1.5f - 0.4f - 0.5f, 0.01f);
    // A Move that no hook follows keeps its hits.
    probe->heard.clear();
    probe->heard.push_back("before");
    cc->Move(Vec3(1, 0, 0));
    ASSERT_EQ(cc->lastHits().size(), 1u);
    EXPECT_EQ(cc->lastHits()[0].gameObject->name(), "east");
}

// Hits go only to the components whose class hears them; which those are is
// learnt and kept, and must follow components that come, go or are switched.
TEST_F(PhysicsTest, EveryComponentThatHearsHitsHearsEachHitAsComponentsComeAndGo) {
    Wall("wall", Vec3(2, 0, 0), Vec3(1, 1, 20));
    Object* e = Enemy("mover", Vec3(0.5f, 0, 0));  // a mover, a deaf box and a probe
    auto* cc = e->GetComponent<CharacterController>();
    auto* first = e->GetComponent<ContactProbe>();
    Ticks(1);
    auto bump = [&] {
        e->SetPosition(Vec3(0.5f, 0, 0));
        cc->Move(Vec3(1, 0, 0));
        return Count(Take(), "mover.Hit:wall");
    };
    EXPECT_EQ(bump(), 1u);
    EXPECT_EQ(bump(), 1u);
    ContactProbe* second = e->AddComponent<ContactProbe>();
    EXPECT_EQ(bump(), 2u);
    first->SetEnabled(false);
    EXPECT_EQ(bump(), 1u);
    first->SetEnabled(true);
    EXPECT_EQ(bump(), 2u);
    Destroy(second);
    Ticks(1);
    EXPECT_EQ(bump(), 1u);
}

TEST_F(PhysicsTest, MoverIsNotTrappedInAColliderItStartsIn) {
    Wall("wall", Vec3(0, 0, 0), Vec3(4, 1, 4));
    Object* e = Enemy("enemy", Vec3(0.5f, 0, 0));
    Ticks(1);
    auto* cc = e->GetComponent<CharacterController>();
    for (int i = 0; i < 40; ++i) cc->Move(Vec3(0.1f, 0, 0));
    EXPECT_NEAR(e->position().x, 4.5f, 1e-3f);
    // Back into it from outside: stopped at its face.
    Take();
    cc->Move(Vec3(-3, 0, 0));
    EXPECT_NEAR(e->position().x, 2.4f, 0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"enemy.Hit:wall", "enemy.Collision:wall"}));
}

TEST_F(PhysicsTest, MoversIgnoreTriggersAndTheirOwnColliders) {
    Object* zone = Wall("zone", Vec3(2, 0, 0), Vec3(1, 1, 10));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Object* e = Enemy("enemy", Vec3(0, 0, 0));
    e->GetComponent<BoxCollider>()->size = Vec3(3);  // larger than its own circle
    Ticks(1);
    e->GetComponent<CharacterController>()->Move(Vec3(4, 0, 0));
    EXPECT_NEAR(e->position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(Take().empty());
}

// Box2D is told where a mover is only when a dynamic body may meet it: after
// a long walk away from every body, whatever comes along finds the mover where
// it is now and nothing where it started.
TEST_F(PhysicsTest, MoversAreMetWhereTheyAreAfterWalkingAwayFromEveryBody) {
    enum class Meet { BodiesRushIn, PlayerIsPutBesideIt, MoversWalkIn, ItLosesItsMover, ItBecomesABody };
    for (Meet meet : {Meet::BodiesRushIn, Meet::PlayerIsPutBesideIt, Meet::MoversWalkIn,
                      Meet::ItLosesItsMover, Meet::ItBecomesABody}) {
        SCOPED_TRACE(static_cast<int>(meet));
        Object* enemy = Enemy("enemy", Vec3(0, 0, 0));
        Object* player = Player(Vec3(30, 0, -20));
        Ticks(1);
        auto* cc = enemy->GetComponent<CharacterController>();
        for (int i = 0; i < 50; ++i) {
            cc->Move(Vec3(0.2f, 0, 0));
            Ticks(1);
        }
        ASSERT_NEAR(enemy->position().x, 10.0f, 1e-3f);
        EXPECT_TRUE(Take().empty());
        // Balls from afar at 25 units a second: one through where the enemy
        // started goes on, one at where it is stops short of its box.
        auto rushIn = [&](float stopsBefore) {
            auto rush = [&](const std::string& name, float x) {
                Object* o = Ball(name, Vec3(x, 0, -20));
                o->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 25));
                return o;
            };
            Object* past = rush("past", 0);
            Object* ball = rush("ball", 10);
            Ticks(60);
            const auto got = Take();
            EXPECT_EQ(Count(got, "ball.Collision:enemy"), 1u);
            EXPECT_GT(past->position().z, 5.0f);
            EXPECT_LT(ball->position().z, stopsBefore);
            return got;
        };
        switch (meet) {
            case Meet::BodiesRushIn: {
                const auto got = rushIn(-0.85f);
                EXPECT_EQ(Count(got, "enemy.Collision:ball"), 1u);
                EXPECT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
                break;
            }
            case Meet::PlayerIsPutBesideIt: {
                player->SetPosition(Vec3(10, 0, -0.85f));
                Ticks(3);
                const auto got = Take();
                EXPECT_EQ(Count(got, "player.Collision:enemy"), 1u);
                EXPECT_EQ(Count(got, "player.Trigger:enemy"), 1u);
                EXPECT_EQ(Count(got, "enemy.Collision:player"), 1u);
                EXPECT_EQ(Count(got, "enemy.Trigger:sense"), 1u);
                EXPECT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
                EXPECT_LT(player->position().z, -0.9f);
                break;
            }
            case Meet::MoversWalkIn: {
                Object* past = Enemy("past", Vec3(0, 0, -5));
                Object* other = Enemy("other", Vec3(10, 0, -5));
                for (int i = 0; i < 50; ++i) {
                    past->GetComponent<CharacterController>()->Move(Vec3(0, 0, 0.2f));
                    other->GetComponent<CharacterController>()->Move(Vec3(0, 0, 0.2f));
                    Ticks(1);
                }
                EXPECT_NEAR(past->position().z, 5.0f, 1e-3f);
                EXPECT_NEAR(other->position().z, -0.9f, 0.01f);  // its box and the circle
                const auto got = Take();
                EXPECT_GE(Count(got, "other.Hit:enemy"), 1u);
                EXPECT_EQ(Count(got, "other.Collision:enemy"), 1u);
                EXPECT_EQ(Count(got, "enemy.Collision:other"), 1u);
                EXPECT_EQ(Count(got, "past.Hit:enemy"), 0u);
                break;
            }
            case Meet::ItLosesItsMover: {
                // Its box stays behind as a static collider, where the enemy is.
                cc->SetEnabled(false);
                const auto got = rushIn(-0.95f);
                EXPECT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
                break;
            }
            case Meet::ItBecomesABody: {
                // A body that was a mover's moves on from where the mover was.
                enemy->AddComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 1));
                Ticks(1);
                cc->SetEnabled(false);
                Ticks(10);
                EXPECT_NEAR(enemy->position().x, 10.0f, 1e-3f);
                EXPECT_NEAR(enemy->position().z, 0.2f, 0.01f);
                break;
            }
        }
        for (auto& o : std::vector(engine.activeScene().roots())) Destroy(o.get());
        Ticks(1);
    }
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    Object* ball = Ball("ball", Vec3(0, 1, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3(1, 0, 0));
    Ticks(1);
    EXPECT_NEAR(ball->position().x, 0.02f, 1e-4f);
    ball->SetPosition(Vec3(10, 3, 10));
    Ticks(1);
    EXPECT_NEAR(ball->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(ball->position().z, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ball->position().y, 3.0f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // A teleport into a wall is resolved by the step and reported.
    Wall("wall", Vec3(20, 0, 10), Vec3(1, 1, 1));
    Ticks(1);
    ball->SetPosition(Vec3(19.8f, 3, 10));
    Ticks(5);
    EXPECT_EQ(Take(), std::vector<std::string>{"ball.Collision:wall"});
    EXPECT_LT(ball->position().x, 19.5f);
}

TEST_F(PhysicsTest, VelocityAndDrag) {
    Object* still = Ball("still", Vec3(0, 0, 0));
    Object* damped = Ball("damped", Vec3(10, 0, 0));
    // Set before the bodies exist (before any step): kept and used.
    still->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 5, 8));
    auto* drb = damped->GetComponent<Rigidbody>();
    drb->drag = 2;
    drb->SetVelocity(Vec3(0, 0, 8));
    EXPECT_EQ(still->GetComponent<Rigidbody>()->velocity(), Vec3(0, 0, 8));
    Ticks(50);  // one second
    EXPECT_NEAR(still->position().z, 8.0f, 0.01f);
    EXPECT_NEAR(still->GetComponent<Rigidbody>()->velocity().z, 8.0f, 1e-4f);
    // Damping v' = -2v: about 8 e^-2 after a second, about (8 - that) / 2 travelled.
    EXPECT_NEAR(drb->velocity().z, 8 * std::exp(-2.0f), 0.1f);
    EXPECT_NEAR(damped->position().z, (8 - 8 * std::exp(-2.0f)) / 2, 0.15f);
    EXPECT_FLOAT_EQ(damped->position().x, 10.0f);
}

TEST_F(PhysicsTest, BoxBoundsFollowTransformAndLossyScale) {
    Object* parent = Object::Create("parent");
    parent->SetLocalScale(Vec3(2));
    Object* o = Object::Create("box", parent);
    o->SetPosition(Vec3(1, 10, 0));
    o->SetEulerAngles(Vec3(0, 90, 0));
    auto* box = o->AddComponent<BoxCollider>();
    box->size = Vec3(1, 2, 3);
    box->center = Vec3(0, 0.5f, 0);
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.center.y, 11, 1e-4f);  // centre raised by 0.5 x scale 2
    // Turned a quarter: the z side lies along x.
    EXPECT_NEAR(b.size().x, 6, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
    EXPECT_TRUE(b.Contains(Vec3(3.9f, 12.9f, 0.9f)));
    EXPECT_FALSE(b.Contains(Vec3(4.1f, 11, 0)));
}

TEST_F(PhysicsTest, CollidersFollowScaleWithoutRepeatingTheContact) {
    Object* wall = Wall("wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
    wall->SetLocalScale(Vec3(0));
    Object* ball = Ball("ball", Vec3(1.2f, 0, 0));
    Ticks(3);
    EXPECT_TRUE(Take().empty());  // a zero-sized collider touches nothing
    // Growing in, step after step, while the ball touches it: one contact.
    for (int i = 1; i <= 20; ++i) {
        wall->SetLocalScale(Vec3(1.0f + 0.05f * i));
        Ticks(1);
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"ball.Collision:wall"}));
    // Pushed out by the grown wall (half size 1, radius 0.5).
    EXPECT_GT(ball->position().x, 1.45f);
}

// A mover's circle, after its object was placed, turned or scaled: a ball set
// down next to where the circle should be is touched only if it is there.
TEST_F(PhysicsTest, AMoversCircleFollowsItsObjectsPlacementTurnAndScale) {
    struct Case {
        const char* what;
        Vec3 center;
        Vec3 moveTo;
        float yaw;
        float scale;
        Vec3 ball;
        bool touched;
    };
    const Case cases[] = {
        {"centred, out of reach", Vec3(0), Vec3(0), 0, 1, Vec3(1.2f, 0, 0), false},
        {"centred, grown into reach", Vec3(0), Vec3(0), 0, 2, Vec3(1.2f, 0, 0), true},
        {"centred, moved and turned", Vec3(0), Vec3(5, 0, 0), 90, 1, Vec3(5.9f, 0, 0), true},
        {"off centre", Vec3(1, 0, 0), Vec3(0), 0, 1, Vec3(1.9f, 0, 0), true},
        {"off centre, the centre's old place", Vec3(1, 0, 0), Vec3(0), 0, 1, Vec3(-0.9f, 0, 0), false},
        {"off centre, turned half round", Vec3(1, 0, 0), Vec3(0), 180, 1, Vec3(-1.9f, 0, 0), true},
        {"off centre, turned and moved", Vec3(1, 0, 0), Vec3(5, 0, 0), 180, 1, Vec3(3.1f, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* mover = Object::Create("mover");
        auto* cc = mover->AddComponent<CharacterController>();
        cc->radius = 0.5f;
        cc->center = c.center;
        mover->AddComponent<ContactProbe>();
        Ticks(2);
        mover->SetPosition(c.moveTo);
        mover->SetRotation(QuatFromEuler(Vec3(0, c.yaw, 0)));
        mover->SetLocalScale(Vec3(c.scale));
        Ticks(1);
        Object* ball = Ball("ball", c.ball, 0.5f);
        Ticks(3);
        EXPECT_EQ(Count(Take(), "ball.Collision:mover"), c.touched ? 1u : 0u);
        Destroy(ball);
        Destroy(mover);
        Ticks(1);
        Take();
    }
}

TEST_F(PhysicsTest, InactiveAndDestroyedCollidersLeaveTheWorld) {
    Object* wall = Wall("wall", Vec3(2, 0, 0), Vec3(1, 1, 10));
    Object* e = Enemy("enemy", Vec3(0, 0, 0));
    auto* cc = e->GetComponent<CharacterController>();
    Ticks(1);
    EXPECT_EQ(engine.physics().bodyCount(), 2u);
    wall->SetActive(false);
    Ticks(1);
    EXPECT_EQ(engine.physics().bodyCount(), 1u);
    cc->Move(Vec3(3, 0, 0));
    EXPECT_NEAR(e->position().x, 3.0f, 1e-4f);
    cc->Move(Vec3(-3, 0, 0));
    wall->SetActive(true);
    Ticks(1);
    cc->Move(Vec3(3, 0, 0));
    EXPECT_NEAR(e->position().x, 1.1f, 0.01f);
    // Inactive movers do not move.
    e->SetActive(false);
    EXPECT_EQ(cc->Move(Vec3(-1, 0, 0)), CollisionFlags::None);
    EXPECT_NEAR(e->position().x, 1.1f, 0.01f);
    Destroy(wall);
    Destroy(e);
    Ticks(1);
    EXPECT_EQ(engine.physics().bodyCount(), 0u);
    EXPECT_EQ(engine.physics().colliderCount(), 0u);
}

TEST_F(PhysicsTest, AComponentThatLeftTheWorldDoesNotReachTheRecordNowInItsPlace) {
    Object* a = Ball("a", Vec3(0, 0, 0));
    auto* rbA = a->GetComponent<Rigidbody>();
    rbA->SetVelocity(Vec3(1, 0, 0));
    Ticks(1);
    rbA->SetEnabled(false);  // its body record's slot is freed for the next body
    Object* b = Ball("b", Vec3(10, 0, 0));
    auto* rbB = b->GetComponent<Rigidbody>();
    rbB->SetVelocity(Vec3(0, 0, 5));
    Ticks(1);
    EXPECT_EQ(a->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(b->GetComponent<SphereCollider>()->attachedRigidbody(), rbB);
    EXPECT_NEAR(rbA->velocity().x, 1.0f, 1e-4f);  // the velocity it kept, not b's
    EXPECT_NEAR(rbA->velocity().z, 0.0f, 1e-4f);
    rbA->SetEnabled(true);
    Ticks(1);
    EXPECT_EQ(a->GetComponent<SphereCollider>()->attachedRigidbody(), rbA);
    EXPECT_NEAR(rbB->velocity().z, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, CopiesOfATemplateCollideOnTheirOwn) {
    Object* tmpl = Object::CreateTemplate("Fish");
    tmpl->AddComponent<CharacterController>();
    tmpl->AddComponent<BoxCollider>();
    tmpl->AddComponent<ContactProbe>();
    Object* player = Player(Vec3(0, 0, 0));
    Object* copy = Instantiate(Ref<Object>(tmpl), Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    Ticks(1);
    EXPECT_EQ(engine.physics().bodyCount(), 2u);  // the template is not simulated
    player->SetPosition(Vec3(4.2f, 0, 0));
    Ticks(2);
    const auto got = Take();
    EXPECT_EQ(Count(got, "Fish(Clone).Collision:player"), 1u);
    EXPECT_EQ(Count(got, "player.Trigger:Fish(Clone)"), 1u);
    (void)copy;
}

TEST_F(PhysicsTest, HandlerErrorsAreLoggedAndTheOtherSideStillHears) {
    ScopedLogCapture logs;
    Wall("wall", Vec3(2, 0, 0), Vec3(1, 1, 10))->AddComponent<ContactProbe>();
    Object* ball = Ball("ball", Vec3(0, 0, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
    ball->GetComponent<ContactProbe>()->onContact = [](ContactProbe*) {
        throw MissingReferenceError("gone");
    };
    Ticks(30);
    EXPECT_EQ(Count(Take(), "wall.Collision:ball"), 1u);
    EXPECT_TRUE(logs.Contains("error in ContactProbe.OnCollisionEnter on \"ball\": gone"));
}

}  // namespace
