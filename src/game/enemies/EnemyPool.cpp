/*
 * Keeps a level populated by handing out pooled copies around the player and taking them back when
 * they are too far away or eaten. A build sets the distances, then warms a pool and places a first
 * batch for each catalogue entry, and last starts the repeating refill. First batch and refill
 * both go through PlaceEnemy, which advances one shared quadrant counter and records each placed
 * copy in enemyList, the list that take-back searches. Distances, scales and entries all depend on
 * the saved level, so a new level needs RealeseAllSpace followed by EnemyTypeDeal.
 */
#include "game/enemies/EnemyPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/util/random.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/player/PlayerPool.h"
#include "game/pools/InstancePool.h"

namespace pe {

namespace {

// The enemy entries of the saved level's catalogue record, read at each use.
// Without a catalogue (its loading said why) or a record for the level there
// are none; nothing more to report.
JsonValue EnemyEntries() {
    const JsonValue& data = GameUtil::GetInstance().speiesData;
    const int level = DataSave::getInstance().GetCurrentLevel();
    if (!data.HasValue() || !data.IsArray() || level < 0 || level >= data.Count()) {
        // An empty array gives a Count() of 0, so loops over the entries end before their first
        // step. It is built once and copied out on each call.
        static const JsonValue none = JsonValue::FromRaw(JsonTree::array());
        return none;
    }
    return data[level]["enemyDataArr"];
}
Object* EnemyTemplate(int species) {
    return SpeciesTypes::_instance->GetTemplateByEnemyType(static_cast<Species>(species)).Get();
}

}  // namespace

void EnemyPool::Awake() {
    instance = this;
}

void EnemyPool::Start() {
    enemyList.clear();
    enemyType.clear();
    EnemyTypeDeal();
    // The count is tested first because a level without a record has no entry 0 to read.
    if (EnemyEntries().Count() > 0) Log::Info("物种数据" + EnemyEntries()[0]["enemyDensity"].AsText());
}

// Level 7, for example, gives {40, 50, 5}: the first batch lands 5 to 40 units from the player,
// refills land 40 to 50 units away, and enemies beyond 50 are taken back.
EnemyDistances EnemyPool::DistancesForLevel(int level) {
    switch (level) {
        case 5:
        case 6:
            return {20, 30, 5};
        case 7:
        case 8:
            return {40, 50, 5};
        case 12:
        case 13:
        case 14:
            return {20, 30, 3};
        case 15:
        case 16:
            return {40, 50, 5};
        case 17:
        case 18:
            return {40, 50, 8};
        default:
            return {10, 15, 3};  // 0-4, 9-11 and anything out of range
    }
}

void EnemyPool::SureInside_OutSide() {
    const EnemyDistances d = DistancesForLevel(DataSave::getInstance().GetCurrentLevel());
    distanceWithPlayer_Inside = d.inside;
    distanceWithPlayer_Outside = d.outside;
    limitDiatance = d.limit;
}

void EnemyPool::EnemyTypeDeal() {
    // The distances must be set before the loop, because the first placements read them.
    SureInside_OutSide();
    // The entry count is read again before every step, as the catalogue is
    // read at each use.
    for (int i = 0; i < EnemyEntries().Count(); ++i) {
        const int species = EnemyEntries()[i].GetInt("enemyIndex");
        const int density = EnemyEntries()[i].GetInt("enemyDensity");
        // Twice the density is warmed so that about half stays idle for the refill: in a new pool,
        // density 10 gives 20 copies and 10 placement attempts.
        CreateAllEnemy(species, 2 * density);
        // The key is the entry's position, not its species, because the refill cursor walks these
        // positions. Assigning replaces a record left under the same key.
        enemyType.insert_or_assign(i, EnemyTypeData(static_cast<Species>(species), density));
    }
    // Each rebuild adds a refill of its own; none is cancelled, so after k
    // rebuilds the refill runs k times per period (quotas still hold).
    InvokeRepeating("DistributeEnemy_Out", 0.01f, 0.05f, [this] { DistributeEnemy_Out(); });
}

void EnemyPool::CreateAllEnemy(int enemySpecies, int initNum) {
    Object* tmpl = EnemyTemplate(enemySpecies);
    CreateEnemyPool(tmpl, initNum);
    // Each pass is one attempt, not one enemy: points too close to the player are rejected, so
    // fewer than half of the pool may end up placed. The length is read again at every step and
    // the bound follows it if the pool grows.
    for (int n = 0; GetPoolLength(tmpl) / 2 > n; ++n)
        DistributeEnemy_In(static_cast<float>(distanceWithPlayer_Inside), enemySpecies);
}

void EnemyPool::CreateEnemyPool(Object* tmpl, int size) {
    InstancePool::Instance->WarmPoolNonStatic(tmpl, size, gameObject(), false);
}

Object* EnemyPool::GetEnemy(Object* tmpl, const Vec3& pos, const Quat& rotation) {
    return InstancePool::Instance->CreateObjectNonStatic(tmpl, gameObject(), pos, rotation);
}

void EnemyPool::ReleaseEnemy(Object* enemy) {
    InstancePool::Instance->ReleaseObjectNonStatic(enemy);
}
int EnemyPool::GetPoolLength(Object* tmpl) {
    return InstancePool::Instance->GetTemplatePoolLength(tmpl);
}
int EnemyPool::GetUsedPoolLength(Object* tmpl) {
    return InstancePool::Instance->GetinstanceLookUpLength(tmpl);
}

// Only the magnitudes of u are used; the counter picks the signs, which spreads successive enemies
// around the centre. With centre x 100 and z 50, u (-3, 4), minimum 3 and counter 2, the length 5
// passes and the point is (103, 46).
std::optional<Vec2> EnemyPool::QuadrantPoint(int& counter, const Vec3& centre, const Vec2& u,
                                             float minDistance) {
    if (glm::length(u) < minDistance) return std::nullopt;  // the quadrant is used up all the same
    const float a = std::fabs(u.x), b = std::fabs(u.y);
    switch (counter) {
        case 1:
            return Vec2(centre.x + a, centre.z + b);
        case 2:
            return Vec2(centre.x + a, centre.z - b);
        case 3:
            return Vec2(centre.x - a, centre.z - b);
        case 4:
            counter = 0;
            return Vec2(centre.x - a, centre.z + b);
        // Reached when point 4 was rejected: the early return leaves the counter at 4, so the next
        // attempt arrives with 5. This case places it at +x+z and starts the cycle again.
        default:
            counter = 0;
            return Vec2(centre.x + a, centre.z + b);
    }
}

void EnemyPool::PlaceEnemy(int species, float R, float M) {
    ++createAreaIndex;  // a rejected point uses up its quadrant all the same
    playerPos = PlayerPool::CurrentPlayer().position();
    // Scaling by R and then rejecting lengths under M leaves a ring. For R 15 and M 10 the share
    // of attempts kept is 1 - 100/225, about 56 percent.
    const Vec2 u = Engine::Get().random().InsideUnitCircle() * R;
    const std::optional<Vec2> xz = QuadrantPoint(createAreaIndex, playerPos, u, M);
    if (!xz) return;
    Object* enemy = GetEnemy(EnemyTemplate(species), Vec3(xz->x, enemyPosY, xz->y), Quat(1, 0, 0, 0));
    // The scale is set at every placement, so a reused copy takes the size for the present saved
    // level. The species excluded here keeps the scale its copy already has.
    if (static_cast<EnemySpecies>(species) != EnemySpecies::营养小球)
        enemy->SetLocalScale(Vec3(GetSpeciesScale(species)));
    enemyList.push_back(enemy);
}

void EnemyPool::DistributeEnemy_In(float circleRadius, int enemySpecies) {
    PlaceEnemy(enemySpecies, circleRadius, limitDiatance);
}

void EnemyPool::DistributeEnemy_Out() {
    int species = 0, quota = 0;
    // If no record has the cursor's key, the quota stays 0 and the test below returns without
    // placing, since a count of copies in use is at least 0.
    for (auto& [key, kind] : enemyType)
        if (key == enemyTypeIndex) {
            species = static_cast<int>(kind.enemySpecie);
            quota = kind.maxNum;
        }
    // The cursor moves on before the quota is tested, so a species that is already full does not
    // hold up the others. With three entries it runs 0, 1, 2, 0.
    ++enemyTypeIndex;
    if (DataSave::getInstance().GetCurrentLevel() <= 18 && enemyTypeIndex >= EnemyEntries().Count())
        enemyTypeIndex = 0;
    if (GetUsedPoolLength(EnemyTemplate(species)) >= quota) return;
    PlaceEnemy(species, static_cast<float>(distanceWithPlayer_Outside),
               static_cast<float>(distanceWithPlayer_Inside));
}

float EnemyPool::GetSpeciesScale(int type) {
    return CreatureTable::EnemyScale(type, DataSave::getInstance().GetCurrentLevel(), heTunScale);
}

void EnemyPool::JudgeIsOutRange() {
    const Vec3 player = PlayerPool::CurrentPlayer().position();
    const float limit = static_cast<float>(distanceWithPlayer_Outside);
    // One pass that tests every enemy once, keeping the order of the rest.
    std::vector<Object*> farAway;
    std::erase_if(enemyList, [&](const Ref<Object>& ref) {
        Object* e = ref.TryGet();
        if (!e) return true;  // destroyed meanwhile: nothing to take back
        // This distance is three-dimensional, so a height difference between player and enemy
        // counts too, unlike the planar distance used for placement.
        if (glm::distance(player, e->position()) > limit) {
            farAway.push_back(e);
            return true;
        }
        return false;
    });
    // Releasing waits until the list has been filtered, so nothing set off by a release meets
    // enemyList halfway through erase_if.
    for (Object* e : farAway) ReleaseEnemy(e);
}

// An enemy that is not in enemyList is still released; the list then stays as it is.
void EnemyPool::JudgeIsDie(Object* enemy) {
    ReleaseEnemy(enemy);
    auto it = std::find_if(enemyList.begin(), enemyList.end(),
                           [&](const Ref<Object>& r) { return r.Raw() == enemy; });
    if (it != enemyList.end()) enemyList.erase(it);
}

void EnemyPool::RealeseAllSpace() {
    InstancePool::Instance->RealeaseAllSpace();
    // Copies are warmed and handed out with this object as their parent, so destroying its
    // children removes them whether in use or idle.
    for (auto& child : gameObject()->children()) Destroy(child.get());
    enemyList.clear();
    // A refill that is still repeating finds no record here and places nothing until EnemyTypeDeal
    // fills the map again.
    enemyType.clear();
}

}  // namespace pe
