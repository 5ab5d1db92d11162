/*
 * Gives the player components their progress values, sounds, pooled copies, enemy checks and
 * tweens, nearly all of it backed by the single StandIn record from standIn(). Progress calls read
 * or change its fields, while sound and vibration calls merely record that they happened.
 * CreateObject and ReleaseObject work as a pair through the pools and the handedOut map. The three
 * tween calls share Run, which puts a StandInTween component on the target's object and lets its
 * Update drive the value.
 */
#include "game/player/PlayerLinks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerLinksStandIn.h"

namespace pe::player_links {

// The function-local static is built on first call, so the state exists whichever function here is
// used first.
StandIn& standIn() {
    static StandIn s;
    return s;
}

int SavedLevel() { return standIn().level; }
int SavedLevelByKey() { return standIn().level; }
void AddSavedExp(int amount) { standIn().exp += amount; }
int SavedExp() { return standIn().exp; }
bool CanStartGame() { return standIn().canStartGame; }
bool DoubleExp() { return standIn().doubleExp; }

const std::string EAT_NAME = "eat";
const std::string EATYINGYANG_NAME = "eatYingYang";
const std::string PENGZHUANG_NAME = "PengZhuang";

// The index is zero-based and clamped: 0 gives "delete_1", -3 also gives "delete_1", and 9 gives
// "delete_6". The array is static so the returned reference stays valid.
const std::string& DeleteName(int index) {
    static const std::string names[6] = {"delete_1", "delete_2", "delete_3", "delete_4", "delete_5", "delete_6"};
    return names[std::clamp(index, 0, 5)];
}

void PlayEffectAudio(const std::string& name) { standIn().sounds.emplace_back(0, name); }
void PlayEffectAudio_1(const std::string& name) { standIn().sounds.emplace_back(1, name); }
void PhoneVibrate(float) { ++standIn().vibrations; }

Object* PlayerTemplate(int level) { return At(standIn().playerTemplates, level).Get(); }

namespace {

Object* NewCopy(Object* tmpl, bool active, Object* parent) {
    Object* c = Instantiate(tmpl);
    c->SetActive(active);
    if (parent) c->SetParent(parent, true);
    return c;
}

}  // namespace

// A template has at most one pool. A second warm-up swaps the new pool into the old one's place,
// so the positions of the other pools, which handedOut stores, do not shift.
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
    // An index equal to the pool count means no pool matched; WarmPool then appends one, which is
    // why the last position is taken.
    if (index == s.pools.size()) {
        WarmPool(tmpl, 1, parent, true);
        index = s.pools.size() - 1;
    }
    // Taken only after the possible WarmPool call, because growing the vector can move its
    // elements.
    auto& p = s.pools[index];
    int found = -1;
    for (size_t i = 0; i < p.items.size(); ++i) {
        // Steps circularly from the last search position. With three items and lastIndex 0 the
        // search tries 1, 2, then 0, since 3 > 2 wraps round.
        p.lastIndex = p.lastIndex + 1 > static_cast<int>(p.items.size()) - 1 ? 0 : p.lastIndex + 1;
        if (!p.used[p.lastIndex] && p.items[p.lastIndex].IsAlive()) {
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
    // Stores positions rather than pointers, so the entry survives growth of either vector.
    s.handedOut[copy] = {index, static_cast<size_t>(found)};
    return copy;
}

void ReleaseObject(Object* copy) {
    copy->SetActive(false);
    auto& s = standIn();
    auto it = s.handedOut.find(copy);
    // A copy that is not handed out, including one released twice, is deactivated and nothing
    // more.
    if (it == s.handedOut.end()) return;
    s.pools[it->second.first].used[it->second.second] = false;
    s.handedOut.erase(it);
}

void JudgeIsOutRange() {
    ++standIn().outRangeChecks;
    if (EnemyPool* pool = EnemyPool::instance.TryGet()) pool->JudgeIsOutRange();
}

// The enemy is recorded in either case, then goes to one owner: the EnemyPool if there is one,
// otherwise the pool in this file.
void JudgeIsDie(Object* enemy) {
    standIn().eaten.push_back(enemy);
    if (EnemyPool* pool = EnemyPool::instance.TryGet())
        pool->JudgeIsDie(enemy);
    else
        ReleaseObject(enemy);
}

// --- tweens: a small runner on the target's object, quadratic ease-out --------

namespace {

// Eases one float with 1 - (1 - t)². From 0 to 10 over 2 s, one second in gives t = 0.5, eased =
// 0.75 and a value of 7.5. apply must be set, as it is called without a check; onComplete may be
// empty.
class StandInTween : public Behaviour<StandInTween> {
    PE_COMPONENT(StandInTween)
public:
    float from = 0, to = 0, duration = 1, elapsed = 0;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    bool done = false;

    void Update() override {
        if (done) return;
        elapsed += Time::deltaTime();
        // A zero or negative duration finishes on the first update and avoids the division.
        const float t = duration <= 0 ? 1.0f : std::min(1.0f, elapsed / duration);
        const float eased = 1 - (1 - t) * (1 - t);
        apply(from + (to - from) * eased);
        if (t >= 1) {
            // The tween is marked done and destroyed before the callback runs, so the callback can
            // start another tween on the same object. The flag also stops a further Update from
            // applying the value again.
            done = true;
            Destroy(this);
            if (onComplete) onComplete();
        }
    }
};

void Run(Object* o, float from, float to, float seconds, std::function<void(float)> apply, std::function<void()> done) {
    auto* t = o->AddComponent<StandInTween>();
    t->from = from;
    t->to = to;
    t->duration = seconds;
    t->apply = std::move(apply);
    t->onComplete = std::move(done);
}

}  // namespace

// Starts from the x scale alone and writes the value to all three axes, so an uneven scale becomes
// uniform on the first step.
void TweenScale(Object* o, float target, float seconds, std::function<void()> onComplete) {
    Ref<Object> h = o;
    Run(o, o->localScale().x, target, seconds, [h](float v) { h->SetLocalScale(Vec3(v)); }, std::move(onComplete));
}

void TweenFloat(Component* owner, float from, float to, float seconds, std::function<void(float)> setter,
                std::function<void()> onComplete) {
    Run(owner->gameObject(), from, to, seconds, std::move(setter), std::move(onComplete));
}

void TweenLocalY(Object* o, float y, float seconds, std::function<void()> onComplete) {
    Ref<Object> h = o;
    Run(o, o->localPosition().y, y, seconds,
        [h](float v) {
            // The position is read afresh at each step, so x and z changes made by other code
            // during the tween are kept.
            Vec3 p = h->localPosition();
            p.y = v;
            h->SetLocalPosition(p);
        },
        std::move(onComplete));
}

}  // namespace pe::player_links

#if !__has_include("engine/physics/rigidbody.h")
#include "game/player/PhysicsStandIn.h"
namespace pe {
// The size is scaled per axis: a size of (2, 1, 1) under a scale of (3, 3, 3) gives (6, 3, 3).
// Without an object the scale counts as 1 and the position as zero.
Bounds BoxCollider::bounds() const {
    const Vec3 s = gameObject() ? gameObject()->lossyScale() : Vec3(1);
    return Bounds{gameObject() ? gameObject()->position() : Vec3(0), size * s};
}
}  // namespace pe
#endif
