// Objects, components, the hook order, destruction and copies.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace pe;

namespace {

// Points at the running test's list and is null outside a test. The fixture's calls is destroyed
// before its engine, so hooks that run while the engine goes down must find null here and not a
// dead list.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it receives as "<object>.<hook>".
class Probe : public Behaviour<Probe> {
    PE_COMPONENT(Probe)
  public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    // Recorded before the callback runs, so an Update whose callback throws still appears in the
    // list.
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate(this);
    }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnGUI() override { Record("OnGUI"); }
    void OnDestroy() override { Record("OnDestroy"); }
    std::function<void(Probe*)> onUpdate;
    // Handles to an object and to a component, there so that the copy test can check how both
    // kinds are remapped.
    Ref<Object> partner;
    Ref<Probe> partnerProbe;
    int value = 0;

  private:
    // The name is read at the moment of the call, so a renamed object records its later hooks
    // under the new name.
    void Record(const char* hook) {
        if (g_calls) g_calls->push_back(name() + "." + hook);
    }
};

// Records only the frame hooks its class has, beside classes that lack them.
class UpdateOnly : public Behaviour<UpdateOnly> {
    PE_COMPONENT(UpdateOnly)
  public:
    // No null check is needed as in Probe: this hook runs only within a frame, while the fixture's
    // list is set.
    void Update() override { g_calls->push_back(name() + ".Update"); }
};
class GuiOnly : public Behaviour<GuiOnly> {
    PE_COMPONENT(GuiOnly)
  public:
    void OnGUI() override { g_calls->push_back(name() + ".OnGUI"); }
};
class NoFrameHooks : public Behaviour<NoFrameHooks> {
    PE_COMPONENT(NoFrameHooks)
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // Empties the list as it returns it, so the next check sees only what was called since.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(CoreTest, HookOrderOverTheLifeOfAComponent) {
    Object* o = Object::Create("a");
    o->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // 0.02 s is exactly one physics step, hence the single FixedUpdate. Start waits for this first
    // frame and comes before it.
    engine.Frame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.OnGUI"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable"}));
    engine.Frame(0.02);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    // Destroy only marks the object, so OnEnable from the line above is the only hook recorded
    // until the next frame.
    Destroy(o);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable"}));
    Ref<Object> handle(o);
    EXPECT_TRUE(handle.IsAlive());  // destruction waits for the end of the frame
    engine.Frame(0.02);
    // The marked object still takes part in this frame. Only the last two calls matter here:
    // OnDisable, then OnDestroy.
    auto frame = Take();
    EXPECT_EQ(frame.back(), "a.OnDestroy");
    EXPECT_EQ(frame[frame.size() - 2], "a.OnDisable");
    EXPECT_FALSE(handle.IsAlive());
    // Using a handle to a destroyed object throws, so the caller gets an error it can catch and
    // not a dangling pointer.
    EXPECT_THROW(handle->name(), MissingReferenceError);
}

TEST_F(CoreTest, InactiveObjectIsAwokenOnFirstActivation) {
    Object* parent = Object::Create("p");
    parent->SetActive(false);
    // The child's own flag is on, but its parent is inactive. Awake therefore waits until the
    // whole chain is active, and then OnEnable follows it at once.
    Object* child = Object::Create("c", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(CoreTest, PhysicsTicksFollowTheAccumulator) {
    Object::Create("a")->AddComponent<Probe>();
    Take();
    int fixed = 0;
    for (int i = 0; i < 10; ++i) {
        // A frame of 0.05 s holds two and a half steps, so the remainder has to carry over from
        // frame to frame. Dropping it would give 2 steps a frame and 20 in all.
        engine.Frame(0.05);  // 0.5 s in all: 25 ticks of 0.02 s
        for (auto& c : Take()) fixed += c == "a.FixedUpdate";
    }
    EXPECT_EQ(fixed, 25);
    engine.Frame(5.0);  // a long frame is capped at 1/3 s
    int capped = 0;
    for (auto& c : Take()) capped += c == "a.FixedUpdate";
    // 1/3 s divided by 0.02 s is 16.7, so 16 whole steps run. Without the cap, 5 s would ask for
    // 250.
    EXPECT_EQ(capped, 16);
}

TEST_F(CoreTest, DestroyAndDeactivateDuringDispatchSkipTheRest) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    c->AddComponent<Probe>();
    // This frame also gets the three Start calls out of the way before the list is emptied.
    engine.Frame(0.001);  // no physics tick
    Take();
    // a was created first, so its Update runs ahead of b and c and can still affect them within
    // the same pass.
    pa->onUpdate = [&](Probe*) {
        b->SetActive(false);
        Destroy(c);
    };
    engine.Frame(0.001);
    auto frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "b.Update"), 0);
    // c was only marked: it still runs this frame and goes away at its end.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "c.Update"), 1);
    EXPECT_EQ(frame.back(), "c.OnDestroy");
    EXPECT_EQ(Find("c"), nullptr);
}

TEST_F(CoreTest, ErrorGuardAbandonsOnlyTheFailingCallback) {
    ScopedLogCapture log;
    Object* a = Object::Create("bad");
    // The throw must end only this Update. The object's OnGUI, the other object and the next frame
    // all go on, and the callback is tried again, so two frames log two errors.
    a->AddComponent<Probe>()->onUpdate = [](Probe*) { throw MissingReferenceError("gone"); };
    Object::Create("good")->AddComponent<Probe>();
    Take();
    engine.Frame(0.001);
    engine.Frame(0.001);
    auto frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "good.Update"), 2);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "bad.OnGUI"), 2);  // the frame went on
    EXPECT_EQ(log.Count("error in Probe.Update on \"bad\": gone"), 2);
}

TEST_F(CoreTest, InstantiateCopiesTreeAndRemapsHandlesInsideIt) {
    // A template is not active, so the probes added to it and its child run no hooks of their own.
    Object* tmpl = Object::CreateTemplate("Fish");
    Object* fin = Object::Create("fin", tmpl);
    auto* rootProbe = tmpl->AddComponent<Probe>();
    auto* finProbe = fin->AddComponent<Probe>();
    Object* outside = Object::Create("outside");
    // The root's two handles point inside the tree and must lead to the copy's own child
    // afterwards. The one on the fin points outside and must not change.
    rootProbe->partner = fin;
    rootProbe->partnerProbe = finProbe;
    rootProbe->value = 7;
    finProbe->partner = outside;
    Take();
    EXPECT_FALSE(tmpl->activeInHierarchy());

    Object* copy = Instantiate(tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name(), "Fish(Clone)");
    EXPECT_EQ(copy->GetChild(0)->name(), "fin");
    EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
    auto* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->partner.Get(), copy->GetChild(0));
    EXPECT_EQ(p->partnerProbe.Get(), copy->GetChild(0)->GetComponent<Probe>());
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->partner.Get(), outside);  // outside the tree: kept
    // Created hooks on the copy: every Awake before every OnEnable.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Fish(Clone).Awake", "fin.Awake", "Fish(Clone).OnEnable",
                                                "fin.OnEnable"}));
}

TEST_F(CoreTest, SceneLoadsAtEndOfFrameAndKeepsPersistentObjects) {
    engine.RegisterScene("one", [] { Object::Create("first")->AddComponent<Probe>(); });
    engine.RegisterScene("two", [] { Object::Create("second")->AddComponent<Probe>(); });
    engine.LoadSceneNow("one");
    // Created while scene "one" is active, so without DontDestroyOnLoad it would go when "two"
    // replaces it.
    Object* keeper = Object::Create("keeper");
    DontDestroyOnLoad(keeper);
    Take();
    engine.LoadScene("two");
    // LoadScene only asks for the change; the old scene's objects remain until the frame below
    // ends.
    EXPECT_NE(Find("first"), nullptr);
    engine.Frame(0.001);
    EXPECT_EQ(Find("first"), nullptr);
    EXPECT_NE(Find("second"), nullptr);
    EXPECT_NE(Find("keeper"), nullptr);
    EXPECT_EQ(engine.activeScene().name(), "two");
}

TEST_F(CoreTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    engine.RegisterScene("big",
                         std::vector<SceneStep>{[] { Object::Create("s1"); }, [] { Object::Create("s2"); }});
    auto op = engine.LoadSceneAsync("big");
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    // Loading waits at 0.9 and none of the scene's steps has run, which is why "s1" cannot be
    // found yet.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Find("s1"), nullptr);
    op->allowSceneActivation = true;
    // Once activation is allowed, a single frame runs both steps and completes the operation.
    engine.Frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(Find("s2"), nullptr);
}

TEST_F(CoreTest, FindByPathAndTransformsFollowParents) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    a->SetPosition(Vec3(10, 0, 0));
    a->SetLocalScale(Vec3(2));
    b->SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_EQ(Find("a/b"), b);
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12.
    EXPECT_NEAR(b->position().x, 12.0f, 1e-5);
    // A quarter turn about y takes +x to -z, so the scaled offset (2, 0, 0) becomes (0, 0, -2).
    a->SetEulerAngles(Vec3(0, 90, 0));
    EXPECT_NEAR(b->position().z, -2.0f, 1e-4);
    // With its parent gone, the child takes the parent's scale of 2 into its own local scale,
    // which keeps its size in the world.
    b->SetParent(nullptr);
    EXPECT_NEAR(b->position().z, -2.0f, 1e-4);  // world placement kept
    EXPECT_NEAR(b->localScale().x, 2.0f, 1e-5);
}

}  // namespace

namespace {

TEST_F(CoreTest, FrameHooksReachOnlyClassesThatHaveThemInOrder) {
    // Classes without a hook drop out of its pass after their first frame; the
    // others keep their order, also when added later and when copied from a
    // live object (whose copies run their hooks like any other).
    Object* a = Object::Create("a");
    a->AddComponent<NoFrameHooks>();
    a->AddComponent<UpdateOnly>();
    Object* b = Object::Create("b");
    b->AddComponent<GuiOnly>();
    b->AddComponent<NoFrameHooks>();
    Object* c = Object::Create("c");
    c->AddComponent<Probe>();
    Take();
    // Passes run one after another over all objects, so the list is grouped by hook first and by
    // order of creation within a hook.
    const std::vector<std::string> each{"c.FixedUpdate", "a.Update", "c.Update", "b.OnGUI", "c.OnGUI"};
    engine.Frame(0.02);
    std::vector<std::string> first{"c.Start"};
    first.insert(first.end(), each.begin(), each.end());
    EXPECT_EQ(Take(), first);
    // Two more frames show that the order still holds once the classes without a hook have left
    // its pass.
    for (int frame = 0; frame < 2; ++frame) {
        engine.Frame(0.02);
        EXPECT_EQ(Take(), each);
    }
    // Copies a live object and not a template. The copy is renamed before the frame, so its call
    // reads "d.OnGUI", and it comes last because it was added last.
    Object* d = Instantiate(Ref<Object>(b));
    d->SetName("d");
    Object::Create("e")->AddComponent<UpdateOnly>();
    engine.Frame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.FixedUpdate", "a.Update", "c.Update", "e.Update",
                                                "b.OnGUI", "c.OnGUI", "d.OnGUI"}));
}

TEST_F(CoreTest, EnablingDuringAPassRunsThoseThePassHasNotReachedYet) {
    // Registration order a, b, c, d, e; b and d start the pass disabled. During
    // c's Update: a is disabled and re-enabled (it already ran), b is enabled
    // (already passed: waits), d is enabled (not reached: runs), e is disabled.
    std::vector<Probe*> p;
    for (const char* n : {"a", "b", "c", "d", "e"}) p.push_back(Object::Create(n)->AddComponent<Probe>());
    // Runs the first frame with all five enabled, so that Start is done and the next frame shows
    // only the effect of the switching.
    engine.Frame(0.001);
    p[1]->SetEnabled(false);
    p[3]->SetEnabled(false);
    Take();
    p[2]->onUpdate = [&](Probe*) {
        p[0]->SetEnabled(false);
        p[0]->SetEnabled(true);
        p[1]->SetEnabled(true);
        p[3]->SetEnabled(true);
        p[4]->SetEnabled(false);
        p[2]->onUpdate = nullptr;
    };
    engine.Frame(0.001);
    auto frame = Take();
    std::vector<std::string> updates;
    for (auto& call : frame)
        if (call.ends_with(".Update")) updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));
    engine.Frame(0.001);
    updates.clear();
    for (auto& call : Take())
        if (call.ends_with(".Update")) updates.push_back(call);
    // b runs again in its old place between a and c and not at the end, so disabling and enabling
    // keep the order. e stays off.
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));
}

TEST_F(CoreTest, CachedWorldPlacementMatchesTheChainOfLocalPlacements) {
    // Three levels, each moved, turned and scaled unevenly.
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    Object* c = Object::Create("c", b);
    auto place = [](Object* o, Vec3 p, Vec3 euler, Vec3 s) {
        o->SetLocalPosition(p);
        o->SetLocalEulerAngles(euler);
        o->SetLocalScale(s);
    };
    // Scale applies first, then rotation, then translation. The cached matrices have to match this
    // order.
    auto local = [](const Object* o) {
        return glm::translate(Mat4(1), o->localPosition()) * glm::mat4_cast(o->localRotation()) *
               glm::scale(Mat4(1), o->localScale());
    };
    auto expectNear = [](const Mat4& m, const Mat4& want) {
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) EXPECT_NEAR(m[col][row], want[col][row], 1e-4f) << col << row;
    };
    place(a, Vec3(3, -1, 2), Vec3(10, 40, -20), Vec3(2, 1, 0.5f));
    place(b, Vec3(-1, 4, 0.5f), Vec3(-30, 5, 60), Vec3(1, 3, 1));
    place(c, Vec3(0.5f, 0, -2), Vec3(0, -75, 15), Vec3(0.25f, 1, 2));
    // The first round fills the caches. The second reads again after only the top object has
    // moved, so a stale matrix further down would fail the comparison.
    for (int round = 0; round < 2; ++round) {
        // The parent stands on the left. Uneven scale under a turned child gives shear, which no
        // single position, rotation and scale could express, so whole matrices are compared.
        const Mat4 want = local(a) * local(b) * local(c);
        expectNear(c->localToWorldMatrix(), want);
        expectNear(c->worldToLocalMatrix(), glm::inverse(want));
        const Vec3 p = c->position();
        const Vec3 fromParent = b->TransformPoint(c->localPosition());
        EXPECT_NEAR(glm::distance(p, Vec3(want[3])), 0, 1e-4f);
        // Compared exactly, unlike the checks around it: both ways of asking for the same point
        // must give the same bits.
        EXPECT_EQ(p, fromParent);
        EXPECT_NEAR(glm::distance(c->InverseTransformPoint(p), Vec3(0)), 0, 1e-4f);
        // Moving the top of the chain reaches the bottom on the next read.
        place(a, Vec3(-6, 2, 1), Vec3(80, -10, 5), Vec3(1, 0.5f, 4));
    }
    // A folder at the origin places its children where their own placement
    // says, until the folder itself moves.
    Object* folder = Object::Create("folder");
    Object* item = Object::Create("item", folder);
    place(item, Vec3(2, 0, -3), Vec3(0, 35, 0), Vec3(1.5f));
    // Exact equality again: a parent with no movement, turn or scale must add no rounding to its
    // child's placement.
    EXPECT_EQ(item->position(), item->localPosition());
    EXPECT_EQ(item->rotation(), item->localRotation());
    expectNear(item->localToWorldMatrix(), local(item));
    // Moving the folder after its child has been read must end the shortcut of the untouched
    // folder and bring its placement into the result.
    place(folder, Vec3(1, 1, 1), Vec3(0, 90, 0), Vec3(2));
    expectNear(item->localToWorldMatrix(), local(folder) * local(item));
    EXPECT_NEAR(glm::distance(item->position(), Vec3((local(folder) * local(item))[3])), 0, 1e-4f);
    // The dot product of two unit quaternions is 1 only when they agree in rotation and in sign.
    EXPECT_NEAR(glm::dot(item->rotation(), folder->rotation() * item->localRotation()), 1, 1e-5f);
    // The folder's scale of 2 times the item's 1.5 gives 3.
    EXPECT_NEAR(item->lossyScale().x, 3, 1e-5f);
}

}  // namespace
