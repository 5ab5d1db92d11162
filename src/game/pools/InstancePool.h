// InstancePool: the game scene's store of reusable scene-object copies, one
// ObjectPool per template. Callers ask for a copy at a position and rotation
// and give it back when done; the copy is deactivated and kept for the next
// request. Copies are never destroyed by the pool.
//
// Creating the component also loads the species catalogue into
// GameUtil::speiesData. With `shouldShowLog`, one usage line per template is
// printed at the first frame tick after a change.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/pools/ObjectPool.h"

namespace pe {

/// Hash and equality of object handles by identity (same target, same life).
struct RefIdentityHash {
    size_t operator()(const pe::Ref<pe::Object>& r) const { return std::hash<const void*>()(r.Raw()); }
};
struct RefIdentityEq {
    bool operator()(const pe::Ref<pe::Object>& a, const pe::Ref<pe::Object>& b) const {
        return a.Raw() == b.Raw() && !a.Weak().owner_before(b.Weak()) && !b.Weak().owner_before(a.Weak());
    }
};

class InstancePool : public pe::Behaviour<InstancePool> {
    PE_COMPONENT(InstancePool)
  public:
    using ScenePool = ObjectPool<pe::Ref<pe::Object>, RefIdentityHash, RefIdentityEq>;

    /// The pool of the current scene, set when the component is created.
    static inline pe::Ref<InstancePool> Instance;

    /// Print the usage lines after each change.
    bool shouldShowLog = false;

    void Awake() override;
    void Update() override;

    /// Makes a new pool of `size` copies of the template under `parent` (none
    /// for the scene root), active or not; it replaces any pool of the template.
    void WarmPoolNonStatic(const pe::Ref<pe::Object>& prefab, int size, const pe::Ref<pe::Object>& parent,
                           bool isActive);
    /// Hands out an active copy placed at the world position and rotation. A
    /// template without a pool first gets a pool of one copy under `parent`.
    pe::Object* CreateObjectNonStatic(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent,
                                      const pe::Vec3& position, const pe::Quat& rotation);
    /// The same at position zero with the identity rotation.
    pe::Object* CreateObjectNonStatic(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent);
    /// Deactivates the copy and, when it is handed out, takes it back.
    void ReleaseObjectNonStatic(const pe::Ref<pe::Object>& copy);
    /// Makes one new copy (the factory of every pool).
    pe::Ref<pe::Object> InstantiateTemplate(const pe::Ref<pe::Object>& prefab, bool isActive,
                                            const pe::Ref<pe::Object>& parent);
    /// Prints one usage line per template.
    void ShowLog();
    /// Copies (in use or idle) in the pool of the first template with that name; 0 when none.
    int GetTemplatePoolLength(const pe::Ref<pe::Object>& prefab) const;
    /// Copies handed out from the pool of the first template with that name; 0 when none.
    int GetinstanceLookUpLength(const pe::Ref<pe::Object>& prefab) const;
    /// Forgets every pool and every handed-out copy (the copies stay as they are).
    void RealeaseAllSpace();

    /// The same operations on `Instance`.
    static void WarmPool(const pe::Ref<pe::Object>& prefab, int size, const pe::Ref<pe::Object>& parent,
                         bool isActive);
    static pe::Object* CreateObject(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent,
                                    const pe::Vec3& position, const pe::Quat& rotation);
    static pe::Object* CreateObject(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent);
    static void ReleaseObject(const pe::Ref<pe::Object>& copy);

    /// True when something changed since the usage lines were last printed.
    bool hasRefreshedLog() const { return hasRefreshedLog_; }
    /// Number of templates with a pool.
    int templateCount() const { return static_cast<int>(templates_.size()); }

  private:
    struct TemplateEntry {
        pe::Ref<pe::Object> prefab;
        std::shared_ptr<ScenePool> pool;
    };
    ScenePool* FindPool(const pe::Ref<pe::Object>& prefab) const;
    const TemplateEntry* FirstByName(const pe::Ref<pe::Object>& prefab) const;

    // templateLookUp, in insertion order (a replaced pool keeps its place).
    std::vector<TemplateEntry> templates_;
    std::unordered_map<pe::Ref<pe::Object>, size_t, RefIdentityHash, RefIdentityEq> templateIndex_;
    // instanceLookUp: every handed-out copy and the pool it came from.
    std::unordered_map<pe::Ref<pe::Object>, std::shared_ptr<ScenePool>, RefIdentityHash, RefIdentityEq>
        instanceLookUp_;
    bool hasRefreshedLog_ = false;
};

}  // namespace pe
