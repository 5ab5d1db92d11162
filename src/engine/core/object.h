// Scene objects: name, tag, layer, activation, parent and ordered children, a
// transform and a list of components. Live objects belong to a scene; templates
// are trees kept outside the live scene from which copies are made.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pe {

class Scene;
class RectTransform;

class Object : public std::enable_shared_from_this<Object> {
  public:
    ~Object();

    /// A new live object in the scene being built or the active scene, under `parent` if given.
    static Object* Create(std::string name, Object* parent = nullptr);
    /// A new template root (kept by the active or building scene, never live).
    static Object* CreateTemplate(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Tags interned: equal tags have equal ids, so hot paths compare numbers.
    using TagId = uint32_t;
    static TagId InternTag(std::string_view tag);
    TagId tagId() const { return tagId_; }
    bool CompareTag(TagId id) const { return tagId_ == id; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    /// Own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active (templates are never active in the hierarchy).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; runs OnEnable/OnDisable (and first Awake) as needed.
    void SetActive(bool on);

    /// True for template trees.
    bool IsTemplate() const { return isTemplate_; }
    /// True once Destroy was called on it or an ancestor.
    bool IsBeingDestroyed() const { return destroyRequested_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; raises IndexOutOfRangeError outside the range.
    Object* GetChild(int index) const;
    /// Direct child by name, or a path "a/b/c"; nullptr if none.
    Object* FindChild(std::string_view path) const;
    /// Index among the parent's children.
    int GetSiblingIndex() const;
    /// Moves the object to position `index` among its parent's children (clamped).
    void SetSiblingIndex(int index);
    /// Moves the object to the end of its parent's children (drawn last, on top).
    void SetAsLastSibling();
    /// The children, in order.
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    /// This object's handle.
    Ref<Object> ref() { return Ref<Object>(this); }
    /// The root of this object's tree.
    Object* root();

    // Transform: local values relative to the parent, world values derived.
    /// Position relative to the parent (world units).
    Vec3 localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent (world units).
    void SetLocalPosition(const Vec3& p);
    /// Rotation relative to the parent.
    Quat localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(const Quat& q);
    /// Scale relative to the parent.
    Vec3 localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(const Vec3& s);
    /// Local rotation as Euler angles in degrees (x, y, z).
    Vec3 localEulerAngles() const;
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(const Vec3& degrees);

    /// World position.
    Vec3 position() const;
    /// Moves the object to a world position (a physics body follows before the next step).
    void SetPosition(const Vec3& world);
    /// World rotation.
    Quat rotation() const;
    /// Sets the world rotation.
    void SetRotation(const Quat& world);
    /// World rotation as Euler angles in degrees.
    Vec3 eulerAngles() const;
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(const Vec3& degrees);
    /// World scale (product of scales along the chain).
    Vec3 lossyScale() const;
    /// World direction of the local +z axis (unit).
    Vec3 forward() const;
    /// World direction of the local +x axis (unit).
    Vec3 right() const;
    /// World direction of the local +y axis (unit).
    Vec3 up() const;
    /// Rotates by Euler degrees in world space (local with relativeToSelf).
    void Rotate(const Vec3& degrees, bool relativeToSelf = true);
    /// Turns +z towards a world point.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    /// Matrix from local to world coordinates.
    Mat4 localToWorldMatrix() const;
    /// Matrix from world to local coordinates.
    Mat4 worldToLocalMatrix() const;
    /// A local point in world coordinates.
    Vec3 TransformPoint(const Vec3& local) const;
    /// A world point in local coordinates.
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Increases whenever this object's or an ancestor's placement changes.
    uint64_t transformVersion() const;
    /// Increases whenever any object is made, re-parented, activated, deactivated
    /// or destroyed, or a component is added or destroyed: caches of what lies in
    /// a subtree hold while it stays the same.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    static void TouchHierarchy() { ++hierarchyEpoch_; }

    // Interface placement (set for objects under a canvas).
    RectTransform* rectTransform() const { return rect_.get(); }
    /// Gives the object a rectangle transform (an interface element under a canvas); returns it.
    RectTransform* AddRectTransform();

    // Components.
    template <class T, class... Args>
    /// Adds a component of type T built from `args`; its created hook runs now, its activated hook when the
    /// object is active.
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// First component of type T (or derived), nullptr if none.
    template <class T>
    /// The first component of type T (or derived) on this object, or nullptr.
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    /// Every component of type T (or derived) on this object, in order.
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// On this object or any descendant, depth first (inactive ones with includeInactive).
    template <class T>
    /// The first component of type T on this object or a descendant (depth first), or nullptr.
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_ || isTemplate_)
            if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    /// Every component of type T on this object and its descendants, depth first.
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend struct CloneRun;
    friend Object* Instantiate(const Ref<Object>&, Object*);
    friend Object* Instantiate(const Ref<Object>&, const Vec3&, const Quat&, Object*);
    friend void DontDestroyOnLoad(Object*);
    friend std::weak_ptr<const void> detail::WeakOf(const Object*);
    Object() = default;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_ || isTemplate_)
            for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void TouchTransform();
    /// Bring the cached world matrix, rotation and scale, and position up to
    /// date (what they need of the parents first).
    void UpdateWorld() const;
    void UpdateOrientation() const;
    void UpdatePosition() const;
    bool UpdatedOrientationIsIdentity() const;
    bool AllStale() const { return worldDirty_ && orientationDirty_ && positionDirty_; }

    std::string name_;
    mutable detail::WeakSelf weakSelf_;
    std::string tag_ = "Untagged";
    TagId tagId_ = InternTag("Untagged");
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyRequested_ = false;
    bool live_ = false;  // registered with the engine (in the active or persistent scene)
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    uint64_t version_ = 0;
    // World placement, cached in parts, each recomputed when first read after
    // this object or a parent moved.
    mutable Mat4 world_{1};
    mutable Mat4 worldInverse_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    mutable Vec3 worldPosition_{0};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool orientationDirty_ = true;
    mutable bool positionDirty_ = true;
    mutable bool worldIsIdentity_ = false;        // world_ is the identity (as last computed)
    mutable bool orientationIsIdentity_ = false;  // no world rotation, a world scale of one
    std::shared_ptr<RectTransform> rect_;
    static inline uint64_t hierarchyEpoch_ = 1;
};

template <class T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

/// Copies a template (or live object) tree: components cloned, handles inside the
/// tree pointing at the copies, the root named "<name>(Clone)". Created hooks run
/// on the copy's components, activated hooks when the copy is active.
Object* Instantiate(const Ref<Object>& original, Object* parent = nullptr);
/// The same, placing the copy's root at a world position and rotation.
Object* Instantiate(const Ref<Object>& original, const Vec3& position, const Quat& rotation,
                    Object* parent = nullptr);
/// Destroys the object (and its subtree) at the end of the frame.
void Destroy(Object* object);
/// Destroys one component at the end of the frame.
void Destroy(Component* component);
/// An active object by name (or path "a/b") in the active and persistent scenes; nullptr if none.
Object* Find(std::string_view name);
/// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(Object* object);

}  // namespace pe
