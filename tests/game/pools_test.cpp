// The generic pool's circular search and the instance pool's copies, search
// order by name and usage log.
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/GameUtil.h"
#include "game/pools/InstancePool.h"
#include "game/pools/ObjectPool.h"

using namespace pe;

namespace {

using Item = std::shared_ptr<int>;

// Every item's value is its creation index, so an int read from a pool tells which item of `made`
// was handed out. The returned function captures `this`, so the factory has to outlive the pool
// and must not be moved or copied while the pool can still call it.
struct CountingFactory {
    std::vector<Item> made;
    std::function<Item()> fn() {
        return [this] {
            // The size is read before the push appends, so the first item is 0, the second 1, and
            // so on.
            made.push_back(std::make_shared<int>(static_cast<int>(made.size())));
            return made.back();
        };
    }
};

// Takes `n` items and never releases them, so they stay in use for the pool even though the local
// pointers are gone. The ids come back in the order the search found them.
std::vector<int> Take(ObjectPool<Item>& pool, int n) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(*pool.GetItem());
    return ids;
}

}  // namespace

TEST(ObjectPool, HandsOutCircularlyStartingAfterTheLastOne) {
    struct Case {
        int size;
        std::vector<int> order;
    };
    // The cursor rests at 0 in a new pool and the search begins one past it. With three items it
    // visits 1, 2 and then wraps to 0; with a single item it wraps at once and finds that item.
    for (const Case& c : {Case{1, {0}}, Case{2, {1, 0}}, Case{3, {1, 2, 0}}, Case{5, {1, 2, 3, 4, 0}}}) {
        SCOPED_TRACE(c.size);
        CountingFactory f;
        ObjectPool<Item> pool(f.fn(), c.size);
        EXPECT_EQ(pool.Count(), c.size);
        EXPECT_EQ(Take(pool, c.size), c.order);
        EXPECT_EQ(pool.CountUsedItems(), c.size);
    }
}

TEST(ObjectPool, GrowsOnlyWhenEveryItemIsInUse) {
    CountingFactory f;
    ObjectPool<Item> pool(f.fn(), 3);
    EXPECT_EQ(Take(pool, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(*pool.GetItem(), 3);  // all in use: a fourth is made
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.LastIndex(), 0);  // growth leaves the cursor alone
    // `made` holds the same shared pointers as the pool, so this releases the item with id 2 by
    // identity.
    pool.ReleaseItem(f.made[2]);
    EXPECT_EQ(*pool.GetItem(), 2);  // search starts at 1 (in use) and finds 2
    EXPECT_EQ(pool.Count(), 4);

    CountingFactory g;
    ObjectPool<Item> empty(g.fn(), 0);
    EXPECT_EQ(empty.Count(), 0);
    // With nothing to search, the request has to make an item, which is id 0 and counts as used
    // straight away.
    EXPECT_EQ(*empty.GetItem(), 0);
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.CountUsedItems(), 1);
}

TEST(ObjectPool, ReleasingTwiceOrReleasingStrangersIsIgnored) {
    CountingFactory f;
    ObjectPool<Item> pool(f.fn(), 2);
    Item a = pool.GetItem();
    Item b = pool.GetItem();
    pool.ReleaseItem(a);
    pool.ReleaseItem(a);
    pool.ReleaseItem(std::make_shared<int>(1));  // equal value, not the same item
    EXPECT_EQ(pool.CountUsedItems(), 1);
    // An item may also come back wrapped in `std::any`. The wrapped type has to be the pool's item
    // type: the string below makes the cast throw, and the pool keeps its two items.
    pool.ReleaseItem(std::any(b));
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_THROW(pool.ReleaseItem(std::any(std::string("not an item"))), std::bad_any_cast);
    EXPECT_EQ(pool.Count(), 2);
}

namespace {

// Gives the tests a live engine with one pool component, a parent and two templates. The GameUtil
// singleton is reset on both sides of a test so that a catalogue loaded by one cannot reach the
// next. The pointers are borrowed and never deleted here.
class InstancePoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameUtil::ResetInstance();
        // The root has to be there before the component is added, because the pool reads its
        // catalogue during AddComponent.
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
        pe::Object* holder = pe::Object::Create("InstancePool");
        pool = holder->AddComponent<InstancePool>();
        parent = pe::Object::Create("Parent");
        // Off the origin, so that world and local positions differ: a copy wrongly placed at local
        // (1, 2, 3) would stand at world (101, 2, 3).
        parent->SetPosition(pe::Vec3(100, 0, 0));
        orb = pe::Object::CreateTemplate("ExpPoint");
        bubble = pe::Object::CreateTemplate("Bubble");
        engine.Frame(0.02);
    }
    void TearDown() override { GameUtil::ResetInstance(); }
    pe::Engine engine;
    InstancePool* pool = nullptr;
    pe::Object* parent = nullptr;
    pe::Object* orb = nullptr;
    pe::Object* bubble = nullptr;
};

}  // namespace

TEST_F(InstancePoolTest, CreationPublishesThePoolAndLoadsTheCatalogue) {
    EXPECT_EQ(InstancePool::Instance.TryGet(), pool);
    ASSERT_TRUE(GameUtil::GetInstance().speiesData.HasValue());
    EXPECT_EQ(GameUtil::GetInstance().speiesData.Count(), 19);
}

TEST_F(InstancePoolTest, MissingCatalogueKeepsThePreviousTreeAndLogs) {
    // Copies of a JsonValue share the tree behind them, so comparing the addresses of `raw()`
    // later tells a kept tree from a reloaded one with equal content.
    const pe::JsonValue before = GameUtil::GetInstance().speiesData;
    engine.resources().ClearRoots();
    pe::ScopedLogCapture log;
    auto* second = pe::Object::Create("InstancePool2")->AddComponent<InstancePool>();
    // The newer pool takes over `Instance` even though its catalogue could not be read.
    EXPECT_EQ(InstancePool::Instance.TryGet(), second);
    EXPECT_EQ(log.sink().Lines(),
              std::vector<std::string>{"catalogue: the text resource \"Json/Test\" is missing; "
                                       "no species data is loaded"});
    ASSERT_TRUE(GameUtil::GetInstance().speiesData.HasValue());
    EXPECT_EQ(&GameUtil::GetInstance().speiesData.raw(), &before.raw());  // the same tree, not a new one
}

TEST_F(InstancePoolTest, UnwarmedTemplateGetsAPoolOfOneUnderTheParent) {
    const pe::Quat turn = pe::QuatAngleAxis(90, pe::Vec3(0, 1, 0));
    pe::Object* copy = InstancePool::CreateObject(orb, parent, pe::Vec3(1, 2, 3), turn);
    EXPECT_EQ(copy->name(), "ExpPoint(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NEAR(glm::distance(copy->position(), pe::Vec3(1, 2, 3)), 0.0f, 1e-4f);
    // A quaternion and its negation are the same rotation, so a dot product of 1 or -1 passes.
    EXPECT_NEAR(std::abs(glm::dot(copy->rotation(), turn)), 1.0f, 1e-4f);
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 1);
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 1);

    // A second request while the first is out makes a second copy.
    pe::Object* other = InstancePool::CreateObject(orb, nullptr);
    EXPECT_NE(other, copy);
    EXPECT_EQ(other->parent(), parent);  // copies of a pool keep the parent it was warmed with
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 2);
}

TEST_F(InstancePoolTest, CopiesAreReusedAndReleasingTwiceOnlyDeactivates) {
    InstancePool::WarmPool(orb, 3, parent, false);
    ASSERT_EQ(parent->childCount(), 3);
    for (auto& child : parent->children()) EXPECT_FALSE(child->activeSelf());

    pe::Object* a = InstancePool::CreateObject(orb, parent, pe::Vec3(5, 0, 5), pe::Quat(1, 0, 0, 0));
    EXPECT_EQ(a, parent->GetChild(1));  // the search starts after position 0
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 1);

    InstancePool::ReleaseObject(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 0);
    // Switched on by hand so that the second release has something visible to do. It deactivates
    // the copy again, while the in-use count stays at 0.
    a->SetActive(true);
    InstancePool::ReleaseObject(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 0);

    // Something the pool never made is only deactivated.
    pe::Object* stranger = pe::Object::Create("Stranger");
    InstancePool::ReleaseObject(stranger);
    EXPECT_FALSE(stranger->activeSelf());

    // All three copies are idle again here, so three requests use them up exactly without making a
    // fourth.
    for (int i = 0; i < 3; ++i) InstancePool::CreateObject(orb, parent);
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 3);  // no growth while idle copies exist
    EXPECT_EQ(parent->childCount(), 3);
}

TEST_F(InstancePoolTest, WarmingTwiceReplacesThePool) {
    InstancePool::WarmPool(orb, 2, parent, false);
    pe::Object* fromFirst = InstancePool::CreateObject(orb, parent);
    InstancePool::WarmPool(orb, 4, parent, false);
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 4);
    // The count belongs to the new pool, which has lent nothing yet; the copy taken from the first
    // pool is not carried over.
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 0);
    EXPECT_EQ(pool->templateCount(), 1);
    InstancePool::ReleaseObject(fromFirst);  // goes back to the first pool
    EXPECT_FALSE(fromFirst->activeSelf());
    EXPECT_EQ(pool->GetinstanceLookUpLength(orb), 0);
    // Replacing a pool destroys nothing: the two copies of the first stay under the parent beside
    // the four new ones.
    EXPECT_EQ(parent->childCount(), 6);
}

TEST_F(InstancePoolTest, LengthQueriesFindTheFirstTemplateOfThatName) {
    pe::Object* twin = pe::Object::CreateTemplate("ExpPoint");
    InstancePool::WarmPool(bubble, 1, parent, false);
    InstancePool::WarmPool(orb, 2, parent, false);
    InstancePool::WarmPool(twin, 5, parent, false);
    InstancePool::CreateObject(twin, parent);
    // Queries match by name in the order of warming, so asking for `twin` answers with the figures
    // of `orb`: 2 copies and not 5, none in use and not 1. CreateObject goes by the template
    // itself and took its copy from the twin's own pool.
    EXPECT_EQ(pool->GetTemplatePoolLength(twin), 2);
    EXPECT_EQ(pool->GetinstanceLookUpLength(twin), 0);
    EXPECT_EQ(pool->GetTemplatePoolLength(bubble), 1);
    pe::Object* never = pe::Object::CreateTemplate("Never");
    // Asking about a template without a pool answers 0 and does not create one.
    EXPECT_EQ(pool->GetTemplatePoolLength(never), 0);
    EXPECT_EQ(pool->GetinstanceLookUpLength(never), 0);
}

TEST_F(InstancePoolTest, UsageLogIsPrintedOncePerChangeAtTheNextFrameTick) {
    pool->shouldShowLog = true;
    pe::ScopedLogCapture log;
    InstancePool::WarmPool(orb, 2, parent, false);
    InstancePool::WarmPool(bubble, 3, parent, false);
    InstancePool::CreateObject(orb, parent);
    EXPECT_TRUE(log.sink().Lines().empty());
    // Two warmings and one request fall into a single printout, with one line for each template:
    // ExpPoint has 1 of 2 in use, Bubble 0 of 3. The next frame brings no change and so no lines.
    engine.Frame(0.02);
    EXPECT_EQ(log.sink().Lines(), (std::vector<std::string>{
                                      "“游戏对象池”  预制体名称：ExpPoint  1个在被使用，共有2个",
                                      "“游戏对象池”  预制体名称：Bubble  0个在被使用，共有3个",
                                  }));
    engine.Frame(0.02);
    EXPECT_EQ(log.sink().Lines().size(), 2u);

    pool->shouldShowLog = false;
    InstancePool::CreateObject(bubble, parent);
    engine.Frame(0.02);
    EXPECT_EQ(log.sink().Lines().size(), 2u);
}

TEST_F(InstancePoolTest, ReleasingAllSpaceForgetsEveryRecord) {
    InstancePool::WarmPool(orb, 3, parent, false);
    pe::Object* out = InstancePool::CreateObject(orb, parent);
    pool->RealeaseAllSpace();
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 0);
    EXPECT_TRUE(out->activeSelf());  // copies are left as they are
    EXPECT_EQ(parent->childCount(), 3);
    // The pool no longer knows this copy, so it is treated like a stranger and only switched off.
    InstancePool::ReleaseObject(out);
    EXPECT_FALSE(out->activeSelf());

    pe::Object* fresh = InstancePool::CreateObject(orb, parent);
    // The three forgotten copies are not taken up again. A new pool of one is made, which brings
    // the parent to four children.
    EXPECT_EQ(pool->GetTemplatePoolLength(orb), 1);
    EXPECT_EQ(parent->childCount(), 4);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(InstancePoolTest, CopyDestroyedBehindThePoolIsNeverHandedOut) {
    InstancePool::WarmPool(orb, 2, parent, false);
    // A Ref does not keep its object alive, so it can report the destruction once the frame has
    // run.
    pe::Ref<pe::Object> doomed = parent->GetChild(1);  // the next one the search would take
    pe::Destroy(doomed.Get());
    engine.Frame(0.02);
    ASSERT_FALSE(doomed.IsAlive());
    pe::ScopedLogCapture log;
    pe::Object* a = InstancePool::CreateObject(orb, parent);
    pe::Object* b = InstancePool::CreateObject(orb, parent);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->IsBeingDestroyed());
    EXPECT_FALSE(b->IsBeingDestroyed());
    // Two requests were made after the loss, yet it is reported once.
    EXPECT_EQ(log.Count("destroyed outside the pool"), 1);
}
