// The creature table: each player level's creature has an enemy twin of the
// same size and rank, ranks grow along each map, and the enemy-only species
// keep their fixed roles at every level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "game/data/CreatureTable.h"

using namespace pe;

namespace {

constexpr const auto& kPuffer = CreatureTable::kPufferScale;

int Rank(const std::string& label) {
    EXPECT_EQ(label.rfind("LV.", 0), 0u) << label;
    return std::stoi(label.substr(3));
}

bool FirstMap(int level) {
    return level <= 8;
}

TEST(CreatureTable, EveryLevelHasItsEnemyTwinAtTheSameSizeAndRank) {
    for (int level = 0; level < CreatureTable::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const EnemySpecies twin = CreatureTable::TwinOf(level);
        const int species = static_cast<int>(twin);
        EXPECT_EQ(CreatureTable::LevelOf(twin), level);
        EXPECT_FLOAT_EQ(CreatureTable::EnemyScale(species, level, kPuffer),
                        CreatureTable::PlayerScale(level));
        const EnemyTagRule rule = CreatureTable::TagRule(species, level);
        EXPECT_EQ(rule.tag, SizeTag::Equal);
        ASSERT_NE(rule.label, nullptr);
        EXPECT_EQ(rule.label, CreatureTable::LevelLabel(level));
        EXPECT_STREQ(CreatureTable::TagName(rule.tag), kTagEnemyEqual);
    }
}

TEST(CreatureTable, RanksGrowByOneAlongEachMapAndLargerCreaturesComeLater) {
    for (int level = 0; level < CreatureTable::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int rank = Rank(CreatureTable::LevelLabel(level));
        const bool mapStart = level == 0 || FirstMap(level) != FirstMap(level - 1);
        EXPECT_EQ(rank, mapStart ? 1 : Rank(CreatureTable::LevelLabel(level - 1)) + 1);
        // Whatever is larger than the player at a level is a later creature of the same map.
        for (int species = 0; species < CreatureTable::kEnemySpecies; ++species) {
            if (CreatureTable::TagRule(species, level).tag != SizeTag::Larger) continue;
            const int twinLevel = CreatureTable::LevelOf(static_cast<EnemySpecies>(species));
            EXPECT_GT(twinLevel, level) << "species " << species;
            EXPECT_EQ(FirstMap(twinLevel), FirstMap(level)) << "species " << species;
        }
    }
    // Later creatures are larger than the player in the level before the player becomes them.
    for (int level : {2, 8, 11, 18}) {
        const int species = static_cast<int>(CreatureTable::TwinOf(level));
        EXPECT_EQ(CreatureTable::TagRule(species, level - 1).tag, SizeTag::Larger) << "level " << level;
    }
}

TEST(CreatureTable, EnemyOnlySpeciesKeepTheirRoleAtEveryLevel) {
    struct Case {
        EnemySpecies species;
        SizeTag tag;
    };
    const Case cases[] = {{EnemySpecies::营养小球, SizeTag::Little},
                          {EnemySpecies::虾米, SizeTag::Little},
                          {EnemySpecies::鱿鱼, SizeTag::AD},
                          {EnemySpecies::河豚, SizeTag::AD}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreatureTable::LevelOf(c.species), -1);
        for (int level = 0; level < CreatureTable::kLevels; ++level) {
            const EnemyTagRule rule = CreatureTable::TagRule(static_cast<int>(c.species), level);
            EXPECT_EQ(rule.tag, c.tag) << static_cast<int>(c.species) << " at " << level;
            EXPECT_EQ(rule.label, nullptr);
        }
    }
    // The whale is never prey: away from its own levels it keeps its template's tag.
    for (int level = 0; level < CreatureTable::kLevels; ++level)
        EXPECT_NE(CreatureTable::TagRule(static_cast<int>(EnemySpecies::鲸鱼), level).tag, SizeTag::Little);
    // Numbers outside the enemy table have no tag and no label.
    for (int species : {-1, CreatureTable::kEnemySpecies}) {
        EXPECT_EQ(CreatureTable::TagRule(species, 0).tag, SizeTag::None);
        EXPECT_EQ(CreatureTable::TagRule(species, 0).label, nullptr);
        EXPECT_STREQ(CreatureTable::TagName(SizeTag::None), nullptr);
    }
}

TEST(CreatureTable, ScalesOffTheTwinRule) {
    // The snail cell shrinks while it is level 7's prey; the pufferfish grows with the
    // second map's levels and has no size on the first.
    const int snail = static_cast<int>(EnemySpecies::螺子细胞);
    EXPECT_LT(CreatureTable::EnemyScale(snail, 7, kPuffer), CreatureTable::EnemyScale(snail, 6, kPuffer));
    const int puffer = static_cast<int>(EnemySpecies::河豚);
    EXPECT_FLOAT_EQ(CreatureTable::EnemyScale(puffer, 9, kPuffer), kPuffer.front());
    EXPECT_FLOAT_EQ(CreatureTable::EnemyScale(puffer, 18, kPuffer), kPuffer.back());
    EXPECT_THROW(CreatureTable::EnemyScale(puffer, 8, kPuffer), IndexOutOfRangeError);
    // Levels and species outside the table are plain size.
    for (int level : {-1, CreatureTable::kLevels}) {
        EXPECT_FLOAT_EQ(CreatureTable::PlayerScale(level), 1.0f);
        EXPECT_EQ(CreatureTable::LevelLabel(level), "LV.1");
        EXPECT_THROW(CreatureTable::TwinOf(level), IndexOutOfRangeError);
    }
    EXPECT_FLOAT_EQ(CreatureTable::EnemyScale(40, 3, kPuffer), 1.0f);
}

}  // namespace
