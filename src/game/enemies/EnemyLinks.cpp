#include "game/enemies/EnemyLinks.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/util/random.h"
#include "engine/core/object.h"
#include "game/enemies/EnemyLinksStandIn.h"

namespace pe::enemy_links {

StandIn& standIn() {
    static StandIn s;
    return s;
}

int SavedLevel() { return standIn().level; }
bool IsStopGame() { return standIn().stopGame; }

int EnemyEntryCount() { return static_cast<int>(standIn().entries.size()); }
int EnemyEntrySpecies(int i) { return At(standIn().entries, i).species; }
int EnemyEntryDensity(int i) { return At(standIn().entries, i).density; }
std::string EnemyEntryDensityText(int i) { return std::to_string(EnemyEntryDensity(i)); }

Object* EnemyTemplate(int species) {
    auto it = standIn().templates.find(species);
    if (it == standIn().templates.end()) throw IndexOutOfRangeError("no enemy template " + std::to_string(species));
    return it->second.Get();
}

Object* CurrentPlayer() { return standIn().player.Get(); }

namespace {
StandIn::Pool* PoolByName(Object* tmpl) {
    for (auto& p : standIn().pools)
        if (p.tmpl.TryGet() && p.tmpl->name() == tmpl->name()) return &p;
    return nullptr;
}
Object* NewCopy(Object* tmpl, bool active, Object* parent) {
    Object* c = Instantiate(tmpl);
    c->SetActive(active);
    if (parent) c->SetParent(parent, true);
    return c;
}
}  // namespace

void WarmPool(Object* tmpl, int size, Object* parent, bool isActive) {
    StandIn::Pool p;
    p.tmpl = tmpl;
    for (int i = 0; i < size; ++i) {
        p.items.push_back(NewCopy(tmpl, isActive, parent));
        p.used.push_back(false);
    }
    auto& pools = standIn().pools;
    for (auto& q : pools)
        if (q.tmpl.Raw() == tmpl) {
            q = std::move(p);
            return;
        }
    pools.push_back(std::move(p));
}

Object* CreateObject(Object* tmpl, Object* parent, const Vec3& position, const Quat& rotation) {
    auto& s = standIn();
    size_t index = s.pools.size();
    for (size_t i = 0; i < s.pools.size(); ++i)
        if (s.pools[i].tmpl.Raw() == tmpl) index = i;
    if (index == s.pools.size()) {
        WarmPool(tmpl, 1, parent, true);
        index = s.pools.size() - 1;
    }
    auto& p = s.pools[index];
    int found = -1;
    for (size_t i = 0; i < p.items.size(); ++i) {
        p.lastIndex = p.lastIndex + 1 > static_cast<int>(p.items.size()) - 1 ? 0 : p.lastIndex + 1;
        if (!p.used[p.lastIndex]) {
            found = p.lastIndex;
            break;
        }
    }
    if (found < 0) {
        p.items.push_back(NewCopy(tmpl, true, parent));
        p.used.push_back(false);
        found = static_cast<int>(p.items.size()) - 1;
    }
    p.used[found] = true;
    Object* copy = p.items[found].Get();
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    copy->SetActive(true);
    s.handedOut[copy] = index;
    return copy;
}

void ReleaseObject(Object* copy) {
    copy->SetActive(false);
    auto& s = standIn();
    auto it = s.handedOut.find(copy);
    if (it == s.handedOut.end()) return;
    auto& p = s.pools[it->second];
    for (size_t i = 0; i < p.items.size(); ++i)
        if (p.items[i].Raw() == copy) p.used[i] = false;
    s.handedOut.erase(it);
}

int TemplatePoolLength(Object* tmpl) {
    const auto* p = PoolByName(tmpl);
    return p ? static_cast<int>(p->items.size()) : 0;
}

int UsedPoolLength(Object* tmpl) {
    const auto* p = PoolByName(tmpl);
    if (!p) return 0;
    int n = 0;
    for (bool u : p->used) n += u;
    return n;
}

void ForgetAllPools() {
    standIn().pools.clear();
    standIn().handedOut.clear();
}

bool IsPlaySuspended() { return standIn().suspended; }

Vec2 InsideUnitCircle() { return Engine::Get().random().InsideUnitCircle(); }
int RandomRange(int lo, int hi) { return Engine::Get().random().Range(lo, hi); }

void TweenRotation(Object* o, const Vec3& euler, float) { o->SetEulerAngles(euler); }
void MoveCharacter(Object* o, const Vec3& d) { o->SetPosition(o->position() + d); }
float BoxColliderHeight(Object*) { return 1.0f; }

bool WorldToScreenPoint(const Vec3&, Vec2&) { return false; }
float ScreenHeight() { return 720; }
bool LevelBackground(Vec2&, int&) { return false; }
void DrawLevelBackground(float, float, float, float) {}
void DrawLevelText(const std::string&, float, float, float, float) {}

}  // namespace pe::enemy_links
