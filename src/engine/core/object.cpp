#include "engine/core/object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/scheduler.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace detail {
thread_local CloneContext* g_cloneContext = nullptr;
// Converting a weak handle between pointer types locks it each time: the
// owner's own handle is locked once, the first time, and kept.
template <class T>
std::weak_ptr<const void> WeakOfOwned(const T* p, std::weak_ptr<const void>& kept) {
    if (kept.expired()) {
        std::shared_ptr<const void> owner = const_cast<T*>(p)->weak_from_this().lock();
        kept = owner;
    }
    return kept;
}
std::weak_ptr<const void> WeakOf(const Object* o) {
    return o ? WeakOfOwned(o, o->weakSelf_.weak) : std::weak_ptr<const void>();
}
std::weak_ptr<const void> WeakOf(const Component* c) {
    return c ? WeakOfOwned(c, c->weakSelf_.weak) : std::weak_ptr<const void>();
}
}  // namespace detail

namespace {

// Objects whose activity changed in one walk; their hooks run after the walk.
struct ActivationBatch {
    std::vector<Object*> activated;
    std::vector<Object*> deactivated;
};

}  // namespace

Object::~Object() = default;

// The parent or the target scene takes ownership; the caller gets a borrowed pointer. A child
// takes its scene, template flag and live state from the parent. A root goes live here only if the
// target is the active or persistent scene.
Object* Object::Create(std::string name, Object* parent) {
    TouchHierarchy();
    std::shared_ptr<Object> o(new Object());
    o->name_ = std::move(name);
    Object* raw = o.get();
    if (parent) {
        raw->scene_ = parent->scene_;
        raw->isTemplate_ = parent->isTemplate_;
        raw->parent_ = parent;
        parent->children_.push_back(std::move(o));
        if (parent->live_) Engine::Get().RegisterLive(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_ && raw->activeSelf_;
    } else {
        Engine& e = Engine::Get();
        Scene& s = e.targetScene();
        raw->scene_ = &s;
        s.roots_.push_back(std::move(o));
        if (&s == &e.activeScene() || &s == &e.persistentScene()) {
            e.RegisterLive(raw);
            raw->activeInHierarchy_ = raw->activeSelf_;
        }
    }
    return raw;
}

// Ids follow first use: the first tag interned gets 1, the next new one 2, and a known tag gets
// its old id back. They depend on call order, so they can differ between runs.
Object::TagId Object::InternTag(std::string_view tag) {
    static std::unordered_map<std::string, TagId> ids;
    auto it = ids.find(std::string(tag));
    if (it != ids.end()) return it->second;
    const TagId id = static_cast<TagId>(ids.size() + 1);
    ids.emplace(std::string(tag), id);
    return id;
}

void Object::SetTag(std::string t) {
    if (t == tag_) return;
    tag_ = std::move(t);
    tagId_ = InternTag(tag_);
    TouchHierarchy();  // look-ups by tag (the main camera) are kept per epoch
}

// The root goes into the scene's template list and is not registered as live, so SetActive on it
// records the flag and runs no hooks.
Object* Object::CreateTemplate(std::string name) {
    std::shared_ptr<Object> o(new Object());
    o->name_ = std::move(name);
    o->isTemplate_ = true;
    Scene& s = Engine::Get().targetScene();
    o->scene_ = &s;
    Object* raw = o.get();
    s.templates_.push_back(std::move(o));
    return raw;
}

void Object::Attach(std::shared_ptr<Component> c) {
    TouchHierarchy();
    // Set before the engine is told, so that whatever ComponentAttached runs can already reach the
    // object.
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (live_) Engine::Get().ComponentAttached(raw);
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (!live_) return;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes activeInHierarchy_ for the subtree and collects just the objects whose state flips,
// parents before children. Hooks then run in three passes: deactivations, first Awake calls, and
// ComponentAttached. The Awake pass is thus through before ComponentAttached is called for the
// batch.
void Object::RefreshActive(bool parentActive) {
    TouchHierarchy();
    // Work out the new state of the whole subtree first, then run the hooks.
    ActivationBatch batch;
    auto walk = [&](auto& self, Object* o, bool pa) -> void {
        const bool now = pa && o->activeSelf_ && o->live_;
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            (now ? batch.activated : batch.deactivated).push_back(o);
        }
        for (auto& ch : o->children_) self(self, ch.get(), now);
    };
    walk(walk, this, parentActive);
    Engine& e = Engine::Get();
    // Each component list is copied before it is walked: a hook may add components, which would
    // invalidate the iterators, and the copied shared pointers keep the components alive
    // meanwhile.
    for (Object* o : batch.deactivated)
        for (auto& c : std::vector(o->components_)) e.ComponentBecameInactive(c.get(), true);
    for (Object* o : batch.activated)
        for (auto& c : std::vector(o->components_)) {
            // A component wakes once in its life, and an Awake earlier in this pass may have
            // switched this object off again.
            if (!c->awoken_ && o->activeInHierarchy_ && !c->destroyed_) {
                // Marked before the call, so a nested activation from inside Awake does not wake
                // it twice.
                c->awoken_ = true;
                e.Guard(c.get(), "Awake", [&] { c->Awake(); });
            }
        }
    for (Object* o : batch.activated)
        for (auto& c : std::vector(o->components_)) e.ComponentAttached(c.get());
}

// The object joins the end of the new parent's children, or of its scene's list when newParent is
// null. A parent from its own subtree is refused without an error.
void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    TouchHierarchy();
    // Read before the links change, because the world values depend on the old parent chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    std::shared_ptr<Object> self = shared_from_this();
    auto detach = [&](std::vector<std::shared_ptr<Object>>& list) {
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    };
    if (parent_)
        detach(parent_->children_);
    else if (scene_)
        detach(isTemplate_ ? scene_->templates_ : scene_->roots_);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(self);
        scene_ = newParent->scene_;
    } else if (scene_) {
        (isTemplate_ ? scene_->templates_ : scene_->roots_).push_back(self);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // The local scale is the old world scale divided by the parent's, axis by axis: world 6
        // under a parent scaled 2 gives 3. A zero parent axis cannot be divided out, so the world
        // value is used.
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Needed when the local values are kept: the same numbers under another parent mean a new
    // world placement.
    TouchTransform();
    // RefreshActive counts an object that is not live as inactive, so registration has to come
    // first.
    if (newParent && newParent->live_ && !live_) Engine::Get().RegisterLive(this);
    if (live_) RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRangeError("child index " + std::to_string(index) + " out of range on \"" + name_ +
                                   "\"");
    return children_[static_cast<size_t>(index)].get();
}

// Resolves one path segment per level and calls itself for the rest: "a/b" finds "a" here, then
// "b" below it. If the rest is missing under one match, the next child of the same name is tried.
Object* Object::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name_ != head || ch->destroyRequested_) continue;
        if (slash == std::string_view::npos) return ch.get();
        if (Object* found = ch->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Object::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    TouchHierarchy();
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto self = shared_from_this();
    list->erase(std::remove(list->begin(), list->end(), self), list->end());
    // Clamped after the removal, so the limit is the number of other siblings: among four
    // siblings, 10 becomes 3 and the object lands last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
}

void Object::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::TouchTransform() {
    // Marks this subtree's world placement stale. Each cached part is brought up
    // to date only after the same part, or the matrix, of the parent: so the
    // descendants of an object with every part stale are all stale too (and
    // were counted as changed when they became so).
    auto mark = [](auto& self, Object* o) -> void {
        o->worldDirty_ = o->inverseDirty_ = o->orientationDirty_ = o->positionDirty_ = true;
        ++o->version_;
        for (auto& ch : o->children_)
            if (!ch->AllStale()) self(self, ch.get());
    };
    mark(mark, this);
}

namespace {

// Translation * rotation * scale, made directly rather than as the product of
// three matrices (the same values: the terms left out are zeros).
Mat4 Compose(const Vec3& t, const Quat& r, const Vec3& s) {
    const glm::mat3 m = glm::mat3_cast(r);
    return Mat4(Vec4(m[0] * s.x, 0), Vec4(m[1] * s.y, 0), Vec4(m[2] * s.z, 0), Vec4(t, 1));
}

// The product of two placements, whose last rows are (0 0 0 1): the terms of
// that row drop out, and the others are summed in the order of a full product.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int j = 0; j < 3; ++j) r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}

}  // namespace

// Under a parent placed at the origin, unturned and unscaled (a folder of
// objects, most often), the parent's part of each product is left out: it
// would give the same values.
void Object::UpdateWorld() const {
    if (!worldDirty_) return;
    const Mat4 local = Compose(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->worldIsIdentity_ ? local : AffineProduct(parent_->world_, local);
    } else {
        world_ = local;
    }
    worldIsIdentity_ = world_ == Mat4(1);
    worldDirty_ = false;
    inverseDirty_ = true;
}

void Object::UpdateOrientation() const {
    if (!orientationDirty_) return;
    if (parent_ && !parent_->UpdatedOrientationIsIdentity()) {
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    orientationIsIdentity_ = worldRotation_ == Quat(1, 0, 0, 0) && worldScale_ == Vec3(1);
    orientationDirty_ = false;
}

bool Object::UpdatedOrientationIsIdentity() const {
    UpdateOrientation();
    return orientationIsIdentity_;
}

void Object::UpdatePosition() const {
    if (!positionDirty_) return;
    if (parent_) {
        // The parent's placement applied to the local position as to any point
        // (TransformPoint), so that it reads the same.
        parent_->UpdateWorld();
        worldPosition_ =
            parent_->worldIsIdentity_ ? localPosition_ : pe::TransformPoint(parent_->world_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    positionDirty_ = false;
}

uint64_t Object::transformVersion() const {
    // Reading the version brings a part of the cache up to date (the cheapest,
    // which needs the parents' matrices), so that the next move of this object
    // or a parent counts again.
    UpdatePosition();
    return version_;
}

void Object::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    TouchTransform();
}
void Object::SetLocalRotation(const Quat& q) {
    // Kept at unit length, which the matrix conversion in UpdateWorld takes for granted.
    localRotation_ = glm::normalize(q);
    TouchTransform();
}
void Object::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    TouchTransform();
}
Vec3 Object::localEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void Object::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(QuatFromEuler(d));
}

Mat4 Object::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Object::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    UpdatePosition();
    return worldPosition_;
}
void Object::SetPosition(const Vec3& world) {
    if (!parent_) return SetLocalPosition(world);
    SetLocalPosition(pe::TransformPoint(parent_->worldToLocalMatrix(), world));
}
Quat Object::rotation() const {
    if (!parent_) return localRotation_;
    UpdateOrientation();
    return worldRotation_;
}
void Object::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}
Vec3 Object::eulerAngles() const {
    return EulerFromQuat(rotation());
}
void Object::SetEulerAngles(const Vec3& d) {
    SetRotation(QuatFromEuler(d));
}
Vec3 Object::lossyScale() const {
    if (!parent_) return localScale_;
    UpdateOrientation();
    return worldScale_;
}
Vec3 Object::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Object::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Object::up() const {
    return rotation() * Vec3(0, 1, 0);
}
void Object::Rotate(const Vec3& d, bool relativeToSelf) {
    const Quat q = QuatFromEuler(d);
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Object::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(QuatLookRotation(target - position(), up));
}
Vec3 Object::TransformPoint(const Vec3& local) const {
    UpdateWorld();
    return pe::TransformPoint(world_, local);
}
Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    return pe::TransformPoint(worldToLocalMatrix(), world);
}

RectTransform* Object::AddRectTransform() {
    if (!rect_) {
        rect_ = std::make_shared<RectTransform>();
        rect_->object_ = this;
    }
    return rect_.get();
}

// --- copies -----------------------------------------------------------------

struct CloneRun : detail::CloneContext {
    // Original to copy. CopyTree fills it before the first component is cloned, so links to
    // objects later in the tree can be mapped.
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> comps;
    // A component link whose target may not be cloned yet; patch writes the copy into slot once
    // the components exist.
    struct Fix {
        void* slot;
        const Component* original;
        void (*patch)(void*, Component*);
    };
    std::vector<Fix> fixes;

    Object* MapObject(const Object* o) override {
        auto it = objects.find(o);
        return it == objects.end() ? nullptr : it->second;
    }
    bool OwnsComponent(const Component* c) override { return objects.count(c->gameObject()) > 0; }
    void DeferComponent(void* slot, const Component* original, void (*patch)(void*, Component*)) override {
        fixes.push_back({slot, original, patch});
    }

    // Copies objects without their components and leaves out children awaiting destruction. Scene,
    // template flag and live state keep their defaults until Instantiate sets them.
    std::shared_ptr<Object> CopyTree(const Object* src, Object* parent) {
        std::shared_ptr<Object> o(new Object());
        o->name_ = src->name_;
        o->tag_ = src->tag_;
        o->tagId_ = src->tagId_;
        o->layer_ = src->layer_;
        o->activeSelf_ = src->activeSelf_;
        o->localPosition_ = src->localPosition_;
        o->localRotation_ = src->localRotation_;
        o->localScale_ = src->localScale_;
        o->parent_ = parent;
        if (src->rect_) {
            o->rect_ = std::make_shared<RectTransform>(*src->rect_);
            o->rect_->object_ = o.get();
        }
        objects[src] = o.get();
        for (auto& ch : src->children_)
            if (!ch->destroyRequested_) o->children_.push_back(CopyTree(ch.get(), o.get()));
        return o;
    }

    void CopyComponents(const Object* src) {
        Object* dst = objects.at(src);
        for (auto& c : src->components_) {
            if (c->IsBeingDestroyed()) continue;
            std::shared_ptr<Component> copy = c->CloneComponent();
            copy->object_ = dst;
            copy->awoken_ = copy->started_ = copy->enabledCalled_ = false;
            copy->destroyRequested_ = copy->destroyed_ = false;
            // A copy of a live component is in none of the engine's lists yet.
            copy->registered_ = false;
            copy->hooksListed_ = 0;
            copy->liveOrder_ = 0;
            comps[c.get()] = copy.get();
            dst->components_.push_back(std::move(copy));
        }
        for (auto& ch : src->children_)
            if (!ch->destroyRequested_) CopyComponents(ch.get());
    }
};

Object* Instantiate(const Ref<Object>& originalRef, Object* parent) {
    const Object* original = originalRef.Get();
    Engine& e = Engine::Get();
    Object::TouchHierarchy();
    CloneRun run;
    std::shared_ptr<Object> copy = run.CopyTree(original, nullptr);
    // Saved and restored, also when cloning throws, so a copy made during another copy hands the
    // outer context back.
    detail::CloneContext* previous = detail::g_cloneContext;
    detail::g_cloneContext = &run;
    try {
        run.CopyComponents(original);
    } catch (...) {
        detail::g_cloneContext = previous;
        throw;
    }
    detail::g_cloneContext = previous;
    for (auto& f : run.fixes) f.patch(f.slot, run.comps.at(f.original));
    copy->name_ = original->name_ + "(Clone)";

    Object* raw = copy.get();
    Scene& target = parent ? *parent->scene_ : e.targetScene();
    auto setScene = [&](auto& self, Object* o) -> void {
        o->scene_ = &target;
        o->isTemplate_ = parent ? parent->isTemplate_ : false;
        for (auto& ch : o->children_) self(self, ch.get());
    };
    setScene(setScene, raw);
    const bool parentLive =
        parent ? parent->live_ : (&target == &e.activeScene() || &target == &e.persistentScene());
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        target.roots_.push_back(std::move(copy));
    }
    if (parentLive) {
        e.RegisterLive(raw);
        // RefreshActive acts on changes of state, so the root must start from false for its Awake
        // to run.
        raw->activeInHierarchy_ = false;
        raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    }
    return raw;
}

Object* Instantiate(const Ref<Object>& original, const Vec3& position, const Quat& rotation, Object* parent) {
    // Place before activation so the created hooks see the final placement.
    Object* src = original.Get();
    const bool wasActive = src->activeSelf();
    // The copy inherits this false flag, so the inner Instantiate wakes nothing. The field is
    // written directly to keep the source's own hooks from running, and it is put back on both
    // paths.
    src->activeSelf_ = false;
    Object* copy = nullptr;
    try {
        copy = Instantiate(original, parent);
    } catch (...) {
        src->activeSelf_ = wasActive;
        throw;
    }
    src->activeSelf_ = wasActive;
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    // For a live copy that was active at the source, Awake runs here, after the placement is set.
    copy->SetActive(wasActive);
    return copy;
}

void Destroy(Object* object) {
    if (object) Engine::Get().RequestDestroy(object);
}
void Destroy(Component* component) {
    if (component) Engine::Get().RequestDestroy(component);
}
Object* Find(std::string_view name) {
    return Engine::Get().FindLive(name);
}

// Acts on the whole tree: passing a child moves its root.
void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* r = object->root();
    Engine& e = Engine::Get();
    Scene& from = *r->scene_;
    Scene& to = e.persistentScene();
    if (&from == &to) return;
    // Keeps the root alive between leaving one list and joining the other.
    auto self = r->shared_from_this();
    from.roots_.erase(std::remove(from.roots_.begin(), from.roots_.end(), self), from.roots_.end());
    to.roots_.push_back(self);
    auto setScene = [&](auto& rec, Object* o) -> void {
        o->scene_ = &to;
        for (auto& ch : o->children_) rec(rec, ch.get());
    };
    setScene(setScene, r);
}

}  // namespace pe
