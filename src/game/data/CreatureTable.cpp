#include "game/data/CreatureTable.h"

#include "engine/core/errors.h"

namespace pe {

namespace {

using S = EnemySpecies;

// One row per player level: its creature as an enemy species, the creature's
// scale, its rank on its map, and the levels at which it is still larger than
// the player (-1: none).
struct Row {
    EnemySpecies twin;
    float scale;
    const char* label;
    int largerA, largerB;
};

constexpr Row kRows[CreatureTable::kLevels] = {
    {S::细胞一号, 1.0f, "LV.1", -1, -1}, {S::细胞蜘蛛, 1.0f, "LV.2", -1, -1},
    {S::三眼细胞, 1.4f, "LV.3", 1, -1},  {S::葫芦细胞, 1.45f, "LV.4", 2, -1},
    {S::胖子细胞, 2.5f, "LV.5", 3, -1},  {S::半鱼细胞, 1.5f, "LV.6", 4, -1},
    {S::螺子细胞, 2.3f, "LV.7", 5, -1},  {S::虾子细胞, 3.2f, "LV.8", 5, 6},
    {S::海蝎, 4.0f, "LV.9", 6, 7},       {S::沙丁鱼, 0.45f, "LV.1", -1, -1},
    {S::小丑鱼, 2.3f, "LV.2", 9, -1},    {S::热带鱼, 3.6f, "LV.3", 10, -1},
    {S::狮子鱼, 0.7f, "LV.4", 11, -1},   {S::金枪鱼, 1.5f, "LV.5", 11, 12},
    {S::剑鱼, 1.7f, "LV.6", 12, 13},     {S::蝠鲼, 0.7f, "LV.7", 13, 14},
    {S::大白鲨, 0.9f, "LV.8", 14, 15},   {S::虎鲸, 0.5f, "LV.9", 15, 16},
    {S::鲸鱼, 0.3f, "LV.10", 16, 17},
};

// The snail cell is smaller while it is the prey of level 7.
constexpr float kSnailScaleAtLevel7 = 1.8f;
constexpr float kShrimpScale = 0.6f;

}  // namespace

EnemySpecies CreatureTable::TwinOf(int level) {
    if (!IsLevel(level))
        throw IndexOutOfRangeError("level " + std::to_string(level) + " is not in the table");
    return kRows[level].twin;
}

int CreatureTable::LevelOf(EnemySpecies species) {
    for (int level = 0; level < kLevels; ++level)
        if (kRows[level].twin == species) return level;
    return -1;
}

std::string CreatureTable::LevelLabel(int level) {
    return IsLevel(level) ? kRows[level].label : kRows[0].label;
}

float CreatureTable::PlayerScale(int level) {
    return IsLevel(level) ? kRows[level].scale : 1.0f;
}

float CreatureTable::EnemyScale(int species, int level, const std::array<float, 10>& pufferScale) {
    switch (static_cast<EnemySpecies>(species)) {
        case S::螺子细胞:
            if (level == 7) return kSnailScaleAtLevel7;
            break;
        case S::虾米:
            return kShrimpScale;
        case S::河豚:
            return At(pufferScale, level - 9);  // defined for levels 9 to 18 only
        default:
            break;
    }
    const int twinLevel = LevelOf(static_cast<EnemySpecies>(species));
    return twinLevel >= 0 ? kRows[twinLevel].scale : 1.0f;
}

EnemyTagRule CreatureTable::TagRule(int species, int level) {
    switch (static_cast<EnemySpecies>(species)) {
        case S::营养小球:
        case S::虾米:
            return {SizeTag::Little, nullptr};  // pellets and small shrimps are always prey
        case S::鱿鱼:
        case S::河豚:
            return {SizeTag::AD, nullptr};  // squid and pufferfish pause for an advert
        default:
            break;
    }
    const int twinLevel =
        species >= 0 && species < kEnemySpecies ? LevelOf(static_cast<EnemySpecies>(species)) : -1;
    if (twinLevel < 0) return {SizeTag::None, nullptr};
    const Row& row = kRows[twinLevel];
    if (level == twinLevel) return {SizeTag::Equal, row.label};
    if (level == row.largerA || level == row.largerB) return {SizeTag::Larger, row.label};
    // The whale is never prey: below the levels where it is larger it keeps its template's tag.
    if (row.twin == S::鲸鱼) return {SizeTag::None, row.label};
    return {SizeTag::Little, row.label};
}

const char* CreatureTable::TagName(SizeTag tag) {
    switch (tag) {
        case SizeTag::Little:
            return kTagEnemyLittle;
        case SizeTag::Equal:
            return kTagEnemyEqual;
        case SizeTag::Larger:
            return kTagEnemyLarger;
        case SizeTag::AD:
            return kTagEnemyAD;
        default:
            return nullptr;
    }
}

}  // namespace pe
