// A uniform grid over the plane for the character mover's look-ups.
//
// Each entry is a fixture's bounds at its body's current placement. A cell
// (kCellSize units square) hashes into a fixed table of buckets; an entry is
// listed in every bucket its bounds reach, so a query reads only the buckets
// of the cells it covers, and moving an entry within its cells only rewrites
// its bounds. Unlike a bounding-volume tree, nothing is rebalanced when movers
// move, and a query costs the same however many movers there are elsewhere.
// An entry over more than kMaxCells cells sits in one list that every query
// reads; the limit is set above what a wall along a side of the arena covers
// (about seventy cells by two or three), so that only the queries near a wall
// read it. Buckets and scratch lists keep their capacity, so a running scene
// allocates nothing here.
//
// What a query reads of every entry it meets (bounds, owner, whether it is
// solid) is kept apart from the rest, 32 bytes an entry, so that a crowd's
// entries stay in the nearest cache; a round fixture's circle comes back with
// what a query finds, so a mover sweeps against it without reading the
// collider's records.
#pragma once
#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

namespace pe::detail {

struct ColliderRecord;

/// What a grid entry stands for besides its bounds: the object its collider
/// sits on, a round fixture's circle in the world (radius < 0 for any other
/// shape), and whether it is solid (a sensor is never found).
struct GridShape {
    const void* object = nullptr;
    b2Vec2 center{0, 0};
    float radius = -1;
    bool solid = true;
};

/// What a grid query hands back of an entry it found.
struct GridFound {
    ColliderRecord* collider = nullptr;
    const void* object = nullptr;  ///< The collider's object.
    b2Vec2 center{0, 0};           ///< A round fixture's centre in the world.
    float radius = -1;             ///< Below 0: not a circle (read the collider).
};

class PlaneGrid {
  public:
    static constexpr uint32_t kNone = ~0u;
    static constexpr float kCellSize = 4.0f;
    static constexpr int kMaxCells = 256;

    PlaneGrid();

    using Shape = GridShape;
    /// What a query hands back of an entry it found.
    using Found = GridFound;

    /// Lists a collider's fixture with its bounds; `order` sorts query results (the
    /// collider's registration id) and `owner` names its body for Query to
    /// leave out. Returns the entry's id.
    uint32_t Insert(ColliderRecord* collider, const b2AABB& bounds, uint64_t order,
                    const void* owner = nullptr, const Shape& shape = {});
    /// New bounds for an entry (its shape kept, or given anew).
    void Update(uint32_t id, const b2AABB& bounds);
    void Update(uint32_t id, const b2AABB& bounds, const Shape& shape);
    /// A sensor is left out of queries; a solid entry is found again.
    void SetSolid(uint32_t id, bool solid) { hot_[id].solid = solid ? 1 : 0; }
    void Remove(uint32_t id);
    /// The solid entries whose bounds overlap `box` (touching counts), each once,
    /// in `order`, but for those of `skipOwner`; replaces the contents of `out`.
    void Query(const b2AABB& box, std::vector<Found>& out, const void* skipOwner = nullptr);
    /// The bounds an entry was last given.
    const b2AABB& bounds(uint32_t id) const { return hot_[id].bounds; }
    /// Number of entries (tests).
    size_t size() const { return entries_.size() - free_.size(); }

  private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange& o) const = default;
        int64_t count() const { return int64_t(x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    // Read for every entry a query meets.
    struct alignas(32) Hot {
        b2AABB bounds{};
        const void* owner = nullptr;
        uint32_t stamp = 0;
        uint32_t solid = 1;
    };
    // Read for the entries it finds, or when an entry is moved.
    struct Entry {
        uint64_t order = 0;
        CellRange cells;
        bool wide = false;
    };
    // A bucket holds its first few ids itself, so a query reading it touches
    // one cache line; the rest spill into a list of its own.
    static constexpr uint32_t kInlineIds = 7;
    struct alignas(32) Bucket {
        uint32_t count = 0;
        uint32_t ids[kInlineIds] = {};
    };
    static CellRange CellsOf(const b2AABB& box);
    static uint32_t BucketOf(int x, int y);
    void Link(uint32_t id);
    void Unlink(uint32_t id);
    void Take(uint32_t id, const b2AABB& box);

    std::vector<Hot> hot_;
    std::vector<Found> answers_;  // by id: what a query hands back (no collider: a free id)
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint32_t& IdAt(uint32_t bucket, uint32_t i) {
        return i < kInlineIds ? buckets_[bucket].ids[i] : spill_[bucket][i - kInlineIds];
    }
    void AddToBucket(uint32_t bucket, uint32_t id);
    void DropFromBucket(uint32_t bucket, uint32_t id);

    std::vector<Bucket> buckets_;
    std::vector<std::vector<uint32_t>> spill_;  // by bucket: its ids past the inline ones
    std::vector<uint32_t> wide_;
    std::vector<uint32_t> found_;  // Query's scratch list (kept long enough for the lists it reads)
    uint32_t stamp_ = 0;
};

}  // namespace pe::detail
