// The movers' grid: what a query finds as entries are added, moved across
// cells and buckets, widened past the cell limit and removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/plane_grid.h"

using pe::detail::ColliderRecord;
using pe::detail::PlaneGrid;

namespace {

b2AABB Box(float x0, float y0, float x1, float y1) {
    b2AABB b;
    b.lowerBound = b2Vec2(x0, y0);
    b.upperBound = b2Vec2(x1, y1);
    return b;
}

// Stand-ins for collider records: the grid only hands the pointers back.
ColliderRecord* Tag(int i) {
    return reinterpret_cast<ColliderRecord*>(static_cast<uintptr_t>(0x1000 + 16 * i));
}

std::vector<ColliderRecord*> Found(PlaneGrid& grid, const b2AABB& box, const void* skipOwner = nullptr) {
    std::vector<PlaneGrid::Found> out{{Tag(99)}};  // the query replaces what was there
    grid.Query(box, out, skipOwner);
    std::vector<ColliderRecord*> colliders;
    for (const auto& f : out) colliders.push_back(f.collider);
    return colliders;
}

TEST(PhysicsGrid, QueriesFindOverlappingEntriesOnceInRegistrationOrder) {
    PlaneGrid grid;
    const float c = PlaneGrid::kCellSize;
    // Inserted out of order; each spans some cells, two straddle cell edges.
    grid.Insert(Tag(3), Box(-0.5f, -0.5f, 0.5f, 0.5f), 3);
    grid.Insert(Tag(1), Box(c - 1, 0.2f, c + 1, 0.4f), 1);
    grid.Insert(Tag(2), Box(10 * c, 10 * c, 10 * c + 1, 10 * c + 1), 2);
    grid.Insert(Tag(0), Box(-3 * c, -3 * c, 3 * c, 3 * c), 0);  // 7 x 7 cells, listed in each

    struct Case {
        const char* what;
        b2AABB box;
        std::vector<ColliderRecord*> want;
    };
    const Case cases[] = {
        {"the origin", Box(-0.1f, -0.1f, 0.1f, 0.1f), {Tag(0), Tag(3)}},
        {"across a cell edge", Box(c - 0.2f, 0, c + 0.2f, 1), {Tag(0), Tag(1)}},
        {"touching bounds count", Box(0.5f, 0.5f, 0.7f, 0.7f), {Tag(0), Tag(3)}},
        {"a cell away", Box(10 * c + 0.5f, 10 * c + 0.5f, 10 * c + 0.6f, 10 * c + 0.6f), {Tag(2)}},
        {"the same cell, no overlap", Box(10 * c + 2, 10 * c + 2, 10 * c + 3, 10 * c + 3), {}},
        {"nowhere", Box(-40 * c, 40 * c, -39 * c, 41 * c), {}},
        {"a reach over everything", Box(-1000, -1000, 1000, 1000), {Tag(0), Tag(1), Tag(2), Tag(3)}},
    };
    for (const Case& k : cases) EXPECT_EQ(Found(grid, k.box), k.want) << k.what;
    EXPECT_EQ(grid.size(), 4u);
    // A query leaves out the entries of the body asking.
    int body;
    grid.Insert(Tag(4), Box(0, 0, 0.2f, 0.2f), 4, &body);
    EXPECT_EQ(Found(grid, Box(0, 0, 0.1f, 0.1f), &body), (std::vector<ColliderRecord*>{Tag(0), Tag(3)}));
    EXPECT_EQ(Found(grid, Box(0, 0, 0.1f, 0.1f)), (std::vector<ColliderRecord*>{Tag(0), Tag(3), Tag(4)}));
}

TEST(PhysicsGrid, AQueryHandsBackTheCircleWhereItWasLastPlacedAndNoSensor) {
    PlaneGrid grid;
    int object;
    auto circle = [&](float x, float y, float r, bool solid = true) {
        return PlaneGrid::Shape{&object, b2Vec2(x, y), r, solid};
    };
    const uint32_t id = grid.Insert(Tag(1), Box(0, 0, 1, 1), 1, nullptr, circle(0.5f, 0.5f, 0.5f));
    grid.Insert(Tag(2), Box(0, 0, 2, 2), 2);  // not round
    std::vector<PlaneGrid::Found> out;
    grid.Query(Box(0.4f, 0.4f, 0.6f, 0.6f), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].collider, Tag(1));
    EXPECT_EQ(out[0].object, &object);
    EXPECT_EQ(out[0].center, b2Vec2(0.5f, 0.5f));
    EXPECT_EQ(out[0].radius, 0.5f);
    EXPECT_LT(out[1].radius, 0);
    // Moved within its cell and across cells: the circle moves with the bounds.
    for (float x : {1.0f, 3 * PlaneGrid::kCellSize}) {
        grid.Update(id, Box(x, 0, x + 1, 1), circle(x + 0.5f, 0.5f, 0.5f));
        grid.Query(Box(x + 0.4f, 0.4f, x + 0.6f, 0.6f), out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].center, b2Vec2(x + 0.5f, 0.5f)) << x;
    }
    // A sensor is not found, by its shape or once made one; solid again, it is.
    grid.Update(id, Box(0, 0, 1, 1), circle(0.5f, 0.5f, 0.5f, false));
    EXPECT_EQ(Found(grid, Box(0.4f, 0.4f, 0.6f, 0.6f)), std::vector<ColliderRecord*>{Tag(2)});
    grid.SetSolid(id, true);
    EXPECT_EQ(Found(grid, Box(0.4f, 0.4f, 0.6f, 0.6f)), (std::vector<ColliderRecord*>{Tag(1), Tag(2)}));
    grid.SetSolid(id, false);
    EXPECT_EQ(Found(grid, Box(0.4f, 0.4f, 0.6f, 0.6f)), std::vector<ColliderRecord*>{Tag(2)});
}

TEST(PhysicsGrid, ArenaWallsAreFoundAlongTheirWholeLengthAndNowhereElse) {
    // The four walls around an arena 260 units square, 6 units thick, as the
    // maps make them; a mover of radius 1 asks about its reach.
    PlaneGrid grid;
    const float h = 130, t = 6;
    grid.Insert(Tag(0), Box(-h - t, h, h + t, h + t), 0);    // north
    grid.Insert(Tag(1), Box(-h - t, -h - t, h + t, -h), 1);  // south
    grid.Insert(Tag(2), Box(h, -h - t, h + t, h + t), 2);    // east
    grid.Insert(Tag(3), Box(-h - t, -h - t, -h, h + t), 3);  // west
    grid.Insert(Tag(4), Box(-0.5f, -0.5f, 0.5f, 0.5f), 4);   // a creature in the middle
    auto reach = [](float x, float y) { return Box(x - 1, y - 1, x + 1, y + 1); };
    struct Case {
        const char* what;
        b2AABB box;
        std::vector<ColliderRecord*> want;
    };
    const Case cases[] = {
        {"the middle", reach(0, 0), {Tag(4)}},
        {"near the north wall's west end", reach(-128, 129.5f), {Tag(0)}},
        {"near the north wall's middle", reach(0, 129.5f), {Tag(0)}},
        {"in the north-east corner", reach(129.5f, 129.5f), {Tag(0), Tag(2)}},
        {"near the south wall", reach(57, -129.2f), {Tag(1)}},
        {"near the west wall", reach(-129.5f, -77), {Tag(3)}},
        {"a little way in from the east wall", reach(127, 33), {}},
        {"the whole arena", Box(-200, -200, 200, 200), {Tag(0), Tag(1), Tag(2), Tag(3), Tag(4)}},
    };
    for (const Case& k : cases) EXPECT_EQ(Found(grid, k.box), k.want) << k.what;
}

TEST(PhysicsGrid, MovedEntriesAreFoundOnlyWhereTheyAreNow) {
    PlaneGrid grid;
    const float c = PlaneGrid::kCellSize;
    const uint32_t mover = grid.Insert(Tag(1), Box(0, 0, 1, 1), 1);
    const uint32_t still = grid.Insert(Tag(2), Box(0.5f, 0.5f, 1.5f, 1.5f), 2);
    // Small steps within a cell and over many cells (each bucket it leaves must drop it).
    for (int i = 1; i <= 200; ++i) {
        const float x = 0.37f * static_cast<float>(i);
        grid.Update(mover, Box(x, 0, x + 1, 1));
        const auto atMover = Found(grid, Box(x + 0.4f, 0.4f, x + 0.6f, 0.6f));
        ASSERT_FALSE(atMover.empty()) << "step " << i;
        EXPECT_EQ(atMover.front(), Tag(1)) << "step " << i;
    }
    EXPECT_EQ(Found(grid, Box(0.1f, 0.1f, 0.2f, 0.2f)), std::vector<ColliderRecord*>{});
    EXPECT_EQ(Found(grid, Box(1.2f, 1.2f, 1.3f, 1.3f)), std::vector<ColliderRecord*>{Tag(2)});
    // Growing past the cell limit and shrinking back.
    grid.Update(mover, Box(-100 * c, -1, 100 * c, 1));
    EXPECT_EQ(Found(grid, Box(-50 * c, 0, -50 * c + 0.1f, 0.1f)), std::vector<ColliderRecord*>{Tag(1)});
    EXPECT_EQ(Found(grid, Box(1.2f, 0.9f, 1.3f, 1.3f)), (std::vector<ColliderRecord*>{Tag(1), Tag(2)}));
    grid.Update(mover, Box(5 * c, 5 * c, 5 * c + 1, 5 * c + 1));
    EXPECT_EQ(Found(grid, Box(-50 * c, 0, -50 * c + 0.1f, 0.1f)), std::vector<ColliderRecord*>{});
    EXPECT_EQ(Found(grid, Box(5 * c, 5 * c, 5 * c + 0.1f, 5 * c + 0.1f)),
              std::vector<ColliderRecord*>{Tag(1)});
    // A removed entry is gone everywhere, and its id is given out again.
    grid.Remove(mover);
    EXPECT_EQ(Found(grid, Box(5 * c, 5 * c, 5 * c + 0.1f, 5 * c + 0.1f)), std::vector<ColliderRecord*>{});
    EXPECT_EQ(Found(grid, Box(-1000, -1000, 1000, 1000)), std::vector<ColliderRecord*>{Tag(2)});
    EXPECT_EQ(grid.Insert(Tag(3), Box(0, 0, 1, 1), 3), mover);
    grid.Remove(still);
    EXPECT_EQ(Found(grid, Box(0, 0, 2, 2)), std::vector<ColliderRecord*>{Tag(3)});
    EXPECT_EQ(grid.size(), 1u);
}

TEST(PhysicsGrid, ManyEntriesSharingBucketsStayApart) {
    // More cells in use than buckets: cells share buckets, queries still tell them apart.
    PlaneGrid grid;
    const float c = PlaneGrid::kCellSize;
    const int side = 80;
    for (int i = 0; i < side * side; ++i) {
        const float x = static_cast<float>(i % side) * c + 1, y = static_cast<float>(i / side) * c + 1;
        grid.Insert(Tag(i), Box(x, y, x + 1, y + 1), static_cast<uint64_t>(i));
    }
    for (int i = 0; i < side * side; i += 97) {
        const float x = static_cast<float>(i % side) * c + 1.5f, y = static_cast<float>(i / side) * c + 1.5f;
        EXPECT_EQ(Found(grid, Box(x, y, x, y)), std::vector<ColliderRecord*>{Tag(i)}) << i;
    }
}

TEST(PhysicsGrid, ACrowdInOneCellIsFoundWhileItComesAndGoes) {
    // More entries in a cell than a bucket holds in place.
    PlaneGrid grid;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 12; ++i) {
        const float x = 0.1f * static_cast<float>(i);
        ids.push_back(grid.Insert(Tag(i), Box(x, 0, x + 0.05f, 0.05f), static_cast<uint64_t>(i)));
    }
    auto all = [&] { return Found(grid, Box(0, 0, 2, 1)); };
    std::vector<ColliderRecord*> want;
    for (int i = 0; i < 12; ++i) want.push_back(Tag(i));
    EXPECT_EQ(all(), want);
    // Moving one inside the cell keeps its new bounds, in place or spilled.
    for (int i : {0, 11}) {
        grid.Update(ids[static_cast<size_t>(i)], Box(3, 3, 3.1f, 3.1f));
        EXPECT_EQ(Found(grid, Box(2.9f, 2.9f, 3.0f, 3.0f)), std::vector<ColliderRecord*>{Tag(i)});
        grid.Update(ids[static_cast<size_t>(i)],
                    Box(0.1f * static_cast<float>(i), 0, 0.1f * static_cast<float>(i) + 0.05f, 0.05f));
    }
    EXPECT_EQ(all(), want);
    for (int i : {0, 5, 11, 1}) {
        grid.Remove(ids[static_cast<size_t>(i)]);
        want.erase(std::find(want.begin(), want.end(), Tag(i)));
        EXPECT_EQ(all(), want) << "without " << i;
    }
}

TEST(PhysicsGrid, FarOffAndNotANumberBoundsDoNotBreakIt) {
    PlaneGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    const uint32_t lost = grid.Insert(Tag(1), Box(nan, nan, nan, nan), 1);
    grid.Insert(Tag(2), Box(huge, huge, huge + 1, huge + 1), 2);
    grid.Insert(Tag(3), Box(0, 0, 1, 1), 3);
    EXPECT_EQ(Found(grid, Box(0.5f, 0.5f, 0.6f, 0.6f)), std::vector<ColliderRecord*>{Tag(3)});
    EXPECT_EQ(Found(grid, Box(huge, huge, huge, huge)), std::vector<ColliderRecord*>{Tag(2)});
    EXPECT_EQ(Found(grid, Box(-1000, -1000, 1000, 1000)), std::vector<ColliderRecord*>{Tag(3)});
    grid.Update(lost, Box(0.2f, 0.2f, 0.3f, 0.3f));
    EXPECT_EQ(Found(grid, Box(0, 0, 1, 1)), (std::vector<ColliderRecord*>{Tag(1), Tag(3)}));
    grid.Remove(lost);
    EXPECT_EQ(grid.size(), 2u);
}

}  // namespace
