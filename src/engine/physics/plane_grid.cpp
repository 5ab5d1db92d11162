/*
 * Sorts boxes on the plane into square cells, hashed into a fixed number of buckets, so that a
 * query reads the lists near its box instead of the whole set. An entry's id indexes three
 * parallel arrays: its cells and order, the data tested in the query loop, and the answer handed
 * back. Insert and Update link the id into the buckets of its cells, or into one separate list
 * when it covers too many; Update and Remove unlink through the stored cells, which must therefore
 * match what was linked. Query gathers candidates, drops repeats and misses, and returns the rest
 * in a fixed order.
 */
#include "engine/physics/plane_grid.h"

#include <algorithm>
#include <cmath>

namespace pe::detail {

namespace {
constexpr uint32_t kBucketBits = 12;
constexpr uint32_t kNearCells = 9;  // a query covering at most this many cells prefetches their buckets
constexpr float kCellLimit = float(1 << 24);  // far-off (or not-a-number) bounds share the edge cells

[[gnu::always_inline]] inline int CellCoord(float v) {
    const float c = v * (1.0f / PlaneGrid::kCellSize);
    // Written as a negated comparison so that a NaN, which fails every ordered comparison, also
    // ends here and never reaches the integer conversion.
    if (!(c > -kCellLimit)) return -(1 << 24);
    if (!(c < kCellLimit)) return 1 << 24;
    const int i = static_cast<int>(c);  // towards zero; floor below
    // The conversion rounds towards zero, so negative fractions need one less: -2.3 becomes -2 and
    // then -3, while -2.0 stays -2.
    return c < static_cast<float>(i) ? i - 1 : i;
}

// Touching counts; bounds that are not numbers overlap nothing.
bool Overlap(const b2AABB& a, const b2AABB& b) {
    // Single & evaluates all four comparisons without branching, which suits the query loop.
    return (b.lowerBound.x <= a.upperBound.x) & (b.lowerBound.y <= a.upperBound.y) &
           (a.lowerBound.x <= b.upperBound.x) & (a.lowerBound.y <= b.upperBound.y);
}
}  // namespace

PlaneGrid::PlaneGrid() : buckets_(size_t(1) << kBucketBits), spill_(size_t(1) << kBucketBits), found_(64) {}

void PlaneGrid::AddToBucket(uint32_t bucket, uint32_t id) {
    Bucket& b = buckets_[bucket];
    // Two cells of one entry may share a bucket: list it there once.
    for (uint32_t i = 0; i < b.count; ++i)
        if (IdAt(bucket, i) == id) return;
    // The first kInlineIds ids sit in the bucket itself and later ones in its spill list; count
    // covers both.
    if (b.count < kInlineIds)
        b.ids[b.count] = id;
    else
        spill_[bucket].push_back(id);
    ++b.count;
}

void PlaneGrid::DropFromBucket(uint32_t bucket, uint32_t id) {
    Bucket& b = buckets_[bucket];
    for (uint32_t i = 0; i < b.count; ++i) {
        if (IdAt(bucket, i) != id) continue;
        // The last id fills the hole, so order within a bucket is not kept; Query sorts its
        // results anyway. If the id is not found nothing happens, as when two cells of one entry
        // share a bucket and the first call has already removed it.
        IdAt(bucket, i) = IdAt(bucket, b.count - 1);
        if (b.count > kInlineIds) spill_[bucket].pop_back();
        --b.count;
        return;
    }
}

[[gnu::always_inline]] inline PlaneGrid::CellRange PlaneGrid::CellsOf(const b2AABB& box) {
    CellRange r;
    r.x0 = CellCoord(box.lowerBound.x);
    r.y0 = CellCoord(box.lowerBound.y);
    // Keeps the range at least one cell wide when the upper bound is below the lower one or is not
    // a number.
    r.x1 = std::max(r.x0, CellCoord(box.upperBound.x));
    r.y1 = std::max(r.y0, CellCoord(box.upperBound.y));
    return r;
}

uint32_t PlaneGrid::BucketOf(int x, int y) {
    // The casts to unsigned make negative coordinates wrap in a defined way, and the shift mixes
    // high bits into the low ones the mask keeps. Distant cells may share a bucket; the overlap
    // test in Query rejects the strangers.
    const uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return (h ^ (h >> 15)) & ((1u << kBucketBits) - 1);
}

void PlaneGrid::Link(uint32_t id) {
    Entry& e = entries_[id];
    // Remembered in the entry, so that Unlink looks in the same place this call linked it.
    e.wide = e.cells.count() > kMaxCells;
    if (e.wide) {
        wide_.push_back(id);
        return;
    }
    for (int y = e.cells.y0; y <= e.cells.y1; ++y)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) AddToBucket(BucketOf(x, y), id);
}

void PlaneGrid::Unlink(uint32_t id) {
    const Entry& e = entries_[id];
    if (e.wide) {
        auto it = std::find(wide_.begin(), wide_.end(), id);
        if (it == wide_.end()) return;
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    for (int y = e.cells.y0; y <= e.cells.y1; ++y)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) DropFromBucket(BucketOf(x, y), id);
}

void PlaneGrid::Take(uint32_t id, const b2AABB& box) {
    // The entry must not be linked at this point, since its old cells are overwritten here.
    hot_[id].bounds = box;
    entries_[id].cells = CellsOf(box);
    Link(id);
}

uint32_t PlaneGrid::Insert(ColliderRecord* collider, const b2AABB& bounds, uint64_t order, const void* owner,
                           const Shape& shape) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        // The three arrays grow together, so one id is valid in all of them.
        id = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        hot_.emplace_back();
        answers_.emplace_back();
    }
    entries_[id] = Entry{};
    entries_[id].order = order;
    Hot& h = hot_[id];
    h = Hot{};
    h.owner = owner;
    h.solid = shape.solid ? 1 : 0;
    answers_[id] = Found{collider, shape.object, shape.center, shape.radius};
    Take(id, bounds);
    return id;
}

void PlaneGrid::Update(uint32_t id, const b2AABB& bounds) {
    const CellRange cells = CellsOf(bounds);
    // A small move usually stays in the same cells, and then only the bounds change and no bucket
    // is touched.
    if (cells == entries_[id].cells) {
        hot_[id].bounds = bounds;
        return;
    }
    // Has to come before Take, as it needs the old cells to find the listings.
    Unlink(id);
    Take(id, bounds);
}

void PlaneGrid::Update(uint32_t id, const b2AABB& bounds, const Shape& shape) {
    // The collider, owner and order stay as Insert set them.
    Found& f = answers_[id];
    f.object = shape.object;
    f.center = shape.center;
    f.radius = shape.radius;
    hot_[id].solid = shape.solid ? 1 : 0;
    Update(id, bounds);
}

void PlaneGrid::Remove(uint32_t id) {
    Unlink(id);
    entries_[id] = Entry{};
    hot_[id] = Hot{};
    // The null collider left here marks the id as free for Query's full scan.
    answers_[id] = Found{};
    free_.push_back(id);
}

void PlaneGrid::Query(const b2AABB& box, std::vector<Found>& out, const void* skipOwner) {
    out.clear();
    size_t n = 0;
    if (++stamp_ == 0) {  // the stamps wrapped: none may look current
        for (Hot& h : hot_) h.stamp = 0;
        stamp_ = 1;
    }
    // Written always and counted when it is new, solid, overlaps and is not
    // the asker's: few branches.
    auto consider = [&](uint32_t id) {
        // An entry spanning several cells turns up in several buckets; the stamp lets it count
        // once per query.
        Hot& h = hot_[id];
        const bool fresh = h.stamp != stamp_;
        h.stamp = stamp_;
        found_[n] = id;
        // A rejected id is simply overwritten by the next candidate, because n does not advance. A
        // null skipOwner excludes nobody, not even entries whose owner is null.
        n += fresh & (h.solid != 0) & Overlap(h.bounds, box) & (h.owner != skipOwner || !skipOwner);
    };
    // Room for every id of a list before it is read.
    auto room = [&](size_t more) {
        // consider writes found_[n] even for an id it rejects, so there must be space for the
        // whole list, not just for the hits.
        if (n + more > found_.size()) [[unlikely]]
            found_.resize(2 * (n + more));
    };
    const CellRange cells = CellsOf(box);
    // With 20 entries, a box covering more than 20 + kMaxCells cells takes this path. It also
    // reaches the wide entries, which are not read separately here.
    if (cells.count() > int64_t(entries_.size()) + kMaxCells) {
        // A reach wider than the grid holds: reading every entry is cheaper.
        room(entries_.size());
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (answers_[id].collider) consider(id);
    } else {
        // The buckets are asked for together, before the walls are read: their
        // cache misses overlap rather than follow one another.
        uint32_t near[kNearCells];
        const bool few = cells.count() <= int64_t(kNearCells);
        if (few) {
            uint32_t k = 0;
            for (int y = cells.y0; y <= cells.y1; ++y)
                for (int x = cells.x0; x <= cells.x1; ++x) {
                    near[k] = BucketOf(x, y);
                    __builtin_prefetch(&buckets_[near[k]]);
                    ++k;
                }
        }
        room(wide_.size());
        for (uint32_t id : wide_) consider(id);
        uint32_t k = 0;
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x) {
                // near was filled in this same y-then-x order, so the running index matches the
                // cell.
                const uint32_t b = few ? near[k++] : BucketOf(x, y);
                const Bucket& bucket = buckets_[b];
                room(bucket.count);
                const uint32_t inlined = std::min(bucket.count, kInlineIds);
                for (uint32_t i = 0; i < inlined; ++i) consider(bucket.ids[i]);
                if (bucket.count > kInlineIds) [[unlikely]]
                    for (uint32_t id : spill_[b]) consider(id);
            }
    }
    auto before = [this](uint32_t a, uint32_t b) {
        // Equal orders fall back to the id, so the result does not depend on how ids lie in the
        // buckets.
        return entries_[a].order != entries_[b].order ? entries_[a].order < entries_[b].order : a < b;
    };
    if (n <= 8) {
        // A handful (the common case): sorted in place.
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && before(found_[j], found_[j - 1]); --j)
                std::swap(found_[j], found_[j - 1]);
    } else {
        // Only the first n ids belong to this query; the rest of found_ is leftover scratch.
        std::sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(n), before);
    }
    for (size_t i = 0; i < n; ++i) out.push_back(answers_[found_[i]]);
}

}  // namespace pe::detail
