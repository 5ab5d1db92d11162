/*
 * Lends out scene-object copies and takes them back, with one ScenePool per template. templates_
 * holds the pools in order, templateIndex_ finds a template's position in it, and instanceLookUp_
 * remembers which pool each lent copy came from. CreateObject warms a pool when needed, takes an
 * item and records it; ReleaseObject follows that record back. The static calls forward to
 * Instance, so Awake must have run first.
 */
#include "game/pools/InstancePool.h"

#include "engine/core/log.h"
#include "game/data/GameUtil.h"
#include "game/data/LoadJson.h"

namespace pe {

void InstancePool::Awake() {
    Instance = this;
    templates_.clear();
    templateIndex_.clear();
    instanceLookUp_.clear();
    // Without a usable catalogue (the loader said why) the previous one stays.
    if (pe::JsonValue tree = LoadJson::ResourcesLoadJson(); tree.HasValue())
        GameUtil::GetInstance().speiesData = std::move(tree);
}

// Several changes within a frame produce one report. The flag stays set while logging is off, so
// switching it on later prints at the next tick.
void InstancePool::Update() {
    if (shouldShowLog && hasRefreshedLog_) {
        ShowLog();
        hasRefreshedLog_ = false;
    }
}

pe::Ref<pe::Object> InstancePool::InstantiateTemplate(const pe::Ref<pe::Object>& prefab, bool isActive,
                                                      const pe::Ref<pe::Object>& parent) {
    pe::Object* copy = pe::Instantiate(prefab);
    copy->SetActive(isActive);
    if (parent.Raw()) copy->SetParent(parent.Get(), true);
    return pe::Ref<pe::Object>(copy);
}

void InstancePool::WarmPoolNonStatic(const pe::Ref<pe::Object>& prefab, int size,
                                     const pe::Ref<pe::Object>& parent, bool isActive) {
    // The factory keeps this call's parent and active state. Copies made later, when the pool runs
    // out, use them too, whatever parent the later request passes.
    const pe::Ref<InstancePool> self(this);
    // The constructor makes all the copies at once, before the tables change, so a failure while
    // copying leaves the earlier pool in place.
    auto pool = std::make_shared<ScenePool>(
        [self, prefab, isActive, parent] { return self->InstantiateTemplate(prefab, isActive, parent); },
        size);
    auto it = templateIndex_.find(prefab);
    if (it != templateIndex_.end()) {
        // Copies lent from the replaced pool still return to it, because instanceLookUp_ shares
        // its ownership.
        templates_[it->second].pool = std::move(pool);
    } else {
        // The index is the size before the push, so this line must come first: the third template
        // gets index 2.
        templateIndex_.emplace(prefab, templates_.size());
        templates_.push_back({prefab, std::move(pool)});
    }
    hasRefreshedLog_ = true;
}

InstancePool::ScenePool* InstancePool::FindPool(const pe::Ref<pe::Object>& prefab) const {
    auto it = templateIndex_.find(prefab);
    return it == templateIndex_.end() ? nullptr : templates_[it->second].pool.get();
}

pe::Object* InstancePool::CreateObjectNonStatic(const pe::Ref<pe::Object>& prefab,
                                                const pe::Ref<pe::Object>& parent, const pe::Vec3& position,
                                                const pe::Quat& rotation) {
    if (!FindPool(prefab)) WarmPoolNonStatic(prefab, 1, parent, true);
    const size_t index = templateIndex_.at(prefab);
    std::shared_ptr<ScenePool> pool = templates_[index].pool;
    pe::Ref<pe::Object> copy = pool->GetItem();
    // A copy destroyed behind the pool's back is never handed out again: it
    // stays marked in use and another copy is taken.
    while (!copy.IsAlive() || copy->IsBeingDestroyed()) {
        pe::Log::Warning("instance pool: a copy of \"" + prefab->name() +
                         "\" was destroyed outside the pool; skipped");
        // The loop ends because each GetItem marks its container used, so no dead copy comes up
        // twice. With two idle copies, both destroyed, it warns twice and the third call makes a
        // new one.
        copy = pool->GetItem();
    }
    pe::Object* o = copy.Get();
    o->SetPosition(position);
    o->SetRotation(rotation);
    o->SetActive(true);
    // The insertion is also the check that no copy is lent twice.
    if (!instanceLookUp_.emplace(copy, pool).second)
        throw std::invalid_argument("instance pool: copy \"" + o->name() + "\" is already handed out");
    hasRefreshedLog_ = true;
    return o;
}

pe::Object* InstancePool::CreateObjectNonStatic(const pe::Ref<pe::Object>& prefab,
                                                const pe::Ref<pe::Object>& parent) {
    return CreateObjectNonStatic(prefab, parent, pe::Vec3(0), pe::Quat(1, 0, 0, 0));
}

void InstancePool::ReleaseObjectNonStatic(const pe::Ref<pe::Object>& copy) {
    // A destroyed copy skips the deactivation, but its record is still looked up and cleared.
    if (pe::Object* o = copy.TryGet()) o->SetActive(false);
    auto it = instanceLookUp_.find(copy);
    if (it == instanceLookUp_.end()) return;
    // Must precede the erase, since the record may hold the last reference to a replaced pool.
    it->second->ReleaseItem(copy);
    instanceLookUp_.erase(it);
    hasRefreshedLog_ = true;
}

void InstancePool::ShowLog() {
    for (const auto& entry : templates_) {
        const pe::Object* t = entry.prefab.TryGet();
        pe::Log::Info("“游戏对象池”  预制体名称：" + (t ? t->name() : std::string("(destroyed)")) + "  " +
                      std::to_string(entry.pool->CountUsedItems()) + "个在被使用，共有" +
                      std::to_string(entry.pool->Count()) + "个");
    }
}

// Matches by name, not identity: of two templates with the same name, the one pooled first is
// reported. Destroyed templates are passed over.
const InstancePool::TemplateEntry* InstancePool::FirstByName(const pe::Ref<pe::Object>& prefab) const {
    const std::string& name = prefab->name();
    for (const auto& entry : templates_)
        if (const pe::Object* t = entry.prefab.TryGet(); t && t->name() == name) return &entry;
    return nullptr;
}

int InstancePool::GetTemplatePoolLength(const pe::Ref<pe::Object>& prefab) const {
    const TemplateEntry* e = FirstByName(prefab);
    return e ? e->pool->Count() : 0;
}

// With three copies warmed and one lent out, this gives 1 while GetTemplatePoolLength gives 3.
int InstancePool::GetinstanceLookUpLength(const pe::Ref<pe::Object>& prefab) const {
    const TemplateEntry* e = FirstByName(prefab);
    return e ? e->pool->CountUsedItems() : 0;
}

// The three tables are cleared together because they refer to each other. Releasing a copy lent
// earlier then only deactivates it, and the next request for a template starts a new pool of one.
void InstancePool::RealeaseAllSpace() {
    templates_.clear();
    templateIndex_.clear();
    instanceLookUp_.clear();
}

void InstancePool::WarmPool(const pe::Ref<pe::Object>& prefab, int size, const pe::Ref<pe::Object>& parent,
                            bool isActive) {
    Instance->WarmPoolNonStatic(prefab, size, parent, isActive);
}

pe::Object* InstancePool::CreateObject(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent,
                                       const pe::Vec3& position, const pe::Quat& rotation) {
    return Instance->CreateObjectNonStatic(prefab, parent, position, rotation);
}

pe::Object* InstancePool::CreateObject(const pe::Ref<pe::Object>& prefab, const pe::Ref<pe::Object>& parent) {
    return Instance->CreateObjectNonStatic(prefab, parent);
}

void InstancePool::ReleaseObject(const pe::Ref<pe::Object>& copy) {
    Instance->ReleaseObjectNonStatic(copy);
}

}  // namespace pe
